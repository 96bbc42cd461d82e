// SPDX-License-Identifier: GPL-3.0-or-later
// The frame the window manager puts around a top-level window, asked for
// before the window is first shown, so that it can be placed frame and all.
#pragma once

#include <QMargins>
#include <optional>

class QWidget;

namespace kavelo {

// The frame w will get when it is shown: its left, top, right and bottom
// widths. Nothing when the window system cannot tell before showing.
std::optional<QMargins> frameBeforeShowing(QWidget* w);

} // namespace kavelo
