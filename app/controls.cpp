// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/controls.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>

#include "platform/window_frame.h"

namespace kavelo {
namespace {

// Width of the frame on each side. Both rectangles are equal while a window has no frame, so the
// result is then null, which centreOnScreen takes as "not known yet".
QMargins frameMarginsOf(const QWidget* w) {
    const QRect f = w->frameGeometry(), g = w->geometry();
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
                    f.bottom() - g.bottom());
}

} // namespace

QLabel* makeLabel(QWidget* parent, const QString& text, QRect place, const QFont& font,
                  std::optional<QColor> ink, bool centred) {
    auto* l = new QLabel(text, parent);
    l->setFont(font);
    if (ink) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, *ink);
        l->setPalette(pal);
    }
    if (centred) l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    l->move(place.topLeft());
    // Measured after the font is set, since the size follows from it.
    l->adjustSize();
    // Text 60 wide in a place of 100 gets 100; text 120 wide keeps 120 and is not cut.
    if (centred && l->width() < place.width()) l->resize(place.width(), l->height());
    return l;
}

void centreOnScreen(QWidget* w) {
    QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    // Once framed, a window knows its frame; before, the window manager is
    // asked for the one it will give.
    QMargins frame = frameMarginsOf(w);
    if (frame.isNull()) frame = frameBeforeShowing(w).value_or(QMargins());
    // Last resort: the first other visible window with a frame. If none has one, the margins stay
    // null and the bare window is centred.
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (!frame.isNull()) break;
        if (other != w && other->isVisible()) frame = frameMarginsOf(other);
    }
    const QSize outer = w->size().grownBy(frame);
    const QRect area = screen->availableGeometry();
    // In a work area 1000 wide, a frame of 600 starts 200 in; one of 1200 would start at -100 and
    // is held at 0.
    const QPoint frameAt(area.x() + std::max(0, (area.width() - outer.width()) / 2),
                         area.y() + std::max(0, (area.height() - outer.height()) / 2));
    // Placed by its client area, which means the same before and after framing.
    w->setGeometry(QRect(frameAt + QPoint(frame.left(), frame.top()), w->size()));
}

void bringToFront(QWidget* w) {
    // A window the user minimised comes back as well.
    if (w->isMinimized()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->show();
    w->raise();
    w->activateWindow();
}

QPointer<QWidget> focusNow() {
    if (QWidget* w = QApplication::focusWidget()) return w;
    return QApplication::activeWindow();
}

// The pointer is null if the control was deleted meanwhile; nothing happens then, nor when its
// window is hidden or minimised.
void giveFocusBack(const QPointer<QWidget>& to) {
    QWidget* const control = to.data();
    if (!control) return;
    QWidget* const window = control->window();
    if (!window->isVisible() || window->isMinimized()) return;
    // Set before activation: Qt remembers the focus control of an inactive window and gives it the
    // keyboard once the window is active.
    if (control != window && control->isVisible() && control->isEnabled())
        control->setFocus(Qt::ActiveWindowFocusReason);
    window->activateWindow();
}

} // namespace kavelo
