// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/image_control.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>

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
        scale_ = devicePixelRatioF();
        if (scale_ != 1) {
            device_ =
                QImage(toDevice(width(), scale_), toDevice(height(), scale_), QImage::Format_RGB32);
            device_.fill(Qt::white);
        }
    }
    return image_;
}

void ImageControl::clear(const QColor& c) {
    canvas().fill(c);
    if (!device_.isNull()) device_.fill(c);
}

// A fill of a few rectangles, many thousands of times in a search: written
// straight into the 32-bit pixels, with no painter to set up.
void ImageControl::fillRects(QImage& img, const QRegion& shape, QPoint origin, const QColor& c) {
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
}

void ImageControl::fillBoth(const Region& r, bool band, const QColor& c) {
    QImage& img = canvas();
    if (band) {
        const Region f = r.innerFrame();
        fillRects(img, f.shape(), f.origin(), c);
    } else {
        fillRects(img, r.shape(), r.origin(), c);
    }
    if (!device_.isNull())
        fillRects(device_, band ? r.deviceFrame(scale_) : r.deviceShape(scale_),
                  r.deviceOrigin(scale_), c);
    markDirty(r.boundingRect() & img.rect());
}

// Drawing that no repaint follows (the pieces a Solve erases before a search
// that then draws nothing, the outline a press puts down) still reaches the
// screen, at the next pass of the event loop, as a picture control's does.
void ImageControl::markDirty(const QRect& r) {
    // A device edge may lie up to half a device pixel outside the pixel it stands for.
    dirty_ |= device_.isNull() || r.isEmpty() ? r : r.adjusted(-1, -1, 1, 1);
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
    fillBoth(r, false, b.color());
}

void ImageControl::frame(const Region& r, const Brush& b) {
    fillBoth(r, true, b.color());
}

void ImageControl::fillClipped(const Region& r, const Region& clip, const Brush& b) {
    {
        QPainter p(&canvas());
        if (xorMode_) p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.setClipRegion(clip.qt());
        for (const QRect& rect : r.qt())
            p.fillRect(rect, b.color());
    }
    if (!device_.isNull()) {
        const QRegion d = r.deviceShape(scale_).translated(r.deviceOrigin(scale_)) &
                          clip.deviceShape(scale_).translated(clip.deviceOrigin(scale_));
        fillRects(device_, d, QPoint(), b.color());
    }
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

// The part of img (a bitmap at scale s) with the focus band along the
// picture's edge and the mark on the chosen piece inverted on it: drawn over
// the screen's picture, never into the bitmaps.
QImage ImageControl::withOverlay(const QImage& img, double s, const QRect& part) {
    const bool wasXor = xorMode_;
    xorMode_ = true;
    const Region whole = Region::rect(0, 0, image_.width(), image_.height());
    QImage shown = img.copy(part);
    const QPoint at = -part.topLeft();
    fillRects(shown, whole.deviceFrame(s), whole.deviceOrigin(s) + at, Qt::white);
    if (marked_)
        fillRects(shown, marked_->deviceFrame(s), marked_->deviceOrigin(s) + at, Qt::white);
    xorMode_ = wasXor;
    return shown;
}

QImage ImageControl::shownPicture() {
    const QImage& img = canvas();
    return hasFocus() ? withOverlay(img, 1, img.rect()) : img.copy();
}

void ImageControl::setMarked(const Region* r) {
    if (marked_ == r) return;
    marked_ = r;
    if (hasFocus()) update();
}

void ImageControl::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    canvas();
    const QImage& src = screenImage();
    const double s = scale_;
    const QRect asked = e->rect();
    // Around the picture, when the window is larger than it, the widget's own
    // colour; first, so that where the picture ends inside a device pixel
    // (it may start half a one down, below the menu bar) the picture has it.
    for (const QRect& r : QRegion(asked).subtracted(image_.rect()))
        p.fillRect(r, palette().window());
    // The device pixels under the part to paint.
    const QRect dev =
        QRect(QPoint(int(std::floor(asked.left() * s)), int(std::floor(asked.top() * s))),
              QPoint(int(std::ceil((asked.right() + 1) * s)) - 1,
                     int(std::ceil((asked.bottom() + 1) * s)) - 1)) &
        src.rect();
    if (!dev.isEmpty()) {
        const QRectF target(dev.x() / s, dev.y() / s, dev.width() / s, dev.height() / s);
        if (hasFocus()) {
            p.drawImage(target, withOverlay(src, s, dev));
        } else {
            p.drawImage(target, src, QRectF(dev));
        }
    }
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

namespace kavelo {

void ImageControl::keyPressEvent(QKeyEvent* e) {
    bool used = false;
    emit keyPressed(e->key(), e->modifiers(), &used);
    if (!used) QWidget::keyPressEvent(e);
}

void ImageControl::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    update();
    emit focusChanged(true);
}

void ImageControl::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    update();
    emit focusChanged(false);
}

} // namespace kavelo
