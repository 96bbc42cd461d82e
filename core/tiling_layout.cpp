// SPDX-License-Identifier: GPL-3.0-or-later
#include "tiling_layout.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace kavelo {

constexpr int tilingCells = pieceCount * 5;

int Layout::find(const Placed& p) const {
    const int a = bitOf(p.col, p.row);
    if (a < 0 || p.orient < 1 || p.orient > orientTotal) return -1;
    return idAt[static_cast<std::size_t>(a * 64 + p.orient)];
}

Layout layoutOf(const BoardShape& shape) {
    Layout l;
    l.shape = shape;
    l.bitAt.assign(shape.cells.size(), -1);
    const Box box = boxOf(shape);
    l.boxed = box.width * box.height <= maxTableCells;
    // The coordinates of each number.
    std::vector<CellAt> cellOf;
    if (l.boxed) {
        l.columnHeight = box.height;
        for (int col = box.left; col < box.left + box.width; ++col)
            for (int row = box.top; row < box.top + box.height; ++row) {
                const int b = static_cast<int>(cellOf.size());
                if (row == box.top) l.topRow |= CellSet{1} << b;
                if (row == box.top + box.height - 1) l.bottomRow |= CellSet{1} << b;
                if (shape.has(col, row))
                    l.bitAt[static_cast<std::size_t>(row * shape.columns + col)] = b;
                cellOf.push_back({col, row});
            }
    } else {
        for (int col = 0; col < shape.columns; ++col)
            for (int row = 0; row < shape.rows; ++row)
                if (shape.has(col, row)) {
                    l.bitAt[static_cast<std::size_t>(row * shape.columns + col)] =
                        static_cast<int>(cellOf.size());
                    cellOf.push_back({col, row});
                }
    }
    const int size = static_cast<int>(cellOf.size());
    if (size > maxTableCells) return l;
    CellSet toFill = 0;
    for (int b = 0; b < size; ++b)
        if (l.bitOf(cellOf[static_cast<std::size_t>(b)].col,
                    cellOf[static_cast<std::size_t>(b)].row) >= 0)
            toFill |= CellSet{1} << b;
    l.table = makePlacementTable(size, toFill, [&](int b, int o) {
        const CellAt a = cellOf[static_cast<std::size_t>(b)];
        std::array<int, 5> at{};
        std::size_t j = 0;
        for (const CellAt c : cellsOf(o, a.col, a.row))
            at[j++] = l.bitOf(c.col, c.row);
        return at;
    });
    l.idAt.assign(64 * 64, -1);
    for (int b = 0; b < size; ++b) {
        l.firstAt[static_cast<std::size_t>(b)] = static_cast<int>(l.placements.size());
        const CellAt a = cellOf[static_cast<std::size_t>(b)];
        for (OrientSet s = l.table.onBoard[static_cast<std::size_t>(b)]; s != 0; s &= s - 1) {
            const int o = std::countr_zero(s);
            l.idAt[static_cast<std::size_t>(b * 64 + o)] =
                static_cast<std::int16_t>(l.placements.size());
            const Placed is{pieceOfOrient[o], static_cast<std::int16_t>(o),
                            static_cast<std::int16_t>(a.col), static_cast<std::int16_t>(a.row)};
            l.placements.push_back(
                {is, l.table.at[static_cast<std::size_t>(b)][static_cast<std::size_t>(o)], b});
        }
    }
    for (int b = size; b <= 64; ++b)
        l.firstAt[static_cast<std::size_t>(b)] = static_cast<int>(l.placements.size());
    return l;
}

std::vector<int> placementImages(const Layout& l, Symmetry s) {
    const Box box = boxOf(l.shape);
    std::array<std::pair<int, int>, orientTotal + 1> images{};
    for (int o = 1; o <= orientTotal; ++o)
        images[static_cast<std::size_t>(o)] = orientImage(s, o);
    std::vector<int> out(l.placements.size(), -1);
    for (std::size_t id = 0; id < l.placements.size(); ++id) {
        const Placement& pl = l.placements[id];
        const auto [orient, j] = images[static_cast<std::size_t>(pl.orient)];
        CellAt c = cellsOf(pl.orient, pl.col, pl.row)[static_cast<std::size_t>(j)];
        mapCell(s, box, c.col, c.row);
        const int a = l.bitOf(c.col, c.row);
        if (a >= 0) out[id] = l.idAt[static_cast<std::size_t>(a * 64 + orient)];
    }
    return out;
}

