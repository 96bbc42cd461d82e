// SPDX-License-Identifier: GPL-3.0-or-later
// The turns and reflections of a board, and what they make of its cells and
// of the orientations lying on it. The tiling engine counts and finds tilings
// up to them.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "board_shape.h"

namespace kavelo {

// The eight turns and reflections of the plane, as they act on a board:
// each maps the bounding box of the board's cells onto itself (turns by a
// quarter and the diagonal reflections only when that box is square).
enum class Symmetry : std::uint8_t {
    identity,
    halfTurn,
    mirrorColumns, // left and right exchanged
    mirrorRows,    // top and bottom exchanged
    transpose,     // about the diagonal from the top left
    quarterTurn,   // clockwise as drawn, rows running down
    threeQuarterTurn,
    antiTranspose, // about the diagonal from the top right
};

// The bounding box of a board's cells; all 0 for a board without cells.
struct Box {
    int left = 0, top = 0, width = 0, height = 0;
};
Box boxOf(const BoardShape& board);

// Where s takes the cell (col, row) of a board whose cells fill box.
void mapCell(Symmetry s, const Box& box, int& col, int& row);

// Those of the eight that map the board's cells onto themselves, identity
// first, in the order above.
std::vector<Symmetry> boardSymmetries(const BoardShape& board);

// What s makes of orientation o wherever it lies: the orientation of the
// image, and which of o's five cells (the anchor 0, then its four others in
// catalogue order) becomes the image's anchor.
std::pair<int, int> orientImage(Symmetry s, int o);

} // namespace kavelo
