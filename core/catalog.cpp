/*
 * Defines the board and piece globals; clearBoard walls every entry before opening columns 1 to
 * 10, rows 0 to 5, so all entries outside them stay walls.
 */
#include "catalog.h"

namespace kavelo {

std::int16_t board[boardCells];
std::int16_t targetCell;
std::int16_t curOrient;
std::int16_t curPiece;
TPieceRec pieces[pieceCount + 1];

void clearBoard() {
    for (auto& c : board)
        c = wallCell;
    for (int col = 1; col <= 10; ++col)
        for (int row = 0; row <= 5; ++row)
            board[cellOf(col, row)] = emptyCell;
}

std::int16_t globalOrient(std::int16_t p) {
    return static_cast<std::int16_t>(orientBase[p] + pieces[p].orient);
}

} // namespace kavelo
