// SPDX-License-Identifier: GPL-3.0-or-later
// The boards the command line tiles: the classic ones by name, and any board
// of 60 cells drawn as text, one row a line.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <variant>

#include "core/board_shape.h"
#include "core/tiling.h"

namespace kavelo::cli {

// The number of cells every board has: five for each of the twelve pieces.
constexpr int boardCellCount = 60;

// Whether the board is the window's: 10 columns by 6 rows, every cell in.
bool isWindowBoard(BoardShape const& board);

// What is wrong with a text board, and where: line and column count from 1;
// column 0 when the problem is the whole line, line 0 when it is no one line.
struct BoardError {
    std::string problem;
    int line = 0;
    int column = 0;
};

// A board drawn as text: one row a line, '.' a cell to fill, '#', 'x' or a
// space outside the board; rows and columns as drawn, the longest line giving
// the width. It must have exactly 60 cells and at most 64 lines of at most 64
// characters. A line may end in "\r\n"; the last one needs no line break.
std::variant<BoardShape, BoardError> parseBoardText(std::string_view text);

// The board named by --board: a name above, a file, or "-" for standard input.
// A file is read only up to a little more than the largest board can take,
// so an endless one cannot hang the program. The error is one line.
std::variant<BoardShape, std::string> loadBoard(std::string_view source);

} // namespace kavelo::cli
