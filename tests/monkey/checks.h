// SPDX-License-Identifier: GPL-3.0-or-later
// The promises the program keeps whatever input it gets, checked on what its
// inspection channel reports (see inspector.cpp) and on its pictures. Each
// check returns what is wrong, one line per fault; empty means all is well.
#pragma once

#include <QImage>
#include <QJsonObject>
#include <QRegion>
#include <QStringList>

#include "desktop/session.h"

namespace kavelo::testing {

// The puzzle and the controls. While a search runs (the state was taken from
// inside it): busy is set, Solve and "reset" are disabled, and the board
// holds exactly the pieces of the search's slots 1..depth. Otherwise: busy is
// clear, Solve is enabled unless the search is complete and "reset" only then,
// the count label reads the count (with " : complete!" only after a complete
// search), and the board holds the fixed pieces plus whatever the stopped
// search had laid (none when it is fresh or complete). Always: the fixed
// pieces fill the first slots in piece order, each piece's region is its
// orientation's outline at its origin, and its brush is blue exactly while
// it is fixed.
QStringList checkState(const QJsonObject& state);

// The bitmap: no free piece is drawn blue and every fixed one is, and the
// frame is gray wherever no piece lies on it. Pixels under the drag outline
// do not count while a drag is in progress.
QStringList checkPicture(const QJsonObject& state, const QImage& canvas);

// The part of the screen where the main window shows its bitmap, in screen
// coordinates: the surface, less its child controls and whatever other window
// lies over it, within the bitmap. Empty when the window is not shown.
QRegion exposedSurface(const QJsonObject& state, const QRect& screen);

// The pixels of `region` where the screen (0xRRGGBB by row) and the bitmap differ.
QRegion screenDiffers(const QJsonObject& state, const QImage& canvas, const QRegion& region,
                      int screenWidth, const std::vector<std::uint32_t>& screen);

// The five cells of piece p's current orientation, as it lies at (x, y).
QRegion pieceShape(int p, int orient, int x, int y);

} // namespace kavelo::testing
