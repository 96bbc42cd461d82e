// SPDX-License-Identifier: GPL-3.0-or-later
#include "tiling_turned.h"

#include <algorithm>

#include "solid.h"

namespace kavelo {
namespace {

// The placement in `to` of the cubes of a placement as s takes them.
int imageIn(const Layout& to, const Placement& pl, const SpaceIsometry& s, const CubeBox& box) {
    std::array<CellAt, pieceCells> cells = cellsOf(pl);
    for (CellAt& c : cells)
        c = mapCell(s, box, c);
    return to.placementOn(pl.piece, cells);
}

// The query on the quickest turn of its solid.
TilingQuery turnedQuery(const Problem& p, const TilingQuery& q, SpaceIsometry turn) {
    const Layout& l = p.layout;
    // Copying keeps the query's other settings; only the board and the fixed pieces are replaced.
    TilingQuery tq = q;
    tq.board = turned(l.shape, turn);
    const CubeBox box = drawingOf(l.shape);
    const Layout first = layoutOf(tq.board);
    tq.fixed.clear();
    // The images are looked up in the turned board's own layout. Their order is free, since
    // problemOf sorts them by piece.
    for (const int id : p.fixedIds)
        tq.fixed.push_back(first.at(imageIn(first, l.at(id), turn, box)));
    return tq;
}

} // namespace

bool searchedTurned(const BoardShape& b) {
    return b.isSolid() && quickestTurn(b) != SpaceIsometry{};
}

Harvest harvestQuickest(const Problem& p, const TilingQuery& q, Shared& shared, bool collect) {
    const Layout& l = p.layout;
    if (!searchedTurned(l.shape)) return harvest(p, q, shared, collect);
    const SpaceIsometry turn = quickestTurn(l.shape);
    // The inverse of the turn's axis order: from {1, 2, 0} gives {2, 0, 1}.
    SpaceIsometry back;
    for (std::size_t i = 0; i < 3; ++i)
        back.from[static_cast<std::size_t>(turn.from[i])] = static_cast<std::int8_t>(i);

    TilingQuery tq = turnedQuery(p, q, turn);
    const CubeBox turnedBox = drawingOf(tq.board);
    // Every tiling, to pick the first of each class in the solid's own order.
    if (collect) tq.distinct = false;
    const Problem tp = problemOf(tq);
    Harvest h = harvest(tp, tq, shared, collect);
    if (!collect) return h;

    const Layout& tl = tp.layout;
    // Each turned placement is mapped back once, so a record needs only look-ups.
    std::vector<std::uint16_t> onSolid(tl.placements.size());
    for (std::size_t id = 0; id < tl.placements.size(); ++id)
        onSolid[id] = static_cast<std::uint16_t>(imageIn(l, tl.placements[id], back, turnedBox));
    Harvest out;
    const int n = p.free;
    for (Record& r : h.records) {
        for (int i = 0; i < n; ++i)
            r.slots[static_cast<std::size_t>(i)] = onSolid[r.slots[static_cast<std::size_t>(i)]];
        // Turning changes which anchor scans first, and both firstOfClass and keyOf need slot
        // order.
        toSlotOrder(l, r.slots, n);
        if (q.distinct && !firstOfClass(l, r.slots, n)) continue;
        out.records.push_back({keyOf(l, r.slots, n), r.slots});
    }
    // Counts what the class test kept, not what the turned harvest found.
    out.count = out.records.size();
    // The keys were made anew on the solid, so the harvest's sorting no longer holds.
    std::sort(out.records.begin(), out.records.end(),
              [](const Record& a, const Record& b) { return a.key < b.key; });
    return out;
}

double quickestHarvestPolls(const Problem& p, const TilingQuery& q) {
    if (!searchedTurned(p.layout.shape)) return harvestPolls(p);
    // Estimates the turned problem, since that is the one harvestQuickest searches.
    return harvestPolls(problemOf(turnedQuery(p, q, quickestTurn(p.layout.shape))));
}

} // namespace kavelo
