// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's own style, with the lines that make out a check box and the
// options' track bar drawn readably under a dark palette: the style draws
// them a little darker than the window, which on a dark window all but
// vanishes. Under a light palette it draws exactly what the style draws.
#pragma once

class QStyle;

namespace kavelo {

// One shared instance, made on first use; set on the controls that need it.
QStyle* readableStyle();

} // namespace kavelo
