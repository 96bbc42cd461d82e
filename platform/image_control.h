// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing surface: a widget that owns an off-screen bitmap, made on first
// use at the widget's size and kept for the whole run. All painting goes to
// the bitmap; the screen shows it when the widget repaints.
#pragma once

#include <QImage>
#include <QWidget>
#include <chrono>

#include "platform/brush.h"
#include "platform/region.h"

namespace kavelo {

class FrameGate;

class ImageControl : public QWidget {
    Q_OBJECT
  public:
    explicit ImageControl(QWidget* parent = nullptr);

    // The bitmap; the first call makes it at the widget's current size.
    QImage& canvas();

    void fill(const Region& r, const Brush& b);
    // Paints the band two pixels wide and two high along the inside of r's edge.
    void frame(const Region& r, const Brush& b);
    // Fills r, clipped to clip; the clip is gone again when this returns.
    void fillClipped(const Region& r, const Region& clip, const Brush& b);
    // Exclusive-or pen mode for the drag outlines; copy mode otherwise.
    void setXorMode(bool on) { xorMode_ = on; }
    bool xorMode() const { return xorMode_; }
    // Whether a point lies on the bitmap (no clip is ever left set).
    bool pointVisible(int x, int y) { return canvas().rect().contains(x, y); }
    // Puts what was painted since the last call on the screen before returning;
    // while frame-limited, only if a display frame has passed since the
    // screen was last brought up to date, and otherwise a frame later at most.
    // Painting no call of this follows reaches the screen at the next pass of
    // the event loop.
    void repaintNow();
    // Puts what was painted on the screen before returning, frame or not.
    void flush();
    // While a search runs the screen cannot show more than one picture a
    // frame, so there is no use in sending it more. Switching the limit off
    // flushes what is still waiting.
    void setFrameLimited(bool on);
    bool frameLimited() const { return frameLimited_; }
    // The time one picture stays on the display, from its refresh rate when
    // the limit was last switched on.
    std::chrono::microseconds frameTime() const { return frameTime_; }

  signals:
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers mods, int x, int y);
    void mouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods, int x, int y);
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers mods, int x, int y);
    void doubleClicked();

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

  private:
    // Fills the rectangles of shape, moved by origin, straight into the bitmap.
    void fillRects(const QRegion& shape, QPoint origin, const QColor& c);
    void markDirty(const QRect& r);

    QImage image_;
    bool xorMode_ = false;
    QRect dirty_;               // painted on the bitmap, not yet on the screen
    bool flushPending_ = false; // a repaint of dirty_ waits in the event queue
    bool frameLimited_ = false;
    std::chrono::microseconds frameTime_{16667};
    FrameGate* gate_; // brings a held-back picture to the screen
};

} // namespace kavelo
