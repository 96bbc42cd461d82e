// SPDX-License-Identifier: GPL-3.0-or-later
// The boards the command line tiles: the classic ones by name, and any board
// of 60 cells drawn as text, one row a line.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/board_shape.h"
#include "core/tiling.h"

namespace kavelo::cli {

// The number of cells every board has: five for each of the twelve pieces.
constexpr int boardCellCount = 60;

// A piece fixed by --fix or drawn in the board file: its orientation within
// the piece (1..orientationCount) with its anchor at column `col`, row `row`
// and layer `layer`, all from 0. A drawn piece has the line and column of the file where its
// first letter is; one given by --fix has line 0.
struct Fix {
    std::int16_t piece = 0;
    std::int16_t orient = 0;
    std::int16_t col = 0;
    std::int16_t row = 0;
    int line = 0;
    int column = 0;
    std::int16_t layer = 0; // in a solid: the anchor's layer, from 0
};

// The orientations piece p takes on board: in the plane (orientCount), or in
// space on a solid (core/space_pieces).
inline std::int16_t orientationCount(BoardShape const& board, std::int16_t p) {
    return board.isSolid() ? spaceCatalogue.count[static_cast<std::size_t>(p)] : orientCount[p];
}

// A board and the pieces drawn in it, in piece order (X W T Z N F U Y V L I P).
struct DrawnBoard {
    BoardShape shape;
    std::vector<Fix> drawn;
};

// What is wrong with a text board, and where: line and column count from 1;
// column 0 when the problem is the whole line, line 0 when it is no one line.
struct BoardError {
    std::string problem;
    int line = 0;
    int column = 0;
};

// A board drawn as text: one row a line, '.' a cell to fill, '#', 'x' or a
// space outside the board; rows and columns as drawn, the longest line giving
// the width. A solid is drawn layer after layer, each as a board, a line of
// one or more '-' between two layers; the layer with the most lines gives
// the rows. Each layer has at most 64 lines, the solid at most 64 layers. A piece's capital letter
// (X W T Z N F U Y V L I P) is a cell too, and the five cells of one letter, forming that piece in
// any orientation, fix it there. It must have exactly 60 cells and at most 64 lines of at most 64
// characters. A line may end in "\r\n"; the last one needs no line break; a
// UTF-8 byte-order mark at the start is skipped.
std::variant<DrawnBoard, BoardError> parseBoardText(std::string_view text);

// The board named by --board: a name above, a file, or "-" for standard input.
// A file is read only up to a little more than the largest board can take,
// so an endless one cannot hang the program. The error is one line.
std::variant<DrawnBoard, std::string> loadBoard(std::string_view source);

// A board for a set of pieces other than the default, and the cells each
// piece's name is drawn on in it (in scan order), with the line and column
// where the name first shows.
struct NamedCells {
    char name = 0;
    std::vector<CellAt> cells;
    int line = 0, column = 0;
};
struct SetBoard {
    BoardShape shape;
    std::vector<NamedCells> drawn;
};

// A board drawn as parseBoardText reads one, but of any number of cells (at
// least one), a cell being '.' or one of `names`, the names of the set's
// pieces; any other letter or digit names no piece and is refused.
std::variant<SetBoard, BoardError> parseSetBoardText(std::string_view text, std::string_view names);

// A box of any size named "RxC" or "LxRxC", each side 1 to 64 (maxBoardSide).
std::optional<BoardShape> anyBox(std::string_view name);

// The board --board names for such a set: a name above, any box "RxC" or
// "LxRxC" (each side 1 to 64), a file, or "-" for standard input.
std::variant<SetBoard, std::string> loadSetBoard(std::string_view source, std::string_view names);

} // namespace kavelo::cli
