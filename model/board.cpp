// SPDX-License-Identifier: GPL-3.0-or-later
#include "board.h"

namespace kavelo {

// Defines the board and current placement, and resets cells to an empty walled field.
std::int16_t board[boardCells];
std::int16_t targetCell;
std::int16_t curOrient;
std::int16_t curPiece;
TPieceRec pieces[pieceCount + 1];

void clearBoard(std::int16_t* cells) {
    // Walls go in first, so rows 6 and 7 stay blocked: column 1 opens 8..13, not 14.
    for (int c = 0; c < boardCells; ++c)
        cells[c] = wallCell;
    for (int col = 1; col <= 10; ++col)
        for (int row = 0; row <= 5; ++row)
            cells[cellOf(col, row)] = emptyCell;
}

void clearBoard() {
    clearBoard(board);
}

std::int16_t globalOrient(std::int16_t p) {
    return globalOrient(p, pieces[p].orient);
}

} // namespace kavelo
