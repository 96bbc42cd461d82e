#include "platform/image_control.h"

#include <QMouseEvent>
#include <QPainter>

namespace kavelo {

ImageControl::ImageControl(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage& ImageControl::canvas() {
    if (image_.isNull()) {
        image_ = QImage(width(), height(), QImage::Format_RGB32);
        image_.fill(Qt::white);
    }
    return image_;
}

void ImageControl::fillRects(const QRegion& r, const QColor& c) {
    QPainter p(&canvas());
    if (xorMode_) p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    for (const QRect& rect : r)
        p.fillRect(rect, c);
    markDirty(r.boundingRect());
}

// Drawing that no repaint follows (the pieces a Solve erases before a search
// that then draws nothing, the outline a press puts down) still reaches the
// screen, at the next pass of the event loop, as a picture control's does.
void ImageControl::markDirty(const QRect& r) {
    dirty_ |= r;
    if (flushPending_ || dirty_.isEmpty()) return;
    flushPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            flushPending_ = false;
            repaintNow();
        },
        Qt::QueuedConnection);
}

void ImageControl::fill(const Region& r, const Brush& b) {
    fillRects(r.qt(), b.color());
}

void ImageControl::frame(const Region& r, const Brush& b) {
    fillRects(r.innerFrame().qt(), b.color());
}

void ImageControl::fillClipped(const Region& r, const Region& clip, const Brush& b) {
    QPainter p(&canvas());
    if (xorMode_) p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setClipRegion(clip.qt());
    for (const QRect& rect : r.qt())
        p.fillRect(rect, b.color());
    markDirty(r.qt().boundingRect() & clip.qt().boundingRect());
}

void ImageControl::repaintNow() {
    const QRect r = dirty_ & rect();
    dirty_ = QRect();
    if (!r.isEmpty()) repaint(r);
}

void ImageControl::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    const QImage& img = canvas();
    p.drawImage(e->rect().topLeft(), img, e->rect());
    // Around the picture, when the window is larger than it, the widget's own colour.
    for (const QRect& r : QRegion(e->rect()).subtracted(img.rect()))
        p.fillRect(r, palette().window());
}

void ImageControl::mousePressEvent(QMouseEvent* e) {
    const QPoint pt = e->position().toPoint();
    emit mousePressed(e->button(), e->modifiers(), pt.x(), pt.y());
}

void ImageControl::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pt = e->position().toPoint();
    emit mouseMoved(e->buttons(), e->modifiers(), pt.x(), pt.y());
}

void ImageControl::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint pt = e->position().toPoint();
    emit mouseReleased(e->button(), e->modifiers(), pt.x(), pt.y());
}

// The second press of a double-click arrives as a double-click event: it is
// the double-click, and then the press it also is. Only the left button makes
// a double-click; with the others it is just their second press.
void ImageControl::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) emit doubleClicked();
    const QPoint pt = e->position().toPoint();
    emit mousePressed(e->button(), e->modifiers(), pt.x(), pt.y());
}

} // namespace kavelo
