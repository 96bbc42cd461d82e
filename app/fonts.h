// The window's two typefaces: a proportional Gothic face for everything, and a
// Mincho face for the title. The IPA fonts stand in for the faces named.
#pragma once

#include <QFont>

namespace kavelo {

void registerFontSubstitutes();
QFont windowFont(int pixelHeight); // "MS PGothic"
QFont titleFont();                 // "MS Mincho", 37 px, bold

} // namespace kavelo
