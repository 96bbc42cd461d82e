// SPDX-License-Identifier: GPL-3.0-or-later
// Small helpers the program's windows share for making and showing controls.
#pragma once

#include <QCheckBox>
#include <QColor>
#include <QFont>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <optional>
#include <type_traits>

class QLabel;

namespace kavelo {

// A control with a caption (a button or a check box) at its place in its parent.
// A check box drawn in a wider face than the window was laid out for (the
// stand-ins for its typeface missing) grows to the right to show its whole caption.
template <class Control> Control* placeControl(QWidget* parent, const QString& text, QRect place) {
    auto* c = new Control(text, parent);
    if constexpr (std::is_base_of_v<QCheckBox, Control>)
        place.setWidth(std::max(place.width(), c->sizeHint().width()));
    c->setGeometry(place);
    return c;
}

// A label at its place that takes the size of its text, in the given font.
// ink: the colour of its own the form gives the text; without it the text has
// the colour of the surface it stands on (its parent's window text).
// centred: the label is no narrower than the width the form was laid out for,
// with the text in the middle of that width.
QLabel* makeLabel(QWidget* parent, const QString& text, QRect place, const QFont& font,
                  std::optional<QColor> ink = std::nullopt, bool centred = false);

// Puts a top-level window, frame and all, in the middle of its screen's work
// area. Before the window system has framed it the first time, the window
// manager is asked for the frame it will give; if it cannot tell, the frame
// of another of the program's windows stands in.
// A window larger than the work area keeps its top-left corner on it, so that
// its title bar can still be grabbed.
void centreOnScreen(QWidget* w);

// Shows a modeless window, or brings it to the front and activates it if it is
// open, minimised or not.
void bringToFront(QWidget* w);

// Where the keyboard is now: the control with the focus, or the active window
// if no control of it has the focus. A dialog takes this as it opens...
QPointer<QWidget> focusNow();
// ...and gives the keyboard back there as it closes: that window becomes the
// active one again, with the focus on that control.
void giveFocusBack(const QPointer<QWidget>& to);

} // namespace kavelo
