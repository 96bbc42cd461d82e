// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/image_control.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "platform/frame_gate.h"

namespace kavelo {

ImageControl::ImageControl(QWidget* parent)
    : QWidget(parent), gate_(new FrameGate([this] { flush(); }, this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage& ImageControl::canvas() {
    if (image_.isNull()) {
        image_ = QImage(width(), height(), QImage::Format_RGB32);
        image_.fill(Qt::white);
    }
    return image_;
}

// A fill of a few rectangles, many thousands of times in a search: written
// straight into the 32-bit pixels, with no painter to set up.
void ImageControl::fillRects(const QRegion& shape, QPoint origin, const QColor& c) {
    QImage& img = canvas();
    const QRect bounds = img.rect();
    const QRgb pixel = c.rgb();
    const QRgb xorBits = pixel & 0x00FFFFFF; // copy mode keeps the bitmap opaque; so does xor
    uchar* const bits = img.bits();
    const qsizetype stride = img.bytesPerLine();
    for (const QRect& r0 : shape) {
        const QRect r = r0.translated(origin) & bounds;
        if (r.isEmpty()) continue;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(bits + y * stride) + r.left();
            if (xorMode_)
                for (int i = 0; i < r.width(); ++i)
                    line[i] ^= xorBits;
            else
                std::fill_n(line, r.width(), pixel);
        }
    }
    markDirty(shape.boundingRect().translated(origin) & bounds);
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
    fillRects(r.shape(), r.origin(), b.color());
}

void ImageControl::frame(const Region& r, const Brush& b) {
    const Region band = r.innerFrame();
    fillRects(band.shape(), band.origin(), b.color());
}

void ImageControl::fillClipped(const Region& r, const Region& clip, const Brush& b) {
    QPainter p(&canvas());
    if (xorMode_) p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setClipRegion(clip.qt());
    for (const QRect& rect : r.qt())
        p.fillRect(rect, b.color());
    markDirty(r.qt().boundingRect() & clip.qt().boundingRect());
}

// Only a picture with something new in it is held back for later.
void ImageControl::repaintNow() {
    if (frameLimited_ && !gate_->open(frameTime_, !dirty_.isEmpty())) return;
    flush();
}

void ImageControl::flush() {
    gate_->shown();
    const QRect r = dirty_ & rect();
    dirty_ = QRect();
    if (!r.isEmpty()) repaint(r);
}

void ImageControl::setFrameLimited(bool on) {
    if (on) {
        const QScreen* s = screen();
        const double hz = s && s->refreshRate() >= 20 ? s->refreshRate() : 60.0;
        frameTime_ = std::chrono::microseconds(static_cast<long long>(1e6 / hz));
    }
    frameLimited_ = on;
    if (!on) flush();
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
