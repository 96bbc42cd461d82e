// SPDX-License-Identifier: GPL-3.0-or-later
// A board of any shape for the command-line solver: a rectangle of columns
// and rows, each cell either one to fill or outside the board. The window's
// board is the 10 x 6 rectangle; the other classic boards have 60 cells too.
// A solid is a board of more than one layer, each layer a rectangle of the
// same columns and rows, its cells cubes; the pieces are then flat cubes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "geometry.h"

namespace kavelo {

constexpr int maxBoardSide = 64;

struct BoardShape {
    int columns = 0;
    int rows = 0;
    // layers * rows * columns entries, layer by layer from the first, each
    // row by row from the top: 1 = a cell to fill.
    std::vector<std::uint8_t> cells;
    int layers = 1;

    bool has(int col, int row, int layer = 0) const {
        return col >= 0 && col < columns && row >= 0 && row < rows && layer >= 0 &&
               layer < layers && cells[indexOf(col, row, layer)] != 0;
    }
    std::size_t indexOf(int col, int row, int layer = 0) const {
        return static_cast<std::size_t>((layer * rows + row) * columns + col);
    }
    bool isSolid() const { return layers > 1; }
    // The number of cells to fill.
    int cellCount() const;
    // The cells to fill in scan order: layer by layer, column by column, each
    // column from the top.
    std::vector<CellAt> cellsInScanOrder() const;
};

// The classic boards by name, "RxC" being R rows by C columns: "6x10" (the
// window's board: its column col = 1..10 and row 0..5 are column col - 1 and
// row row here), "5x12", "4x15", "3x20", and "8x8", the square with the 2 x 2
// hole in its centre; and the three boxes, "LxRxC" being L layers of R rows
// by C columns: "2x3x10", "2x5x6" and "3x4x5". Nothing for any other name.
std::optional<BoardShape> namedBoard(std::string_view name);

// The names namedBoard knows, the window's board first, the boxes last.
inline constexpr std::string_view boardNames[] = {"6x10", "5x12",   "4x15",  "3x20",
                                                  "8x8",  "2x3x10", "2x5x6", "3x4x5"};

} // namespace kavelo
