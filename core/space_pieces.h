// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces of the default set in space: every orientation the turns and
// reflections of space give them, numbered on from the window's catalogue.
//
// A piece made of cubes lies flat in a layer (the catalogue's orientations)
// or stands up across the layers. Turning a flat piece over in space gives
// its mirror image, so its orientations in space are the flat ones and those
// same shapes stood up in the two other planes: three times its orientations
// in the plane, but for I, which lies along one of three lines.
//
// The orientations in space are numbered:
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
// first with their catalogue numbers, then the upright ones. The numbering is
// checked, when this is compiled, to hold every orientation the geometry
// generates for each piece exactly once.
#pragma once

#include <array>
#include <cstdint>

#include "catalog.h"

namespace kavelo {

// The number of orientations in space of all pieces, and the most of one.
constexpr std::int16_t spaceOrientTotal = [] {
    std::size_t n = 0;
    for (const PieceDrawing& d : defaultPieces)
        n += orientationsOf(shapeOfDrawing(d.rows), true).size();
    return static_cast<std::int16_t>(n);
}();
constexpr int maxPieceOrients = [] {
    std::size_t most = 0;
    for (const PieceDrawing& d : defaultPieces)
        most = std::max(most, orientationsOf(shapeOfDrawing(d.rows), true).size());
    return static_cast<int>(most);
}();

// The cubes of an orientation as steps from its anchor, the anchor first. A
// flat one lists its cubes as the catalogue does; an upright one in scan order.
using SpaceShape = std::array<SpaceStep, pieceCells>;

struct SpaceCatalogue {
    std::array<SpaceShape, spaceOrientTotal + 1> shape{};      // [orientation], 0 unused
    std::array<std::int16_t, spaceOrientTotal + 1> pieceOf{};  // its piece
    std::array<std::int16_t, spaceOrientTotal + 1> numberOf{}; // its number within the piece
    std::array<std::int16_t, pieceCount + 1> count{};          // the piece's orientations
    std::array<std::array<std::int16_t, maxPieceOrients + 1>, pieceCount + 1> orientOf{};
};

namespace detail {

constexpr SpaceCatalogue buildSpaceCatalogue() {
    SpaceCatalogue t{};
    std::array<SpaceShape, spaceOrientTotal + 1> sorted{}; // each one normalised
    int n = 0;
    const auto add = [&](int piece, const SpaceShape& s) {
        const SpaceShape key = normalised(s);
        for (int q = 1; q <= n; ++q)
            if (t.pieceOf[static_cast<std::size_t>(q)] == piece &&
                sorted[static_cast<std::size_t>(q)] == key)
                return;
        ++n;
        const auto p = static_cast<std::size_t>(piece);
        const auto k = static_cast<std::int16_t>(++t.count[p]);
        t.shape[static_cast<std::size_t>(n)] = s;
        sorted[static_cast<std::size_t>(n)] = key;
        t.pieceOf[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(piece);
        t.numberOf[static_cast<std::size_t>(n)] = k;
        t.orientOf[p][static_cast<std::size_t>(k)] = static_cast<std::int16_t>(n);
    };
    // The flat ones keep the catalogue's order of cells, the others scan order.
    for (int o = 1; o <= orientTotal; ++o)
        add(pieceOfOrient[o], flatShape(o));
    // Rows into layers (a quarter turn about the columns' line), then
    // columns into layers (a quarter turn about the rows' line).
    constexpr SpaceIsometry rowsUp{{0, 2, 1}, {}}, columnsUp{{2, 1, 0}, {}};
    for (int piece = 1; piece <= pieceCount; ++piece)
        for (const SpaceIsometry& turn : {rowsUp, columnsUp})
            for (int o = orientBase[piece] + 1; o <= orientBase[piece + 1]; ++o)
                add(piece, imageOf(turn, flatShape(o)));
    return t;
}

} // namespace detail

inline constexpr SpaceCatalogue spaceCatalogue = detail::buildSpaceCatalogue();

namespace detail {

// Every piece has every orientation the geometry generates in space once.
constexpr bool spaceCatalogueIsTheGeneratorsOrientations() {
    for (int p = 1; p <= pieceCount; ++p) {
        const auto all = orientationsOf(shapeOfDrawing(defaultPieces[p - 1].rows), true);
        const auto ps = static_cast<std::size_t>(p);
        if (static_cast<std::size_t>(spaceCatalogue.count[ps]) != all.size()) return false;
        for (int k = 1; k <= spaceCatalogue.count[ps]; ++k) {
            const auto o =
                static_cast<std::size_t>(spaceCatalogue.orientOf[ps][static_cast<std::size_t>(k)]);
            const SpaceShape key = normalised(spaceCatalogue.shape[o]);
            if (std::find(all.begin(), all.end(), Shape(key.begin(), key.end())) == all.end())
                return false;
        }
    }
    return true;
}
static_assert(spaceCatalogueIsTheGeneratorsOrientations());

} // namespace detail

// The orientation in space of piece p with number k within it (1..count[p]).
constexpr std::int16_t spaceOrient(int p, int k) {
    return spaceCatalogue.orientOf[static_cast<std::size_t>(p)][static_cast<std::size_t>(k)];
}

// The cells orientation orient (1..186) covers with its anchor on `anchor`,
// the anchor first; for 1..63 the catalogue's cells in the anchor's layer, in
// its order.
constexpr std::array<CellAt, pieceCells> cellsOf(int orient, const CellAt& anchor) {
    return cellsOf(spaceCatalogue.shape[static_cast<std::size_t>(orient)], anchor);
}

// Each orientation's cells in scan order, as steps from the first: what the
// matcher compares.
inline constexpr auto sortedShapes = [] {
    std::array<SpaceShape, spaceOrientTotal + 1> t{};
    for (std::size_t o = 1; o < t.size(); ++o)
        t[o] = normalised(spaceCatalogue.shape[o]);
    return t;
}();

// The orientation in space (1..186) whose cells are `cells`, in any order,
// of piece p, or of any piece when p is 0; 0 when there is none: which piece
// and orientation a set of cells is. On one layer it is one of the catalogue's.
template <class Cells> constexpr int orientOfCells(const Cells& cells, int p = 0) {
    if (cells.size() != static_cast<std::size_t>(pieceCells)) return 0;
    SpaceShape wanted{};
    std::size_t j = 0;
    for (const auto& cell : cells) {
        const Coords c = coordsOf(cell);
        wanted[j++] = {c[0], c[1], c[2]};
    }
    normalise(wanted);
    for (std::size_t o = 1; o < sortedShapes.size(); ++o) {
        if (p != 0 && spaceCatalogue.pieceOf[o] != p) continue;
        if (std::equal(sortedShapes[o].begin(), sortedShapes[o].end(), wanted.begin()))
            return static_cast<int>(o);
    }
    return 0;
}

// Whether an orientation in space lies flat in a layer.
constexpr bool liesFlat(int o) {
    return o >= 1 && o <= orientTotal;
}

} // namespace kavelo
