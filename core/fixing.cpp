// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixing.h"

#include "tiling_layout.h"

namespace kavelo {

Fit fixingFit(const BoardShape& shape, const std::vector<Placed>& lying, const Placed& put) {
    const Layout l = layoutOf(shape);
    CellSet covered = 0;
    for (const Placed& q : lying)
        if (const int id = l.find(q); id >= 0) covered |= l.at(id).cells;
    const int anchor = l.bitOf(put.col, put.row, put.layer);
    // The table is a variant, so visit calls fitOf on whichever kind this board has.
    return std::visit([&](const auto& t) { return t.fitOf(anchor, put.orient, covered); }, l.table);
}

} // namespace kavelo
