// SPDX-License-Identifier: GPL-3.0-or-later
// A board of any shape for the command-line solver: a rectangle of columns
// and rows, each cell either one to fill or outside the board. The window's
// board is the 10 x 6 rectangle; the other classic boards have 60 cells too.
#pragma once

#include <cstdint>
#include <vector>

namespace kavelo {

constexpr int maxBoardSide = 64;

struct BoardShape {
    int columns = 0;
    int rows = 0;
    // rows * columns entries, row by row from the top: 1 = a cell to fill.
    std::vector<std::uint8_t> cells;

    bool has(int col, int row) const {
        return col >= 0 && col < columns && row >= 0 && row < rows &&
               cells[static_cast<std::size_t>(row * columns + col)] != 0;
    }
};

} // namespace kavelo
