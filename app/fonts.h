// SPDX-License-Identifier: GPL-3.0-or-later
// The window's two typefaces: a proportional Gothic face for everything, and a
// Mincho face for the title. The IPA fonts stand in for the faces named, the
// Gothic one narrowed to the letter widths the windows were laid out for.
#pragma once

#include <QFont>

namespace kavelo {

// Registers the stand-ins and works out how much the Gothic one is narrowed.
void registerFontSubstitutes();
QFont windowFont(int pixelHeight); // "MS PGothic"
QFont titleFont();                 // "MS Mincho", 37 px, bold

} // namespace kavelo
