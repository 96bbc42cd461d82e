// SPDX-License-Identifier: GPL-3.0-or-later
// The window's board, the placement the board operations work on, and the
// piece records: the state the window's search and the placing of pieces by
// hand share. Plain data and integer work; no window here.
#pragma once

#include <cstdint>

#include "core/catalog.h"

namespace kavelo {

constexpr std::int16_t boardCells = 95; // indices 0..94, cell = col * 8 + row

// Board cell values.
constexpr std::int16_t wallCell = -1;
constexpr std::int16_t emptyCell = 0;

extern std::int16_t board[boardCells];

// The current placement: every caller sets these before fitsAt, putPiece or takePiece.
extern std::int16_t targetCell;
extern std::int16_t curOrient; // 1..orientTotal; the search also keeps 0 here ("nothing tried yet")
extern std::int16_t curPiece;

// One piece's state on the board and on the screen. The scene keeps the
// piece's region and brushes itself, by piece number.
struct TPieceRec {
    PieceOrient orient{};       // orientation within the piece, 1..numOrient
    std::int16_t numOrient = 0; // constant, orientCount[p]
    std::int16_t cell = 0;      // anchor cell when laid on the grid, 0 until then
    std::int32_t x = 0;         // pixel origin of the anchor cell on the drawing surface
    std::int32_t y = 0;
    std::int32_t homeX = 0; // where the piece lies while not in use
    std::int32_t homeY = 0;
    bool placed = false; // fixed on the board by the user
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
// They are read in the catalogue's stored order, stopping at the first
// occupied one. An index past the end of the array counts as a wall: every
// placement that reaches there also has a cell on a wall inside the array, so
// the answer is that of a board extended with walls.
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