namespace {

// Whether each area of the board's cells not in covered (cells joined side
// to side) has a multiple of five cells.
bool areasOfFives(const Layout& l, CellSet covered) {
    const BoardShape& b = l.shape;
    const auto empty = [&](int col, int row) {
        const int n = l.bitOf(col, row);
        return n >= 0 && (covered >> n & 1) == 0;
    };
    std::vector<bool> seen(b.cells.size(), false);
    std::vector<CellAt> todo;
    for (int row = 0; row < b.rows; ++row)
        for (int col = 0; col < b.columns; ++col) {
            if (!empty(col, row) || seen[static_cast<std::size_t>(row * b.columns + col)]) continue;
            int size = 0;
            seen[static_cast<std::size_t>(row * b.columns + col)] = true;
            todo.push_back({col, row});
            while (!todo.empty()) {
                const CellAt c = todo.back();
                todo.pop_back();
                ++size;
                for (const CellAt n : {CellAt{c.col + 1, c.row}, CellAt{c.col - 1, c.row},
                                       CellAt{c.col, c.row + 1}, CellAt{c.col, c.row - 1}}) {
                    if (!empty(n.col, n.row) ||
                        seen[static_cast<std::size_t>(n.row * b.columns + n.col)])
                        continue;
                    seen[static_cast<std::size_t>(n.row * b.columns + n.col)] = true;
                    todo.push_back(n);
                }
            }
            if (size % 5 != 0) return false;
        }
    return true;
}

} // namespace

Problem problemOf(const TilingQuery& q) {
    Problem p;
    if (q.board.columns < 0 || q.board.rows < 0 || q.board.columns > maxBoardSide ||
        q.board.rows > maxBoardSide ||
        q.board.cells.size() != static_cast<std::size_t>(q.board.columns * q.board.rows) ||
        q.board.cellCount() != tilingCells)
        return p;
    p.layout = layoutOf(q.board);
    std::vector<Placed> fixed = q.fixed;
    std::sort(fixed.begin(), fixed.end(),
              [](const Placed& a, const Placed& b) { return a.piece < b.piece; });
    for (const Placed& f : fixed) {
        const int id = p.layout.find(f);
        if (id < 0 || f.piece != pieceOfOrient[f.orient] || (p.fixedPieces >> f.piece & 1) != 0 ||
            (p.layout.at(id).cells & p.fixedCells) != 0)
            return p;
        p.fixedIds.push_back(id);
        p.fixedCells |= p.layout.at(id).cells;
        p.fixedPieces |= 1u << f.piece;
    }
    p.free = pieceCount - static_cast<int>(fixed.size());
    // An empty area whose size is not a multiple of five: no tiling, at once.
    if (!areasOfFives(p.layout, p.fixedCells)) return p;
    // The query's symmetries: those of the board keeping each fixed piece.
    for (Symmetry s : boardSymmetries(q.board)) {
        std::vector<int> images = placementImages(p.layout, s);
        bool keeps = true;
        for (int id : p.fixedIds)
            keeps = keeps && images[static_cast<std::size_t>(id)] == id;
        if (!keeps) continue;
        p.layout.symmetries.push_back(s);
        p.layout.imageOf.push_back(std::move(images));
    }
    p.solvable = true;
    return p;
}

CellSet startCells(const Problem& p) {
    return p.layout.table.walls | p.fixedCells;
}

OrientSet startOrients(const Problem& p) {
    OrientSet free = everyOrient;
    for (int piece = 1; piece <= pieceCount; ++piece)
        if ((p.fixedPieces >> piece & 1) != 0)
            free &= ~orientsOfPiece[static_cast<std::size_t>(piece)];
    return free;
}

Key keyOf(const Layout& l, const Slots& s, int n) {
    Key k;
    for (int i = 0; i < n; ++i) {
        auto& part = i < 10 ? k.high : k.low;
        part = part << 6 | static_cast<std::uint64_t>(l.at(s[static_cast<std::size_t>(i)]).orient);
    }
    return k;
}

void toSlotOrder(const Layout& l, Slots& s, int n) {
    std::array<std::uint16_t, 64> byAnchor;
    CellSet anchors = 0;
    for (int i = 0; i < n; ++i) {
        const int a = l.at(s[static_cast<std::size_t>(i)]).anchor;
        byAnchor[static_cast<std::size_t>(a)] = s[static_cast<std::size_t>(i)];
        anchors |= CellSet{1} << a;
    }
    for (int i = 0; anchors != 0; ++i, anchors &= anchors - 1)
        s[static_cast<std::size_t>(i)] =
            byAnchor[static_cast<std::size_t>(std::countr_zero(anchors))];
}

Slots imageSlots(const Layout& l, std::size_t g, const Slots& s, int n) {
    Slots t{};
    const std::vector<int>& image = l.imageOf[g];
    for (int i = 0; i < n; ++i)
        t[static_cast<std::size_t>(i)] =
            static_cast<std::uint16_t>(image[s[static_cast<std::size_t>(i)]]);
    toSlotOrder(l, t, n);
    return t;
}

bool firstOfClass(const Layout& l, const Slots& s, int n) {
    const Key own = keyOf(l, s, n);
    for (std::size_t g = 1; g < l.symmetries.size(); ++g)
        if (keyOf(l, imageSlots(l, g, s, n), n) < own) return false;
    return true;
}

Tiling tilingOf(const Problem& p, const Slots& s) {
    Tiling t{};
    std::size_t i = 0;
    const auto put = [&](int id) { t[i++] = p.layout.at(id); };
    for (int id : p.fixedIds)
        put(id);
    for (int k = 0; k < p.free; ++k)
        put(s[static_cast<std::size_t>(k)]);
    return t;
}

} // namespace kavelo
