// SPDX-License-Identifier: GPL-3.0-or-later
// The rule by which a piece put down by hand is fixed on the board, over
// cells alone: the placement table's rule of what fits, told apart by why a
// piece does not. The window and the command line both ask it; the window
// adds its own conditions in pixels on top (the origin on a grid crossing,
// the piece clear of the frame, no other piece overlapping it).
#pragma once

#include <cstdint>
#include <vector>

#include "board_shape.h"
#include "catalog.h"
#include "placement_table.h"
#include "tiling.h"

namespace kavelo {

// What the rule says of a placement.
enum class Fit : std::uint8_t {
    fits,     // all five cells are empty cells to fill: the piece is fixed
    offBoard, // a cell lies on a wall or off the board
    overlaps, // all five lie on the board, and a piece holds one of them
};

// Orientation o (1..63, or in space 1..186) anchored on cell anchor of a
// table (-1 for a cell that has no number), the cells in covered taken. A
// wall counts before a piece: a placement that is both off the board and over
// a piece is off it, and so is one in an orientation the table does not have.
template <class Orients>
constexpr Fit fixingFit(const PlacementTableOf<Orients>& t, CellSet covered, int anchor, int o) {
    if (anchor < 0 || anchor >= t.size || o < 1 || o > Orients::total) return Fit::offBoard;
    const CellSet c = t.at[static_cast<std::size_t>(anchor)][static_cast<std::size_t>(o)];
    if (c == 0) return Fit::offBoard;
    return (c & covered) != 0 ? Fit::overlaps : Fit::fits;
}

// Piece p of a board of any shape (at most 64 cells), or of a solid, in its
// orientation put.orient anchored on put.col, put.row, put.layer, with the
// pieces lying there already.
Fit fixingFit(const BoardShape& shape, const std::vector<Placed>& lying, const Placed& put);

// On the window's board: piece p in its orientation orient (1..orientCount[p])
// with its anchor on cell anchor of cells (the board, or an array laid out
// like it; any index of the array). A cell that is not empty is taken.
Fit fixingFit(const std::int16_t* cells, std::int16_t p, PieceOrient orient, std::int16_t anchor);

} // namespace kavelo
