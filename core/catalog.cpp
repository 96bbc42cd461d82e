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

std::int16_t findEmptyCell() {
    return findEmptyCellFrom(8);
}

// Only the four non-anchor cells are read, in stored order, stopping at the
// first occupied one. An index past the end of the array counts as a wall:
// every placement that reaches there also has a cell on a wall inside the
// array, so the answer is that of a board extended with walls.
bool fitsAt() {
    const std::int16_t* off = orientOffsets[curOrient];
    for (int j = 0; j < 4; ++j) {
        const int c = targetCell + off[j];
        if (c >= boardCells || board[c] != emptyCell) return false;
    }
    return true;
}

void putPiece() {
    writePlacement(targetCell, curOrient, curPiece);
}

void takePiece() {
    writePlacement(targetCell, curOrient, emptyCell);
}

std::int16_t globalOrient(std::int16_t p) {
    return static_cast<std::int16_t>(orientBase[p] + pieces[p].orient);
}

} // namespace kavelo
