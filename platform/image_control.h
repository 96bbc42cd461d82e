// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing surface: a widget that owns an off-screen bitmap, made on first
// use at the widget's size and kept for the whole run. All painting goes to
// the bitmap; the screen shows it when the widget repaints.
//
// The bitmap is in the window's own pixels, where every place, hit and snap
// is worked out. On a display that scales the window (device pixels per
// pixel of ours other than 1) every fill goes also to a second bitmap at the
// display's own pixels, which is what the screen shows: drawn there, rather
// than enlarged from the first, each width of the picture is one device
// width wherever it lies (Region::deviceShape). At scale 1 there is only
// the one bitmap.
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
    // Fills the whole picture with one colour.
    void clear(const QColor& c);
    // The device pixels per pixel of ours the screen picture is drawn at.
    double scale() const { return scale_; }
    // What the screen shows, at the window's own pixels: the bitmap, and
    // while the surface has the keyboard focus, its focus band and the mark
    // on the chosen piece.
    QImage shownPicture();
    // The region whose edge is marked (inverted) on the screen while the
    // surface has the focus, or none. Followed as it moves: any move of it
    // repaints where it was and where it goes.
    void setMarked(const Region* r);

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
    // A key pressed while the surface has the focus; *used is set by the
    // handler that takes it, and the others go on to the window.
    void keyPressed(int key, Qt::KeyboardModifiers mods, bool* used);
    // The focus came or went.
    void focusChanged(bool in);

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

  private:
    // Fills the rectangles of shape, moved by origin, straight into img.
    void fillRects(QImage& img, const QRegion& shape, QPoint origin, const QColor& c);
    // Fills (or, in xor mode, inverts) shape, moved by origin, on both bitmaps.
    void fillBoth(const Region& r, bool band, const QColor& c);
    void markDirty(const QRect& r);
    // The screen's bitmap: the device one where there is one.
    QImage& screenImage() { return device_.isNull() ? image_ : device_; }
    // The part of img, a bitmap at scale s, with the focus band and the mark inverted on it.
    QImage withOverlay(const QImage& img, double s, const QRect& part);

    QImage image_;
    QImage device_; // at the display's pixels, when the scale is not 1
    double scale_ = 1;
    const Region* marked_ = nullptr;
    bool xorMode_ = false;
    QRect dirty_;               // painted on the bitmap, not yet on the screen
    bool flushPending_ = false; // a repaint of dirty_ waits in the event queue
    bool frameLimited_ = false;
    std::chrono::microseconds frameTime_{16667};
    FrameGate* gate_; // brings a held-back picture to the screen
};

} // namespace kavelo
