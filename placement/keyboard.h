// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard on the drawing surface, while it has the focus: a piece's
// letter chooses that piece, an arrow drops it one cell further in its
// direction, Space is a double-click on it. Each key ends in the same moves
// as the mouse: an arrow is the drop a drag by one cell would make
// (dropPiece), Space is the mouse's own double-click, press, release,
// double-click, press, release, on the piece. The chosen piece is selPiece,
// the same one a press of the mouse grabs; like the mouse, the keys move
// nothing while a search runs. Which key means what is the key map's
// (placement/keymap.h).
#pragma once

#include <Qt>
#include <cstdint>

namespace kavelo {

// The offset an arrow key drops a piece at origin (x, y) by: one cell in its
// direction from the grid place nearest to the origin. (0, 0) for other keys.
void arrowStep(int qtKey, std::int32_t x, std::int32_t y, std::int16_t& dx, std::int16_t& dy);

// Where a double-click on piece p lands: the middle of the first of its cells
// (its anchor cell first) where a press grabs p and not a lower-numbered
// piece lying over it. False when there is no such point on the picture.
bool doubleClickPoint(std::int16_t p, std::int32_t& x, std::int32_t& y);

// A key pressed on the surface. Returns whether it was one of the surface's
// keys (whether or not anything could move); the others are left to the window.
bool Image1KeyDown(int qtKey, Qt::KeyboardModifiers mods);

// The piece the keys act on, for the surface to mark: selPiece, unless there
// is none or it is being dragged by the mouse (then its outline shows it).
std::int16_t chosenPiece();

} // namespace kavelo
