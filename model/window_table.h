// SPDX-License-Identifier: GPL-3.0-or-later
// The window's board in the placement table: 10 columns of 6 cells, the
// playing cell col, row (col 1..10) numbered (col - 1) * 6 + row, so that
// increasing numbers are the scan order.
#pragma once

#include "board.h"
#include "core/placement_table.h"

namespace kavelo {

inline constexpr PlacementTable windowTable = columnTable(10, 6, [](int, int) { return true; });

// The number of a playing cell of the board array.
constexpr int windowBit(int cell) {
    return (colOf(static_cast<std::int16_t>(cell)) - 1) * 6 +
           rowOf(static_cast<std::int16_t>(cell));
}

// Whether piece p put down by hand is fixed on the window's board: in its
// orientation orient (1..orientCount[p]) with its anchor on cell anchor of
// cells (the board, or an array laid out like it; any index of the array),
// by the table's rule. A cell that is not empty is taken.
Fit fixingFit(const std::int16_t* cells, std::int16_t p, PieceOrient orient, std::int16_t anchor);

} // namespace kavelo
