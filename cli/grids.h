// SPDX-License-Identifier: GPL-3.0-or-later
// The tilings as grids of letters, the way --first prints them, and the
// line that ends a search that went through.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "core/board_shape.h"
#include "core/tiling.h"

namespace kavelo::cli {

// The piece on each cell of the board (0 for none), as the board's cells lie.
std::vector<std::int16_t> pieceMap(BoardShape const& board, Tiling const& tiling);

// Row `row` of a layer of the board as a board file draws it: '.' a cell,
// '#' outside.
std::string boardRow(BoardShape const& board, int row, int layer = 0);

// "#k", then the board's rows top to bottom, each a line of its columns left
// to right: the letter on the cell (letters by the board's indexOf), '#'
// outside the board; a solid layer after layer, a line of '-' between two.
std::string gridText(BoardShape const& board, std::vector<char> const& letters,
                     std::uint64_t number);

// "#k", then the board's rows top to bottom, each a line of its columns left
// to right: a piece's letter, '.' for an empty cell, '#' outside the board;
// a solid layer after layer, a line of '-' between two.
void printGrid(std::ostream& out, BoardShape const& board, Tiling const& tiling,
               std::uint64_t number);

// The final line once every tiling is counted: "K : complete!".
void printComplete(std::ostream& out, std::uint64_t count);

} // namespace kavelo::cli
