// SPDX-License-Identifier: GPL-3.0-or-later
// The frame the window manager puts around a top-level window, asked for
// before the window is first shown, so that it can be placed frame and all;
// and the buttons asked for on its title bar.
#pragma once

#include <QMargins>
#include <optional>

class QWidget;

namespace kavelo {

// The frame w will get when it is shown: its left, top, right and bottom
// widths. Nothing when the window system cannot tell before showing.
std::optional<QMargins> frameBeforeShowing(QWidget* w);

// The buttons a dialog's title bar is to have, asked of the window manager
// in the standard way (the Motif hints) before the dialog is first shown: a
// caption and a border, and no window menu, minimise or maximise button; a
// close box only when closeBox is set. (Qt asks for the title with no
// decorations named, which leaves the window manager's own choice.)
void askForTitleBar(QWidget* w, bool closeBox);

} // namespace kavelo
