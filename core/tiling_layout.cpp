// SPDX-License-Identifier: GPL-3.0-or-later
#include "tiling_layout.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "solid.h"

namespace kavelo {

// Turns a tiling query into a Problem the walk can search, and ranks and unpacks what the walk
// finds. problemOf checks the board's size, has layoutOf number its cells and list its placements,
// lays the fixed pieces, and keeps the board symmetries from boardImages that leave those pieces
// in place. startCells and startPieces then give the walk its first state. Found placements travel
// as Slots: toSlotOrder sorts them, keyOf ranks them, firstOfClass compares them with their
// images, and tilingOf joins them to the fixed pieces. Slots hold placement ids, so they mean
// something only with the layout that numbered them.
constexpr int tilingCells = pieceCount * pieceCells;

// Goes by orientation and anchor alone: p.piece is not compared, so a caller that needs the two to
// agree must check. The range test comes first because an orientation past the row's end would
// index another cell's row of idAt.
int Layout::find(const Placed& p) const {
    const int a = bitOf(p.col, p.row, p.layer);
    const int total = shape.isSolid() ? spaceOrientTotal : orientTotal;
    if (a < 0 || p.orient < 1 || p.orient > total) return -1;
    return idAt[idIndex(a, p.orient)];
}

int Layout::placementOn(int piece, const std::array<CellAt, pieceCells>& cells) const {
    // An orientation of 0 means the cells do not form this piece. The anchor is then the cell that
    // scans first, so the order of the cells does not matter.
    const int o = orientOfCells(cells, piece);
    if (o == 0) return -1;
    const CellAt a = *std::min_element(cells.begin(), cells.end(), [](CellAt x, CellAt y) {
        return scansBefore(coordsOf(x), coordsOf(y));
    });
    return find({static_cast<std::int16_t>(piece), static_cast<std::int16_t>(o),
                 static_cast<std::int16_t>(a.col), static_cast<std::int16_t>(a.row),
                 static_cast<std::int16_t>(a.layer)});
}

namespace {

using Cube = std::array<int, 3>; // column, row, layer

template <class Orients> Layout layoutIn(const BoardShape& shape) {
    Layout l;
    l.shape = shape;
    l.bitAt.assign(shape.cells.size(), -1);
    const CubeBox box = cubeBoxOf(shape);
    const auto& [first, size] = box;
    l.boxed = size[0] * size[1] * size[2] <= maxTableCells;
    // The coordinates of each number.
    std::vector<Cube> cubeOf;
    // The loop order makes the numbers follow the scan: in a flat box of 6 rows, the cell at
    // column 2, row 3 gets 2 * 6 + 3 = 15, its right neighbour 21.
    for (int layer = first[2]; layer < first[2] + size[2]; ++layer)
        for (int col = first[0]; col < first[0] + size[0]; ++col)
            for (int row = first[1]; row < first[1] + size[1]; ++row) {
                const bool has = shape.has(col, row, layer);
                if (!has && !l.boxed) continue;
                const int b = static_cast<int>(cubeOf.size());
                // Numbers must stay below maxTableCells, so a larger board comes back without
                // placements. problemOf counts the cells before it asks for a layout.
                if (b >= maxTableCells) return l;
                if (l.boxed) {
                    const CellSet bit = CellSet{1} << b;
                    // The edge masks stop shifts by one from running out of a column's end into
                    // the next column, and sideways shifts from running into the next layer.
                    if (row == first[1]) l.topRow |= bit;
                    if (row == first[1] + size[1] - 1) l.bottomRow |= bit;
                    if (col == first[0]) l.firstColumn |= bit;
                    if (col == first[0] + size[0] - 1) l.lastColumn |= bit;
                }
                if (has) l.bitAt[shape.indexOf(col, row, layer)] = b;
                cubeOf.push_back({col, row, layer});
            }
    if (l.boxed) {
        l.columnHeight = size[1];
        l.layerSize = shape.isSolid() ? size[0] * size[1] : 0;
    } else {
        // Without the box the numbers have no fixed stride, so each neighbour is looked up by its
        // coordinates; bitOf gives -1 off the board.
        for (std::size_t b = 0; b < cubeOf.size(); ++b)
            for (const Cube& step : {Cube{1, 0, 0}, Cube{-1, 0, 0}, Cube{0, 1, 0}, Cube{0, -1, 0},
                                     Cube{0, 0, 1}, Cube{0, 0, -1}})
                if (const int n = l.bitOf(cubeOf[b][0] + step[0], cubeOf[b][1] + step[1],
                                          cubeOf[b][2] + step[2]);
                    n >= 0)
                    l.neighbours[b] |= CellSet{1} << n;
    }
    const int cells = static_cast<int>(cubeOf.size());
    CellSet toFill = 0;
    for (int b = 0; b < cells; ++b) {
        const Cube& c = cubeOf[static_cast<std::size_t>(b)];
        if (shape.has(c[0], c[1], c[2])) toFill |= CellSet{1} << b;
    }
    // The callback gives the numbers of the five cells an orientation covers from cell b, with -1
    // for a cell outside the board or on a wall of the box.
    const auto table = makePlacementTable<Orients>(cells, toFill, [&](int b, int o) {
        const Cube& a = cubeOf[static_cast<std::size_t>(b)];
        std::array<int, pieceCells> at{};
        std::size_t j = 0;
        for (const CellAt c : cellsOf(o, CellAt{a[0], a[1], a[2]}))
            at[j++] = l.bitOf(c.col, c.row, c.layer);
        return at;
    });
    l.idAt.assign(Layout::idIndex<Orients>(maxTableCells, 0), -1);
    for (int b = 0; b < cells; ++b) {
        // Placements are appended cell by cell, so the list's length here is where this cell's run
        // starts and the previous cell's ends.
        l.firstAt[static_cast<std::size_t>(b)] = static_cast<int>(l.placements.size());
        const Cube& a = cubeOf[static_cast<std::size_t>(b)];
        for (auto s = table.onBoard[static_cast<std::size_t>(b)]; !isEmpty(s); dropFirst(s)) {
            const int o = firstOf(s);
            l.idAt[Layout::idIndex<Orients>(b, o)] = static_cast<std::int16_t>(l.placements.size());
            const Placed is{static_cast<std::int16_t>(Orients::pieceOf(o)),
                            static_cast<std::int16_t>(o), static_cast<std::int16_t>(a[0]),
                            static_cast<std::int16_t>(a[1]), static_cast<std::int16_t>(a[2])};
            l.placements.push_back(
                {is, table.at[static_cast<std::size_t>(b)][static_cast<std::size_t>(o)], b});
        }
    }
    // Closes the last cell's run and gives unused numbers empty runs, so firstAt[b + 1] can be
    // read for any b up to 63.
    for (int b = cells; b <= 64; ++b)
        l.firstAt[static_cast<std::size_t>(b)] = static_cast<int>(l.placements.size());
    l.table = table;
    return l;
}

// Each placement's image under s: the same piece on the image cells.
std::vector<int> imagesUnder(const Layout& l, const SpaceIsometry& s) {
    const CubeBox box = cubeBoxOf(l.shape);
    std::vector<int> out(l.placements.size(), -1);
    for (std::size_t id = 0; id < l.placements.size(); ++id) {
        const Placement& pl = l.placements[id];
        std::array<CellAt, pieceCells> image = cellsOf(pl);
        for (CellAt& c : image)
            c = mapCell(s, box, c);
        out[id] = l.placementOn(pl.piece, image);
    }
    return out;
}

// Whether each area of the board's cells not in covered (cells joined face
// to face) has a multiple of five cells.
bool areasOfFives(const Layout& l, CellSet covered) {
    const BoardShape& b = l.shape;
    const auto empty = [&](const Cube& c) {
        const int n = l.bitOf(c[0], c[1], c[2]);
        return n >= 0 && (covered >> n & 1) == 0;
    };
    std::vector<bool> seen(b.cells.size(), false);
    const auto visit = [&](const Cube& c) {
        // The emptiness test must come first: it rejects coordinates outside the board before they
        // reach indexOf. Marking a cell when it is pushed keeps it from being counted twice.
        if (!empty(c) || seen[b.indexOf(c[0], c[1], c[2])]) return false;
        seen[b.indexOf(c[0], c[1], c[2])] = true;
        return true;
    };
    std::vector<Cube> todo;
    for (int layer = 0; layer < b.layers; ++layer)
        for (int row = 0; row < b.rows; ++row)
            for (int col = 0; col < b.columns; ++col) {
                if (!visit({col, row, layer})) continue;
                int size = 0;
                todo.push_back({col, row, layer});
                while (!todo.empty()) {
                    const Cube c = todo.back();
                    todo.pop_back();
                    ++size;
                    for (std::size_t axis = 0; axis < 3; ++axis)
                        for (const int d : {-1, 1}) {
                            Cube n = c;
                            n[axis] += d;
                            if (visit(n)) todo.push_back(n);
                        }
                }
                // Each piece fills five joined cells, so an area of 7 can never be filled. An area
                // of 10 passes, though that does not prove it can be.
                if (size % 5 != 0) return false;
            }
    return true;
}

} // namespace

Layout layoutOf(const BoardShape& shape) {
    return shape.isSolid() ? layoutIn<SpaceOrients>(shape) : layoutIn<FlatOrients>(shape);
}

std::vector<std::vector<int>> boardImages(const Layout& l) {
    std::vector<std::vector<int>> out;
    for (const SpaceIsometry& s : boardSymmetries(l.shape))
        out.push_back(imagesUnder(l, s));
    return out;
}

// Each early return leaves solvable false, which is how a bad board or fixed pieces that do not
// fit are reported. The side limits are tested before the sides are multiplied.
Problem problemOf(const TilingQuery& q) {
    Problem p;
    const BoardShape& b = q.board;
    if (b.columns < 0 || b.rows < 0 || b.layers < 1 || b.columns > maxBoardSide ||
        b.rows > maxBoardSide || b.layers > maxBoardSide ||
        b.cells.size() != static_cast<std::size_t>(b.columns * b.rows * b.layers) ||
        b.cellCount() != tilingCells)
        return p;
    p.layout = layoutOf(q.board);
    std::vector<Placed> fixed = q.fixed;
    std::sort(fixed.begin(), fixed.end(),
              [](const Placed& x, const Placed& y) { return x.piece < y.piece; });
    for (const Placed& f : fixed) {
        const int id = p.layout.find(f);
        // The order of the tests matters: id must be valid before at(id), and the piece must match
        // its orientation before it is used as a shift. fitOf sees the cells of the pieces laid so
        // far, so an overlap shows at the later piece.
        if (id < 0 || f.piece != p.layout.at(id).piece || (p.fixedPieces >> f.piece & 1) != 0 ||
            std::visit(
                [&](const auto& t) {
                    return t.fitOf(p.layout.at(id).anchor, f.orient, p.fixedCells);
                },
                p.layout.table) != Fit::fits)
            return p;
        p.fixedIds.push_back(id);
        p.fixedCells |= p.layout.at(id).cells;
        p.fixedPieces |= 1u << f.piece;
    }
    p.free = pieceCount - static_cast<int>(fixed.size());
    // An empty area whose size is not a multiple of five: no tiling, at once.
    if (!areasOfFives(p.layout, p.fixedCells)) return p;
    // The query's symmetries: those of the board keeping each fixed piece.
    for (std::vector<int>& images : boardImages(p.layout)) {
        // A symmetry stays only if it maps each fixed placement to itself. The order of
        // boardImages is kept, so the identity stays at index 0.
        bool keeps = true;
        for (int id : p.fixedIds)
            keeps = keeps && images[static_cast<std::size_t>(id)] == id;
        if (keeps) p.layout.imageOf.push_back(std::move(images));
    }
    // Says only that the search may start, not that a tiling exists.
    p.solvable = true;
    return p;
}

CellSet startCells(const Problem& p) {
    // The walls include the bits past the last number, so the covered set becomes all ones, the
    // walk's end test, just when the board is full.
    return p.layout.walls() | p.fixedCells;
}

std::uint32_t startPieces(const Problem& p) {
    // Pieces count from 1, so bit 0 stays clear: with twelve pieces this is 8192 - 2 = 8190.
    constexpr std::uint32_t all = (1u << (pieceCount + 1)) - 2;
    return all & ~p.fixedPieces;
}

// Needs s in slot order. Orientations are enough to tell tilings apart, as each slot's anchor
// follows from the pieces before it. Orientations 5, 20, 7 give low bytes 5, 20, 7, or 332807, in
// high. Keys compare meaningfully only for equal n.
Key keyOf(const Layout& l, const Slots& s, int n) {
    Key k;
    for (int i = 0; i < n; ++i) {
        auto& part = i < 8 ? k.high : k.low;
        part = part << 8 | static_cast<std::uint64_t>(l.at(s[static_cast<std::size_t>(i)]).orient);
    }
    return k;
}

void toSlotOrder(const Layout& l, Slots& s, int n) {
    // Left unset on purpose: only entries whose bit is in anchors are read. Placements that do not
    // overlap have different anchors, so none overwrites another.
    std::array<std::uint16_t, 64> byAnchor;
    CellSet anchors = 0;
    for (int i = 0; i < n; ++i) {
        const int a = l.at(s[static_cast<std::size_t>(i)]).anchor;
        byAnchor[static_cast<std::size_t>(a)] = s[static_cast<std::size_t>(i)];
        anchors |= CellSet{1} << a;
    }
    // Takes the lowest anchor and clears its bit each time, so anchors 9, 0, 4 come out as 0, 4,
    // 9.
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
    // A symmetry can move a late piece to the front, so the images must be sorted again before
    // keyOf can rank them.
    toSlotOrder(l, t, n);
    return t;
}

bool firstOfClass(const Layout& l, const Slots& s, int n) {
    const Key own = keyOf(l, s, n);
    // Starts past the identity. The comparison is strict, so a tiling that a symmetry maps onto
    // itself still counts as first.
    for (std::size_t g = 1; g < l.symmetryCount(); ++g)
        if (keyOf(l, imageSlots(l, g, s, n), n) < own) return false;
    return true;
}

Tiling tilingOf(const Problem& p, const Slots& s) {
    Tiling t{};
    std::size_t i = 0;
    // Only the Placed part is stored; the cells and anchor number are dropped.
    const auto put = [&](int id) { t[i++] = p.layout.at(id); };
    for (int id : p.fixedIds)
        put(id);
    for (int k = 0; k < p.free; ++k)
        put(s[static_cast<std::size_t>(k)]);
    return t;
}

} // namespace kavelo
