// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader finds in the main window: the board by name, with a
// description of what the picture shows; the count with its caption; none of
// the controls nobody sees.
#pragma once

class QWidget;

namespace kavelo {

class TForm1;

// Makes the interfaces screen readers find our controls through. Called
// before the first control is made: with a screen reader running, Qt makes
// a control's interface as soon as the control exists, and keeps it.
void prepareAccessibility();

// Names the main window's controls for screen readers, keeps the invisible
// ones and the title's shadow out of their view, and follows the mouse on
// the board. Called once the controls exist.
void makeAccessible(TForm1* form);

// Tells a screen reader again which control of the dialog has the keyboard,
// once the dialog has become the active window: told only before, as Qt
// tells it, the focus is passed over while the screen reader reads the new
// window, and the dialog is read without its focused control.
void readFocusOnActivation(QWidget* dialog);

// Keeps a decorative widget (a bevel) out of a screen reader's view.
void makeUnseen(QWidget* w);

// Says again what the board shows (the tiling and its count, the pieces fixed
// by hand, the piece being dragged or chosen, a search running) and what the
// count label reads, after either may have changed. Only a change reaches the
// screen reader. Called when a search starts, it says so, and goes on saying
// how far it has come a few times a second until it ends.
void describeBoard();

} // namespace kavelo
