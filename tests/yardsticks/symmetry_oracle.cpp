// SPDX-License-Identifier: GPL-3.0-or-later
#include "symmetry_oracle.h"

#include <algorithm>
#include <array>

namespace kavelo {
namespace {

// The image of one flat piece under s, found from its five cells alone, one
// orientation after another: on purpose apart from the engine's matcher,
// which this checks.
Placed imagePlaced(const CubeBox& box, const SpaceIsometry& s, const Placed& pl) {
    // The range test must come first, since orient indexes pieceOfOrient.
    if (pl.orient < 1 || pl.orient > orientTotal || pl.piece != pieceOfOrient[pl.orient]) return {};
    std::array<CellAt, 5> cells = cellsOf(pl);
    int minCol = 1 << 20, minRow = 1 << 20;
    for (CellAt& c : cells) {
        c = mapCell(s, box, c);
        // The anchor is the cell in the lowest column and, within that, the lowest row: (3,2),
        // (3,1), (4,1) give (3,1).
        if (c.col < minCol || (c.col == minCol && c.row < minRow)) minCol = c.col, minRow = c.row;
    }
    // Both sets hold five different cells, so finding each candidate cell among the mapped ones is
    // enough to prove them equal.
    for (int o = orientBase[pl.piece] + 1; o <= orientBase[pl.piece + 1]; ++o) {
        bool same = true;
        for (const CellAt d : cellsOf(o, CellAt{minCol, minRow}))
            same = same && std::any_of(cells.begin(), cells.end(), [&](const CellAt& c) {
                       return c.col == d.col && c.row == d.row;
                   });
        if (same)
            return {pl.piece, static_cast<std::int16_t>(o), static_cast<std::int16_t>(minCol),
                    static_cast<std::int16_t>(minRow)};
    }
    return {};
}

} // namespace

std::vector<SpaceIsometry> querySymmetries(const TilingQuery& query) {
    const CubeBox box = cubeBoxOf(query.board);
    std::vector<SpaceIsometry> out;
    for (const SpaceIsometry& s : boardSymmetries(query.board)) {
        bool keeps = true;
        // Without fixed pieces, every symmetry of the board is kept.
        for (const Placed& f : query.fixed)
            keeps = keeps && imagePlaced(box, s, f) == f;
        if (keeps) out.push_back(s);
    }
    return out;
}

Tiling imageOf(const TilingQuery& query, const SpaceIsometry& s, const Tiling& t) {
    const CubeBox box = cubeBoxOf(query.board);
    std::uint32_t fixedPieces = 0;
    for (const Placed& f : query.fixed)
        fixedPieces |= 1u << f.piece;
    std::vector<Placed> fixedOnes, others;
    for (const Placed& pl : t) {
        const Placed q = imagePlaced(box, s, pl);
        ((fixedPieces >> pl.piece & 1) != 0 ? fixedOnes : others).push_back(q);
    }
    // Fixed pieces lead in piece order because plainTilings sorts them so before it lays them.
    std::sort(fixedOnes.begin(), fixedOnes.end(),
              [](const Placed& a, const Placed& b) { return a.piece < b.piece; });
    // The search fills the first empty cell each time, so the anchors of its free pieces rise by
    // column, then row. Sorting restores that order after s has moved them.
    std::sort(others.begin(), others.end(), [](const Placed& a, const Placed& b) {
        return a.col != b.col ? a.col < b.col : a.row < b.row;
    });
    Tiling image{};
    std::size_t i = 0;
    for (const Placed& f : fixedOnes)
        image[i++] = f;
    for (const Placed& o : others)
        image[i++] = o;
    return image;
}

bool searchOrderBefore(const Tiling& a, const Tiling& b) {
    // Up to the first difference the pieces agree, so both tilings were filling the same cell
    // there, and the search tries the lower orientation first. Equal tilings give false.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].orient != b[i].orient) return a[i].orient < b[i].orient;
    return false;
}

int classSize(const TilingQuery& query, const Tiling& t) {
    std::vector<Tiling> images;
    for (const SpaceIsometry& s : querySymmetries(query)) {
        // Symmetries that leave t unchanged make images coincide: if two of four symmetries keep
        // t, only two different images remain.
        const Tiling image = imageOf(query, s, t);
        if (std::find(images.begin(), images.end(), image) == images.end()) images.push_back(image);
    }
    return static_cast<int>(images.size());
}

} // namespace kavelo
