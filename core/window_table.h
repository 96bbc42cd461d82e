// SPDX-License-Identifier: GPL-3.0-or-later
// The window's board in the placement table: 10 columns of 6 cells, the
// playing cell col, row (col 1..10) numbered (col - 1) * 6 + row, so that
// increasing numbers are the scan order.
#pragma once

#include "placement_table.h"

namespace kavelo {

inline constexpr PlacementTable windowTable = columnTable(10, 6, [](int, int) { return true; });

// The number of a playing cell of the board array.
constexpr int windowBit(int cell) {
    return (colOf(static_cast<std::int16_t>(cell)) - 1) * 6 +
           rowOf(static_cast<std::int16_t>(cell));
}

} // namespace kavelo
