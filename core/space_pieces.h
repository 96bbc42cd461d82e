// SPDX-License-Identifier: GPL-3.0-or-later
// The twelve pieces as flat cubes in space, and the turns and reflections of
// space that map a solid onto itself.
//
// A piece made of five cubes lies flat in a layer (the catalogue's 63
// orientations) or stands up across the layers. Turning a flat piece over in
// space gives its mirror image, so its orientations in space are the flat
// ones and those same shapes stood up in the two other planes: three times its
// orientations in the plane, but for I, which lies along one of three lines.
//
// The orientations in space are numbered on from the catalogue, which they
// extend:
//   1 .. 63    the catalogue's: lying flat in a layer, the window's order;
//   64 .. 186  standing up, piece by piece (X W T Z N F U Y V L I P); for
//              each piece first its flat orientations in catalogue order
//              turned a quarter about the columns' line, so that their rows
//              go into the layers (cells along a row, rows and layers
//              mixed: a piece upright across the rows), then the same turned
//              about the rows' line, so that their columns go into the layers
//              (a piece upright along a column); a shape met before is left
//              out (only I's: its upright line comes once).
// Within a piece they are numbered 1, 2, ... in that order: the flat ones
// first with their catalogue numbers, then the upright ones.
//
// A cube is (column, row, layer). Scan order runs down each column, then on to
// the next column, then on to the next layer; the anchor of an orientation is
// its first cube in scan order (on one layer: the topmost cube of its leftmost
// column, the catalogue's anchor).
#pragma once

#include <array>
#include <cstdint>

#include "catalog.h"

namespace kavelo {

constexpr std::int16_t spaceOrientTotal = 186;
constexpr int maxPieceOrients = 24; // the most orientations a piece has in space

struct SpaceStep {
    int dcol = 0, drow = 0, dlayer = 0;
    friend constexpr bool operator==(const SpaceStep&, const SpaceStep&) = default;
};

// Whether a comes before b in scan order.
constexpr bool scansBefore(const SpaceStep& a, const SpaceStep& b) {
    if (a.dlayer != b.dlayer) return a.dlayer < b.dlayer;
    if (a.dcol != b.dcol) return a.dcol < b.dcol;
    return a.drow < b.drow;
}

// The five cubes of an orientation as steps from its anchor, the anchor
// ({0, 0, 0}) first. A flat one lists its cubes as the catalogue does; an
// upright one in scan order.
using SpaceShape = std::array<SpaceStep, 5>;

struct SpaceCatalogue {
    std::array<SpaceShape, spaceOrientTotal + 1> shape{};      // [orientation], 0 unused
    std::array<std::int16_t, spaceOrientTotal + 1> pieceOf{};  // its piece
    std::array<std::int16_t, spaceOrientTotal + 1> numberOf{}; // its number within the piece
    std::array<std::int16_t, pieceCount + 1> count{};          // the piece's orientations
    std::array<std::array<std::int16_t, maxPieceOrients + 1>, pieceCount + 1> orientOf{};
};

namespace detail {

// The shape moved so that its first cube in scan order is the anchor, the
// others in scan order after it.
constexpr SpaceShape normalised(SpaceShape s) {
    for (std::size_t i = 1; i < s.size(); ++i) // insertion sort: constexpr and five cubes
        for (std::size_t j = i; j > 0 && scansBefore(s[j], s[j - 1]); --j) {
            const SpaceStep t = s[j];
            s[j] = s[j - 1];
            s[j - 1] = t;
        }
    const SpaceStep a = s[0];
    for (SpaceStep& c : s)
        c = {c.dcol - a.dcol, c.drow - a.drow, c.dlayer - a.dlayer};
    return s;
}

constexpr bool sameCubes(const SpaceShape& a, const SpaceShape& b) {
    return normalised(a) == normalised(b);
}

constexpr SpaceCatalogue buildSpaceCatalogue() {
    SpaceCatalogue t{};
    int n = 0;
    const auto add = [&](int piece, const SpaceShape& s) {
        for (int q = 1; q <= n; ++q)
            if (t.pieceOf[static_cast<std::size_t>(q)] == piece &&
                sameCubes(t.shape[static_cast<std::size_t>(q)], s))
                return;
        ++n;
        const auto p = static_cast<std::size_t>(piece);
        const auto k = static_cast<std::int16_t>(++t.count[p]);
        t.shape[static_cast<std::size_t>(n)] = s;
        t.pieceOf[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(piece);
        t.numberOf[static_cast<std::size_t>(n)] = k;
        t.orientOf[p][static_cast<std::size_t>(k)] = static_cast<std::int16_t>(n);
    };
    const auto flat = [](int o) {
        SpaceShape s{};
        for (std::size_t j = 0; j < 4; ++j) {
            const Step d = stepOf(orientOffsets[o][j]);
            s[j + 1] = {d.dcol, d.drow, 0};
        }
        return s;
    };
    for (int o = 1; o <= orientTotal; ++o)
        add(pieceOfOrient[o], flat(o));
    for (int piece = 1; piece <= pieceCount; ++piece) {
        // Rows into layers (a quarter turn about the columns' line), then
        // columns into layers (a quarter turn about the rows' line).
        for (int o = orientBase[piece] + 1; o <= orientBase[piece + 1]; ++o) {
            SpaceShape s = flat(o);
            for (SpaceStep& c : s)
                c = {c.dcol, 0, c.drow};
            add(piece, normalised(s));
        }
        for (int o = orientBase[piece] + 1; o <= orientBase[piece + 1]; ++o) {
            SpaceShape s = flat(o);
            for (SpaceStep& c : s)
                c = {0, c.drow, c.dcol};
            add(piece, normalised(s));
        }
    }
    return t;
}

} // namespace detail

inline constexpr SpaceCatalogue spaceCatalogue = detail::buildSpaceCatalogue();

// The orientation in space of piece p with number k within it (1..count[p]).
constexpr std::int16_t spaceOrient(int p, int k) {
    return spaceCatalogue.orientOf[static_cast<std::size_t>(p)][static_cast<std::size_t>(k)];
}

// The five cubes orientation orient (1..186) covers with its anchor on
// (col, row, layer), the anchor first; for 1..63 the catalogue's cells in
// the anchor's layer.
constexpr std::array<CellAt, 5> cellsOf(int orient, int col, int row, int layer) {
    std::array<CellAt, 5> cells{};
    for (std::size_t j = 0; j < 5; ++j) {
        const SpaceStep step = spaceCatalogue.shape[static_cast<std::size_t>(orient)][j];
        cells[j] = CellAt{col + step.dcol, row + step.drow, layer + step.dlayer};
    }
    return cells;
}

// Whether an orientation in space lies flat in a layer.
constexpr bool liesFlat(int o) {
    return o >= 1 && o <= orientTotal;
}

} // namespace kavelo
