// SPDX-License-Identifier: GPL-3.0-or-later
// A board made ready for the tiling engine: its cells numbered in scan order
// in a placement table, every placement on it, what the query's symmetries
// make of each, and the query's fixed pieces among them.
#pragma once

#include <array>
#include <cstdint>
#include <variant>
#include <vector>

#include "placement_table.h"
#include "tiling_types.h"

namespace kavelo {

// A placed piece lying wholly on the board, with the cells it covers.
struct Placement : Placed {
    CellSet cells;
    int anchor; // the anchor's number: the lowest of cells
};

// A board numbered in a placement table. When the bounding box of its cells
// has at most 64 cells, the box is numbered in scan order (layer by layer,
// each column by column), its cells off the board being walls, so that
// orientations shift (the table's fast fit test) and the neighbours of a
// cell are a shift away. Otherwise only the board's cells are numbered, in
// the same order. A board of one layer takes the catalogue's orientations,
// a solid every orientation in space.
struct Layout {
    BoardShape shape;
    bool boxed = false;      // numbered as a box
    int columnHeight = 0;    // boxed: the numbers from a cell to the one on its right
    int layerSize = 0;       // boxed solid: from a cell to the one behind it; 0 on one layer
    CellSet topRow = 0;      // boxed: the box's cells in its top row
    CellSet bottomRow = 0;   // and in its bottom row
    CellSet firstColumn = 0; // boxed solid: in the first column of a layer
    CellSet lastColumn = 0;  // and in its last column
    std::vector<int> bitAt;  // by the shape's indexOf: the cell's number, -1 off the board
    std::array<CellSet, 64> neighbours{}; // not boxed: each cell's on the board
    std::variant<PlacementTable, SpaceTable> table;
    std::vector<Placement> placements; // by anchor, then orientation
    std::array<int, 65> firstAt{};     // those anchored on b: [firstAt[b], firstAt[b + 1])
    std::vector<std::int16_t> idAt;    // [idIndex(anchor, orientation)]: the placement, or -1
    // [symmetry][placement]: the image placement under each of the query's
    // symmetries, identity first.
    std::vector<std::vector<int>> imageOf;

    // Where idAt keeps the placement of orientation o anchored on cell b: a
    // row of 64 a cell on a board of one layer, of 256 in a solid.
    template <class Orients> static constexpr std::size_t idIndex(int b, int o) {
        constexpr int shift = Orients::total < 64 ? 6 : 8;
        return static_cast<std::size_t>(b << shift | o);
    }
    std::size_t idIndex(int b, int o) const {
        return shape.isSolid() ? idIndex<SpaceOrients>(b, o) : idIndex<FlatOrients>(b, o);
    }
    int bitOf(int col, int row, int layer = 0) const {
        return shape.has(col, row, layer) ? bitAt[shape.indexOf(col, row, layer)] : -1;
    }
    // The placement of a placed piece, or -1 when it does not lie on the board.
    int find(const Placed& p) const;
    // The placement of piece on these cells of the board (in any order), or -1.
    int placementOn(int piece, const std::array<CellAt, pieceCells>& cells) const;
    const Placement& at(int id) const { return placements[static_cast<std::size_t>(id)]; }
    std::size_t symmetryCount() const { return imageOf.size(); }
    // The numbered cells not to fill, and every bit past the last number.
    CellSet walls() const {
        return std::visit([](const auto& t) { return t.walls; }, table);
    }
};

// The layout of a board of at most 64 cells; without symmetries yet.
Layout layoutOf(const BoardShape& shape);

// The image placement of every placement under each turn or reflection that
// maps the board onto itself, identity first; -1 where there is none.
std::vector<std::vector<int>> boardImages(const Layout& l);

// A query made ready to search: its layout with the query's symmetries, and
// its fixed pieces as placements, in piece order.
struct Problem {
    Layout layout;
    bool solvable = false;
    std::vector<int> fixedIds;
    CellSet fixedCells = 0;
    std::uint32_t fixedPieces = 0; // bit p for piece p
    int free = 0;                  // pieces left to place
};

Problem problemOf(const TilingQuery& q);

// The cells covered before the first free piece: the walls and the fixed pieces.
CellSet startCells(const Problem& p);
// The pieces not fixed, bit p for piece p.
std::uint32_t startPieces(const Problem& p);

// The placements of the pieces that are not fixed, in slot order.
using Slots = std::array<std::uint16_t, pieceCount>;

// A tiling's place in the search's order: the orientations of its slots,
// eight bits each, the first slot highest. The fixed pieces, the same in every
// tiling of a query, are left out.
struct Key {
    std::uint64_t high = 0; // slots 1..8
    std::uint64_t low = 0;  // slots 9..12
    friend auto operator<=>(const Key&, const Key&) = default;
};
static_assert(spaceOrientTotal < 256);

Key keyOf(const Layout& l, const Slots& s, int n);
// Puts n placements in slot order: by anchor.
void toSlotOrder(const Layout& l, Slots& s, int n);
// The image of n placements in slot order under the query's symmetry g, in slot order.
Slots imageSlots(const Layout& l, std::size_t g, const Slots& s, int n);
// Whether no image of the tiling comes before it in the search's order: it
// is the first of its class.
bool firstOfClass(const Layout& l, const Slots& s, int n);
// The tiling of the fixed pieces and the slots.
Tiling tilingOf(const Problem& p, const Slots& s);

} // namespace kavelo
