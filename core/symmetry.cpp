// SPDX-License-Identifier: GPL-3.0-or-later
#include "symmetry.h"

#include <algorithm>
#include <array>

#include "catalog.h"

namespace kavelo {

// Works out how the eight symmetries act on cells, boards and orientations. Everything rests on
// one coordinate map inside a bounding box: a board's symmetries are found by sending each of its
// cells through that map, an orientation's image by mapping its five cells and looking the result
// up in the catalogue. No state is kept between calls.
Box boxOf(const BoardShape& b) {
    int left = b.columns, top = b.rows, right = -1, bottom = -1;
    for (int row = 0; row < b.rows; ++row)
        for (int col = 0; col < b.columns; ++col)
            if (b.has(col, row)) {
                left = std::min(left, col);
                right = std::max(right, col);
                top = std::min(top, row);
                bottom = std::max(bottom, row);
            }
    // right is still -1 only when no cell was found; five empty columns would otherwise give width
    // -1 - 5 + 1 = -5.
    if (right < 0) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

namespace {

// Relies on the enum's order: the four from transpose on exchange x and y.
bool swapsAxes(Symmetry s) {
    return s >= Symmetry::transpose;
}

} // namespace

// Works on offsets from the box's corner. In a 3 by 3 box a quarterTurn takes (0, 0) to (2 - 0,
// 0), top left to top right.
void mapCell(Symmetry s, const Box& box, int& col, int& row) {
    const int x = col - box.left, y = row - box.top;
    const int w = box.width - 1, h = box.height - 1;
    int nx = x, ny = y;
    switch (s) {
    case Symmetry::identity:
        break;
    case Symmetry::halfTurn:
        nx = w - x, ny = h - y;
        break;
    case Symmetry::mirrorColumns:
        nx = w - x;
        break;
    case Symmetry::mirrorRows:
        ny = h - y;
        break;
    case Symmetry::transpose:
        nx = y, ny = x;
        break;
    case Symmetry::quarterTurn:
        nx = h - y, ny = x;
        break;
    case Symmetry::threeQuarterTurn:
        nx = y, ny = w - x;
        break;
    case Symmetry::antiTranspose:
        nx = h - y, ny = w - x;
        break;
    }
    col = nx + box.left;
    row = ny + box.top;
}

std::vector<Symmetry> boardSymmetries(const BoardShape& b) {
    const Box box = boxOf(b);
    std::vector<Symmetry> out;
    for (int i = 0; i < 8; ++i) {
        const auto s = static_cast<Symmetry>(i);
        if (swapsAxes(s) && box.width != box.height) continue;
        bool onto = true;
        for (int row = 0; row < b.rows && onto; ++row)
            for (int col = 0; col < b.columns && onto; ++col) {
                if (!b.has(col, row)) continue;
                int c = col, r = row;
                mapCell(s, box, c, r);
                // The map is one-to-one, so cells all landing on cells is enough. A board without
                // cells passes all eight.
                onto = b.has(c, r);
            }
        if (onto) out.push_back(s);
    }
    return out;
}

std::pair<int, int> orientImage(Symmetry s, int o) {
    const Box anywhere{0, 0, 16, 16};
    std::array<CellAt, 5> cells = cellsOf(o, 8, 8);
    std::size_t anchor = 0;
    for (std::size_t j = 0; j < 5; ++j) {
        mapCell(s, anywhere, cells[j].col, cells[j].row);
        // The anchor is the image's first cell in scan order: lowest column, then lowest row.
        if (cells[j].col < cells[anchor].col ||
            (cells[j].col == cells[anchor].col && cells[j].row < cells[anchor].row))
            anchor = j;
    }
    const int p = pieceOfOrient[o];
    // Only the same piece's orientations can match; they are numbered from 1, leaving 0 for no
    // match.
    for (int q = orientBase[p] + 1; q <= orientBase[p + 1]; ++q) {
        bool same = true;
        for (const CellAt d : cellsOf(q, cells[anchor].col, cells[anchor].row))
            same = same && std::any_of(cells.begin(), cells.end(), [&](const CellAt& e) {
                       return e.col == d.col && e.row == d.row;
                   });
        if (same) return {q, static_cast<int>(anchor)};
    }
    return {0, 0};
}

} // namespace kavelo
