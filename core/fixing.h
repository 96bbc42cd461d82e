// SPDX-License-Identifier: GPL-3.0-or-later
// The rule by which a piece put down by hand is fixed on the board, over
// cells alone. The window and the command line both ask it; the window adds
// its own conditions in pixels on top (the origin on a grid crossing, the
// piece clear of the frame, no other piece overlapping it).
#pragma once

#include <cstdint>

#include "catalog.h"

namespace kavelo {

// What the rule says of a placement.
enum class Fit : std::uint8_t {
    fits,     // all five cells are empty playing cells: the piece is fixed
    offBoard, // a cell lies on a wall or beyond the array
    overlaps, // all five lie on the board, and a piece holds one of them
};

// Piece p in its orientation orient (1..orientCount[p]) with its anchor on
// cell anchor of cells (the board, or an array laid out like it; any index
// of the array). Reads nothing but its arguments and the catalogue. A cell
// past the end of the array counts as a wall, and a wall counts before a
// piece: a placement that is both off the board and over a piece is off it.
constexpr Fit fixingFit(const std::int16_t* cells, std::int16_t p, std::int16_t orient,
                        std::int16_t anchor) {
    const std::int16_t* off = orientOffsets[orientBase[p] + orient];
    const int at[5] = {anchor, anchor + off[0], anchor + off[1], anchor + off[2], anchor + off[3]};
    bool taken = false;
    for (int c : at) {
        if (c >= boardCells || cells[c] == wallCell) return Fit::offBoard;
        taken = taken || cells[c] != emptyCell;
    }
    return taken ? Fit::overlaps : Fit::fits;
}

} // namespace kavelo
