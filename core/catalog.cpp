#include "catalog.h"

namespace kavelo {

std::int16_t board[boardCells];
std::int16_t targetCell;
std::int16_t curOrient;
std::int16_t curPiece;
TPieceRec pieces[pieceCount + 1];

void clearBoard(std::int16_t* cells) {
    for (int c = 0; c < boardCells; ++c)
        cells[c] = wallCell;
    for (int col = 1; col <= 10; ++col)
        for (int row = 0; row <= 5; ++row)
            cells[cellOf(col, row)] = emptyCell;
}

void clearBoard() {
    clearBoard(board);
}

std::int16_t findEmptyCell() {
    return findEmptyCellFrom(8);
}

// Only the four non-anchor cells are read, in stored order, stopping at the
// first occupied one. An index past the end of the array counts as a wall:
// every placement that reaches there also has a cell on a wall inside the
// array, so the answer is that of a board extended with walls.
namespace {
bool othersFit(const std::int16_t* cells, int cell, int orient) {
    const std::int16_t* off = orientOffsets[orient];
    for (int j = 0; j < 4; ++j) {
        const int c = cell + off[j];
        if (c >= boardCells || cells[c] != emptyCell) return false;
    }
    return true;
}
} // namespace

bool fitsAt() {
    return othersFit(board, targetCell, curOrient);
}

bool placementFits(const std::int16_t* cells, std::int16_t cell, std::int16_t orient) {
    return cells[cell] == emptyCell && othersFit(cells, cell, orient);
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
