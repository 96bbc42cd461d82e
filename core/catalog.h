// SPDX-License-Identifier: GPL-3.0-or-later
// The twelve five-cell pieces, their 63 orientations, the board and the
// small operations on it. Plain data and integer work; no window here.
#pragma once

#include <array>
#include <cstdint>

namespace kavelo {

// Region and brush handles of a piece record. The puzzle core only carries
// them; the platform layer defines what they are.
class Region;
class Brush;

constexpr std::int16_t pieceCount = 12;
constexpr std::int16_t orientTotal = 63;
constexpr std::int16_t boardCells = 95; // indices 0..94, cell = col * 8 + row

// Board cell values.
constexpr std::int16_t wallCell = -1;
constexpr std::int16_t emptyCell = 0;

// Catalogue tables (index 0 unused where the numbering is 1-based).

inline constexpr std::int16_t orientCount[pieceCount + 1] = {0, 1, 4, 4, 4, 8, 8, 4, 8, 4, 8, 2, 8};

inline constexpr std::int16_t orientBase[pieceCount + 2] = {0,  0,  1,  5,  9,  13, 21,
                                                            29, 33, 41, 45, 53, 55, 63};

inline constexpr std::int16_t pieceOfOrient[orientTotal + 1] = {
    0,                              //
    1,                              // X
    2,  2,  2,  2,                  // W
    3,  3,  3,  3,                  // T
    4,  4,  4,  4,                  // Z
    5,  5,  5,  5,  5,  5,  5,  5,  // N
    6,  6,  6,  6,  6,  6,  6,  6,  // F
    7,  7,  7,  7,                  // U
    8,  8,  8,  8,  8,  8,  8,  8,  // Y
    9,  9,  9,  9,                  // V
    10, 10, 10, 10, 10, 10, 10, 10, // L
    11, 11,                         // I
    12, 12, 12, 12, 12, 12, 12, 12, // P
};

// The four cells of each orientation other than its anchor, as index
// differences dcol * 8 + drow from the anchor (the anchor is the topmost cell
// of the leftmost column; stepOf below takes them apart). The row order is the
// order in which the search tries orientations and a double-click turns a piece; the order within a
// row is the order in which fitsAt looks at the cells.
inline constexpr std::int16_t orientOffsets[orientTotal + 1][4] = {
    {0, 0, 0, 0},    {7, 9, 16, 8}, //  1 X   .#. / O## / .#.
    {18, 17, 9, 8},                 //  2 W   O#. / .## / ..#
    {18, 1, 10, 9},                 //  3 W   O.. / ##. / .##
    {14, 15, 7, 8},                 //  4 W   ..# / .## / O#.
    {15, 7, 1, 8},                  //  5 W   .## / O#. / #..
    {2, 17, 1, 9},                  //  6 T   O.. / ### / #..
    {6, 7, 16, 8},                  //  7 T   .#. / .#. / O##
    {10, 16, 9, 8},                 //  8 T   O## / .#. / .#.
    {15, 17, 8, 16},                //  9 T   ..# / O## / ..#
    {1, 15, 8, 16},                 // 10 Z   ..# / O## / #..
    {1, 18, 9, 17},                 // 11 Z   O.. / ### / ..#
    {10, 18, 9, 8},                 // 12 Z   O#. / .#. / .##
    {6, 14, 7, 8},                  // 13 Z   .## / .#. / O#.
    {2, 11, 1, 10},                 // 14 N   O. / #. / ## / .#
    {1, 11, 10, 9},                 // 15 N   O. / ## / .# / .#
    {25, 17, 8, 16},                // 16 N   O##. / ..##
    {25, 9, 8, 17},                 // 17 N   O#.. / .###
    {23, 7, 8, 15},                 // 18 N   .### / O#..
    {23, 15, 8, 16},                // 19 N   ..## / O##.
    {2, 7, 1, 8},                   // 20 N   .# / O# / #. / #.
    {6, 1, 7, 8},                   // 21 N   .# / .# / O# / #.
    {1, 7, 16, 8},                  // 22 F   .#. / O## / #..
    {1, 10, 17, 9},                 // 23 F   O.. / ### / .#.
    {6, 15, 7, 8},                  // 24 F   .#. / .## / O#.
    {10, 17, 9, 8},                 // 25 F   O#. / .## / .#.
    {9, 15, 8, 16},                 // 26 F   ..# / O## / .#.
    {7, 17, 8, 16},                 // 27 F   .#. / O## / ..#
    {7, 17, 9, 8},                  // 28 F   .#. / O#. / .##
    {7, 15, 9, 8},                  // 29 F   .## / O#. / .#.
    {2, 10, 1, 8},                  // 30 U   O# / #. / ##
    {2, 10, 8, 9},                  // 31 U   O# / .# / ##
    {1, 17, 16, 8},                 // 32 U   O## / #.#
    {1, 17, 16, 9},                 // 33 U   O.# / ###
    {3, 2, 1, 9},                   // 34 Y   O. / ## / #. / #.
    {3, 2, 1, 10},                  // 35 Y   O. / #. / ## / #.
    {24, 17, 8, 16},                // 36 Y   O### / ..#.
    {24, 9, 8, 16},                 // 37 Y   O### / .#..
    {7, 24, 8, 16},                 // 38 Y   .#.. / O###
    {15, 24, 8, 16},                // 39 Y   ..#. / O###
    {7, 10, 9, 8},                  // 40 Y   .# / O# / .# / .#
    {6, 9, 7, 8},                   // 41 Y   .# / .# / O# / .#
    {2, 16, 1, 8},                  // 42 V   O## / #.. / #..
    {2, 18, 1, 10},                 // 43 V   O.. / #.. / ###
    {14, 8, 15, 16},                // 44 V   ..# / ..# / O##
    {18, 8, 16, 17},                // 45 V   O## / ..# / ..#
    {3, 2, 1, 8},                   // 46 L   O# / #. / #. / #.
    {3, 11, 2, 1},                  // 47 L   O. / #. / #. / ##
    {1, 24, 8, 16},                 // 48 L   O### / #...
    {25, 24, 8, 16},                // 49 L   O### / ...#
    {11, 10, 8, 9},                 // 50 L   O# / .# / .# / .#
    {5, 6, 7, 8},                   // 51 L   .# / .# / .# / O#
    {1, 25, 9, 17},                 // 52 L   O... / ####
    {23, 24, 8, 16},                // 53 L   ...# / O###
    {4, 3, 2, 1},                   // 54 I   O / # / # / # / #
    {32, 8, 16, 24},                // 55 I   O####
    {2, 10, 1, 9},                  // 56 P   O. / ## / ##
    {2, 1, 8, 9},                   // 57 P   O# / ## / #.
    {1, 16, 8, 9},                  // 58 P   O## / ##.
    {9, 17, 16, 8},                 // 59 P   O## / .##
    {7, 15, 16, 8},                 // 60 P   .## / O##
    {1, 10, 8, 9},                  // 61 P   O# / ## / .#
    {1, 7, 9, 8},                   // 62 P   .# / O# / ##
    {1, 17, 8, 9},                  // 63 P   O#. / ###
};

// The column and row steps from an orientation's anchor to the cell at index
// difference offset. Every other cell lies below the anchor in its column or
// in a column to its right, from 3 rows above the anchor to 4 below it.
struct Step {
    int dcol, drow;
};
constexpr Step stepOf(int offset) {
    const int dcol = (offset + 3) / 8;
    return {dcol, offset - dcol * 8};
}

// The five cells orientation orient covers with its anchor on (col, row),
// the anchor first: columns and rows counted as the caller counts them. A
// cell of a solid has a layer too (core/space_pieces); a flat board's are 0.
struct CellAt {
    int col;
    int row;
    int layer = 0;
};
constexpr std::array<CellAt, 5> cellsOf(int orient, int col, int row) {
    std::array<CellAt, 5> cells{CellAt{col, row}};
    for (int j = 0; j < 4; ++j) {
        const Step step = stepOf(orientOffsets[orient][j]);
        cells[static_cast<std::size_t>(j) + 1] = CellAt{col + step.dcol, row + step.drow};
    }
    return cells;
}

inline constexpr char pieceLetter[pieceCount + 1] = {'.', 'X', 'W', 'T', 'Z', 'N', 'F',
                                                     'U', 'Y', 'V', 'L', 'I', 'P'};

extern std::int16_t board[boardCells];

// The current placement: every caller sets these before fitsAt, putPiece or takePiece.
extern std::int16_t targetCell;
extern std::int16_t curOrient; // 1..63; the search also keeps 0 here ("nothing tried yet")
extern std::int16_t curPiece;

// An orientation within a piece, 1..orientCount[p]: what a piece record
// keeps and a double-click turns through. A global orientation, the
// catalogue's own number 1..63 (orientOffsets, pieceOfOrient, the search's
// stacks), is a plain number; the two are different types, so one is never
// passed for the other without saying which piece it belongs to.
enum class PieceOrient : std::int16_t {};

// The global orientation of piece p's orientation o, and back.
constexpr std::int16_t globalOrient(std::int16_t p, PieceOrient o) {
    return static_cast<std::int16_t>(orientBase[p] + static_cast<std::int16_t>(o));
}
constexpr PieceOrient pieceOrientOf(int global) {
    return PieceOrient(global - orientBase[pieceOfOrient[global]]);
}

struct TPieceRec {
    PieceOrient orient{};       // orientation within the piece, 1..numOrient
    std::int16_t numOrient = 0; // constant, orientCount[p]
    std::int16_t cell = 0;      // anchor cell when laid on the grid, 0 until then
    std::int32_t x = 0;         // pixel origin of the anchor cell on the drawing surface
    std::int32_t y = 0;
    std::int32_t homeX = 0; // where the piece lies while not in use
    std::int32_t homeY = 0;
    Region* rgn = nullptr; // the piece's shape at (x, y); owned by the scene
    Brush* fill = nullptr; // borrowed
    Brush* edge = nullptr; // borrowed
    bool placed = false;   // fixed on the board by the user
};
static_assert(sizeof(bool) == 1);

extern TPieceRec pieces[pieceCount + 1]; // [1..12]

// Walls all round, the 60 playing cells empty: on the board itself, or on any
// array laid out like it.
void clearBoard();
void clearBoard(std::int16_t* cells);
std::int16_t globalOrient(std::int16_t p);

// The board operations on the current placement are defined here, so that
// the plain search steps that call them hundreds of millions of times get
// them inlined.

// The first empty cell in scan order, or 85 if there is none.
inline std::int16_t findEmptyCell() {
    for (int c = 8; c < 85; ++c)
        if (board[c] == emptyCell) return static_cast<std::int16_t>(c);
    return 85;
}

// Whether the four cells of orientation orient anchored at cell, other than
// the anchor, are empty on cells (the board, or an array laid out like it).
// They are read in stored order, stopping at the first occupied one. An index
// past the end of the array counts as a wall: every placement that reaches
// there also has a cell on a wall inside the array, so the answer is that of
// a board extended with walls.
inline bool othersFit(const std::int16_t* cells, int cell, int orient) {
    const std::int16_t* off = orientOffsets[orient];
    for (int j = 0; j < 4; ++j) {
        const int c = cell + off[j];
        if (c >= boardCells || cells[c] != emptyCell) return false;
    }
    return true;
}

// Whether the four cells of the current placement other than its anchor are empty.
inline bool fitsAt() {
    return othersFit(board, targetCell, curOrient);
}

// Writes value into the five cells of a placement, on the board or on an
// array laid out like it; indices outside the array are skipped.
inline void writePlacement(std::int16_t* cells, int cell, int orient, std::int16_t value) {
    const std::int16_t* off = orientOffsets[orient];
    if (cell >= 0 && cell < boardCells) cells[cell] = value;
    for (int j = 0; j < 4; ++j) {
        const int c = cell + off[j];
        if (c >= 0 && c < boardCells) cells[c] = value;
    }
}
inline void putPiece() {
    writePlacement(board, targetCell, curOrient, curPiece);
}
inline void takePiece() {
    writePlacement(board, targetCell, curOrient, emptyCell);
}

// Column 1..10 and row 0..5 of a board cell, and back.
constexpr std::int16_t cellOf(int col, int row) {
    return static_cast<std::int16_t>(col * 8 + row);
}
constexpr int colOf(std::int16_t cell) {
    return cell / 8;
}
constexpr int rowOf(std::int16_t cell) {
    return cell % 8;
}
constexpr bool isPlayingCell(int col, int row) {
    return col >= 1 && col <= 10 && row >= 0 && row <= 5;
}

} // namespace kavelo
