// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/yardsticks/plain_tiling.h"

#include <algorithm>
#include <array>
#include <vector>

namespace kavelo {
namespace {

// A depth-first search lays pieces into a flat array with walls around the board, so one test for
// an empty cell catches both leaving the board and overlapping another piece. The query's fixed
// pieces go in first and stay; each free piece is then anchored at the first empty cell, its
// orientations tried in ascending number. The stacks of cells and orientations serve both to undo
// a piece and to build the reported Tiling, so they must change together with the grid and the
// used flags.
constexpr std::int16_t wallCell = -1, emptyCell = 0;

} // namespace

std::uint64_t plainTilings(const TilingQuery& query,
                           const std::function<bool(const Tiling&)>& found) {
    const BoardShape& b = query.board;
    if (b.columns < 0 || b.rows < 0 || b.layers < 1 ||
        b.cells.size() != static_cast<std::size_t>(b.columns * b.rows * b.layers) ||
        b.cellCount() != pieceCount * 5)
        return 0;
    // Layer by layer, column by column, in scan order. On one layer three
    // rows of wall above each column and four below, four columns of wall
    // after the last; in a solid four rows above and below, four columns
    // before and after and four layers of wall after the last: every cell of a
    // piece anchored on the board lies inside the array.
    const bool solid = b.isSolid();
    const int above = solid ? 4 : 3, before = solid ? 4 : 0;
    const int stride = b.rows + above + 4;
    const int layerStride = stride * (b.columns + before + 4);
    // Index order is scan order: layer, then column, then row. A one-layer board of 10 columns and
    // 6 rows has stride 13, so column 2, row 1 lies at 2 * 13 + 1 + 3 = 30; filling a Tiling below
    // inverts this sum.
    const auto index = [&](int col, int row, int layer) {
        return layer * layerStride + (col + before) * stride + row + above;
    };
    std::vector<std::int16_t> cells(
        static_cast<std::size_t>(layerStride * (b.layers + (solid ? 4 : 0))), wallCell);
    for (int layer = 0; layer < b.layers; ++layer)
        for (int col = 0; col < b.columns; ++col)
            for (int row = 0; row < b.rows; ++row)
                if (b.has(col, row, layer))
                    cells[static_cast<std::size_t>(index(col, row, layer))] = emptyCell;
    const int orients = solid ? spaceOrientTotal : orientTotal;
    std::array<std::array<int, 4>, spaceOrientTotal + 1> offsets{};
    for (int o = 1; o <= orients; ++o)
        for (std::size_t j = 0; j < 4; ++j) {
            const SpaceStep step = spaceCatalogue.shape[static_cast<std::size_t>(o)][j + 1];
            offsets[static_cast<std::size_t>(o)][j] =
                step.dlayer * layerStride + step.dcol * stride + step.drow;
        }
    std::int16_t* grid = cells.data();
    const int size = static_cast<int>(cells.size());
    const auto findEmpty = [&] {
        int c = 0;
        while (c < size && grid[c] != emptyCell)
            ++c;
        return c;
    };
    // Leaves the anchor cell itself untested: the caller must already know it is empty.
    const auto fits = [&](int cell, int o) {
        for (int off : offsets[static_cast<std::size_t>(o)])
            if (grid[cell + off] != emptyCell) return false;
        return true;
    };
    const auto write = [&](int cell, int o, std::int16_t value) {
        grid[cell] = value;
        for (int off : offsets[static_cast<std::size_t>(o)])
            grid[cell + off] = value;
    };

    std::uint8_t pieceUsed[pieceCount + 1] = {};
    // Slots count from 1; the one past pieceCount takes the write to cellStack[depth] when all
    // pieces are fixed.
    int cellStack[pieceCount + 2] = {}, orientStack[pieceCount + 2] = {};
    std::vector<Placed> fixed = query.fixed;
    std::sort(fixed.begin(), fixed.end(),
              [](const Placed& x, const Placed& y) { return x.piece < y.piece; });
    int depth = 1;
    for (const Placed& f : fixed) {
        // These checks come first because orient indexes the tables and the position becomes an
        // array index. A repeated piece, or one that overlaps, also makes the answer 0.
        if (f.orient < 1 || f.orient > orients ||
            f.piece != spaceCatalogue.pieceOf[static_cast<std::size_t>(f.orient)] ||
            !b.has(f.col, f.row, f.layer))
            return 0;
        const int cell = index(f.col, f.row, f.layer);
        if (grid[cell] != emptyCell || !fits(cell, f.orient) || pieceUsed[f.piece]) return 0;
        write(cell, f.orient, f.piece);
        pieceUsed[f.piece] = 1;
        cellStack[depth] = cell;
        orientStack[depth] = f.orient;
        ++depth;
    }
    const int fixedCount = depth - 1;
    int target = findEmpty();
    int orient = 0;
    cellStack[depth] = target;
    std::uint64_t count = 0;
    for (;;) {
        // orient holds the last orientation tried at target: 0 means none yet, and a value
        // restored from the stack resumes just after it.
        if (++orient <= orients) {
            const int piece = spaceCatalogue.pieceOf[static_cast<std::size_t>(orient)];
            if (pieceUsed[piece] || !fits(target, orient)) continue;
            write(target, orient, static_cast<std::int16_t>(piece));
            pieceUsed[piece] = 1;
            orientStack[depth] = orient;
            if (++depth <= pieceCount) {
                target = findEmpty();
                cellStack[depth] = target;
                orient = 0;
                continue;
            }
            ++count;
            Tiling t{};
            for (int s = 1; s <= pieceCount; ++s) {
                const int inLayer = cellStack[s] % layerStride;
                t[static_cast<std::size_t>(s - 1)] = {
                    spaceCatalogue.pieceOf[static_cast<std::size_t>(orientStack[s])],
                    static_cast<std::int16_t>(orientStack[s]),
                    static_cast<std::int16_t>(inLayer / stride - before),
                    static_cast<std::int16_t>(inLayer % stride - above),
                    static_cast<std::int16_t>(cellStack[s] / layerStride)};
            }
            // The tiling just reported counts even when found stops the search. count is at least
            // 1 here, so a limit of 0 never matches.
            if ((found && !found(t)) || count == query.limit) return count;
        }
        // Reached when the orientations run out and also after a full tiling, when depth is
        // pieceCount + 1. Both cases lift the latest free piece and go on with its next
        // orientation; coming down to fixedCount means no free piece is left to move.
        if (--depth == fixedCount) return count;
        target = cellStack[depth];
        orient = orientStack[depth];
        write(target, orient, emptyCell);
        pieceUsed[spaceCatalogue.pieceOf[static_cast<std::size_t>(orient)]] = 0;
    }
}

} // namespace kavelo
