// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/yardsticks/plain_tiling.h"

#include <algorithm>
#include <vector>

namespace kavelo {

std::uint64_t plainTilings(const TilingQuery& query,
                           const std::function<bool(const Tiling&)>& found) {
    const BoardShape& b = query.board;
    if (b.columns < 0 || b.rows < 0 ||
        b.cells.size() != static_cast<std::size_t>(b.columns * b.rows) ||
        b.cellCount() != pieceCount * 5)
        return 0;
    // Column by column, three rows of wall above each and four below, four
    // columns of wall after the last: every cell of a piece anchored on the
    // board lies inside the array.
    const int stride = b.rows + 7;
    const auto index = [&](int col, int row) { return col * stride + row + 3; };
    std::vector<std::int16_t> cells(static_cast<std::size_t>((b.columns + 4) * stride), wallCell);
    for (int col = 0; col < b.columns; ++col)
        for (int row = 0; row < b.rows; ++row)
            if (b.has(col, row)) cells[static_cast<std::size_t>(index(col, row))] = emptyCell;
    int offsets[orientTotal + 1][4] = {};
    for (int o = 1; o <= orientTotal; ++o)
        for (int j = 0; j < 4; ++j) {
            const Step step = stepOf(orientOffsets[o][j]);
            offsets[o][j] = step.dcol * stride + step.drow;
        }
    std::int16_t* grid = cells.data();
    const int size = static_cast<int>(cells.size());
    const auto findEmpty = [&] {
        int c = 0;
        while (c < size && grid[c] != emptyCell)
            ++c;
        return c;
    };
    const auto fits = [&](int cell, int o) {
        for (int j = 0; j < 4; ++j)
            if (grid[cell + offsets[o][j]] != emptyCell) return false;
        return true;
    };
    const auto write = [&](int cell, int o, std::int16_t value) {
        grid[cell] = value;
        for (int j = 0; j < 4; ++j)
            grid[cell + offsets[o][j]] = value;
    };

    std::uint8_t pieceUsed[pieceCount + 1] = {};
    int cellStack[pieceCount + 2] = {}, orientStack[pieceCount + 2] = {};
    std::vector<Placed> fixed = query.fixed;
    std::sort(fixed.begin(), fixed.end(),
              [](const Placed& x, const Placed& y) { return x.piece < y.piece; });
    int depth = 1;
    for (const Placed& f : fixed) {
        if (f.orient < 1 || f.orient > orientTotal || f.piece != pieceOfOrient[f.orient] ||
            !b.has(f.col, f.row))
            return 0;
        const int cell = index(f.col, f.row);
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
        if (++orient < 64) {
            const int piece = pieceOfOrient[orient];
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
            for (int s = 1; s <= pieceCount; ++s)
                t[static_cast<std::size_t>(s - 1)] = {
                    pieceOfOrient[orientStack[s]], static_cast<std::int16_t>(orientStack[s]),
                    static_cast<std::int16_t>(cellStack[s] / stride),
                    static_cast<std::int16_t>(cellStack[s] % stride - 3)};
            if ((found && !found(t)) || count == query.limit) return count;
        }
        if (--depth == fixedCount) return count;
        target = cellStack[depth];
        orient = orientStack[depth];
        write(target, orient, emptyCell);
        pieceUsed[pieceOfOrient[orient]] = 0;
    }
}

} // namespace kavelo
