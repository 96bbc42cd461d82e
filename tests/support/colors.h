// SPDX-License-Identifier: GPL-3.0-or-later
// The colours a person sees in the scene, written out here rather than taken
// from the program, so that a test of a colour can fail.
#pragma once

#include <QRgb>

namespace kavelo::testing {

constexpr QRgb bg = qRgb(172, 216, 154);   // the window's light green
constexpr QRgb teal = qRgb(0, 128, 128);   // a free piece
constexpr QRgb blue = qRgb(0, 0, 255);     // a piece fixed by hand
constexpr QRgb black = qRgb(0, 0, 0);      // a piece's edge
constexpr QRgb gray = qRgb(128, 128, 128); // the board's frame
constexpr QRgb white = qRgb(255, 255, 255);
constexpr QRgb silver = qRgb(192, 192, 192); // the title panel
constexpr QRgb marker = qRgb(255, 0, 0);     // painted by a test, never by the program

// The same colour as 0xRRGGBB, the way a screen shot of an X server reads it.
constexpr std::uint32_t rgbOnly(QRgb c) {
    return c & 0xFFFFFFu;
}

} // namespace kavelo::testing
