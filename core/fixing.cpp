// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixing.h"

#include "tiling_layout.h"
#include "window_table.h"

namespace kavelo {

Fit fixingFit(const BoardShape& shape, const std::vector<Placed>& lying, const Placed& put) {
    const Layout l = layoutOf(shape);
    CellSet covered = 0;
    for (const Placed& q : lying)
        if (const int id = l.find(q); id >= 0) covered |= l.at(id).cells;
    const int anchor = l.bitOf(put.col, put.row, put.layer);
    return std::visit([&](const auto& t) { return fixingFit(t, covered, anchor, put.orient); },
                      l.table);
}

Fit fixingFit(const std::int16_t* cells, std::int16_t p, PieceOrient orient, std::int16_t anchor) {
    CellSet covered = 0;
    for (int col = 1; col <= 10; ++col)
        for (int row = 0; row <= 5; ++row)
            if (cells[cellOf(col, row)] != emptyCell)
                covered |= CellSet{1} << windowBit(cellOf(col, row));
    const int b = anchor >= 0 && anchor < boardCells && isPlayingCell(colOf(anchor), rowOf(anchor))
                      ? windowBit(anchor)
                      : -1;
    return fixingFit(windowTable, covered, b, globalOrient(p, orient));
}

} // namespace kavelo
