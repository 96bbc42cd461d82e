// SPDX-License-Identifier: GPL-3.0-or-later
#include "solid.h"

#include <algorithm>

namespace kavelo {

// Treats a board as its set of cells, finding the box around them, the isometries that keep the
// set, and the board as an isometry leaves it. Symmetries are tested within the tight box around
// the cells, while turning uses the whole drawing, empty margins included.
CubeBox cubeBoxOf(const BoardShape& b) {
    return boxOf(b.cellsInScanOrder());
}

std::vector<SpaceIsometry> boardSymmetries(const BoardShape& b) {
    const std::vector<CellAt> cells = b.cellsInScanOrder();
    const CubeBox box = boxOf(cells);
    std::vector<SpaceIsometry> out;
    for (const SpaceIsometry& s : allSpaceIsometries()) {
        if (!b.isSolid() && !s.keepsLayer()) continue;
        bool onto = true;
        for (std::size_t i = 0; i < 3; ++i)
            onto = onto && box.size[i] == box.size[static_cast<std::size_t>(s.from[i])];
        // One direction is enough: an isometry never sends two cells to one, so when every image
        // is a cell, every cell is reached.
        for (std::size_t i = 0; i < cells.size() && onto; ++i) {
            const CellAt c = mapCell(s, box, cells[i]);
            onto = b.has(c.col, c.row, c.layer);
        }
        if (onto) out.push_back(s);
    }
    return out;
}

SpaceIsometry quickestTurn(const BoardShape& b) {
    const std::array<int, 3> size{b.columns, b.rows, b.layers};
    // Ties keep layers before rows before columns. With 5 columns, 4 rows and 3 layers the order
    // stays {2, 1, 0} and from becomes {1, 2, 0}: 4 columns, 3 rows, 5 layers.
    std::array<std::int8_t, 3> bySize{2, 1, 0};
    std::stable_sort(bySize.begin(), bySize.end(), [&](std::int8_t x, std::int8_t y) {
        return size[static_cast<std::size_t>(x)] < size[static_cast<std::size_t>(y)];
    });
    SpaceIsometry s;
    if (size[static_cast<std::size_t>(bySize[0])] == 2)
        s.from = {bySize[2], bySize[1], bySize[0]};
    else
        s.from = {bySize[1], bySize[0], bySize[2]};
    return s;
}

CubeBox drawingOf(const BoardShape& b) {
    return {{0, 0, 0}, {b.columns, b.rows, b.layers}};
}

BoardShape turned(const BoardShape& b, const SpaceIsometry& s) {
    const CubeBox box = drawingOf(b);
    BoardShape t;
    t.columns = box.size[static_cast<std::size_t>(s.from[0])];
    t.rows = box.size[static_cast<std::size_t>(s.from[1])];
    t.layers = box.size[static_cast<std::size_t>(s.from[2])];
    t.cells.assign(b.cells.size(), 0);
    for (const CellAt& c : b.cellsInScanOrder()) {
        const CellAt m = mapCell(s, box, c);
        t.cells[t.indexOf(m.col, m.row, m.layer)] = 1;
    }
    return t;
}

} // namespace kavelo
