// SPDX-License-Identifier: GPL-3.0-or-later
// The moves a gesture ends in: a piece moved or turned, then found fixed or
// free where it lies. Fixed when its origin is a grid crossing on the board
// (cellAtCorner), its region is clear of the frame, the fixing rule over the
// board's cells says it fits (core/fixing.h) and no other piece, fixed or
// free, shares a pixel with it. Every decision ends in resetPuzzle, so the
// board array holds exactly the fixed pieces.
#pragma once

#include <cstdint>

namespace kavelo {

// The only roads by which a piece changes place or shape by hand. Each takes
// a fixed piece off the board, erases it and repairs what it covered, moves
// or turns it, decides, and draws it; the caller repaints the screen.
void movePiece(std::int16_t p, std::int16_t dx, std::int16_t dy);
void turnPiece(std::int16_t p); // to its next orientation in catalogue order

void movePieceBy(std::int16_t p, std::int16_t dx, std::int16_t dy);
// Decides about piece p, which is off the board, where it lies; rebuilds the search state.
void tryPlace(std::int16_t p);
// Whether piece p fits where its cell and orientation say: the rule over cells,
// and no pixel in common with any other piece.
bool canPlace(std::int16_t p);
// Marks piece p fixed (brush, click sound, its number in its board cells) or free.
void setPlaced(std::int16_t p, bool on);

} // namespace kavelo
