// SPDX-License-Identifier: GPL-3.0-or-later
// A board of any shape for the command-line solver: a rectangle of columns
// and rows, each cell either one to fill or outside the board. The window's
// board is the 10 x 6 rectangle; the other classic boards have 60 cells too.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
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
    // The number of cells to fill.
    int cellCount() const;
};

// The classic boards by name, "RxC" being R rows by C columns: "6x10" (the
// window's board: its column col = 1..10 and row 0..5 are column col - 1 and
// row row here), "5x12", "4x15", "3x20", and "8x8", the square with the 2 x 2
// hole in its centre. Nothing for any other name.
std::optional<BoardShape> namedBoard(std::string_view name);

// The names namedBoard knows, the window's board first.
inline constexpr std::string_view boardNames[] = {"6x10", "5x12", "4x15", "3x20", "8x8"};

} // namespace kavelo
