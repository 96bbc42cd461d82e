// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_table.h"

namespace kavelo {

// Gathers the non-empty playing cells into a bit set (column 2, row 3 is bit 9) and has the table
// judge the placement against it; an anchor outside the playing cells is passed as -1.
Fit fixingFit(const std::int16_t* cells, std::int16_t p, PieceOrient orient, std::int16_t anchor) {
    CellSet covered = 0;
    for (int col = 1; col <= 10; ++col)
        for (int row = 0; row <= 5; ++row)
            if (cells[cellOf(col, row)] != emptyCell)
                covered |= CellSet{1} << windowBit(cellOf(col, row));
    const int b = anchor >= 0 && anchor < boardCells && isPlayingCell(colOf(anchor), rowOf(anchor))
                      ? windowBit(anchor)
                      : -1;
    return windowTable.fitOf(b, globalOrient(p, orient), covered);
}

} // namespace kavelo
