// SPDX-License-Identifier: GPL-3.0-or-later
// Tilings of a board of any shape by the twelve pieces, found with the
// discipline of the window's search: the first empty cell in scan order
// (down each column, then on to the next; in a solid, layer after layer), the
// 63 orientations tried in catalogue order at each (in a solid the 186 in
// space, core/space_pieces, the catalogue's first).
//
// The search's order of tilings is the order of their sequences of
// orientation numbers read slot by slot, compared number by number (at each
// slot the cell is the first empty one, so a tiling's sequence decides its
// cells). On a board with symmetries the engine may find the tilings another
// way and sort them into that order; what it emits is the same.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "board_shape.h"
#include "catalog.h"
#include "space_pieces.h"

namespace kavelo {

// One piece on the board: its global orientation (1..63 on a board of one
// layer; in a solid, 1..186, its orientation in space, core/space_pieces) and
// its anchor, its first cell in scan order (the topmost cell of its leftmost
// column, in its first layer), as a 0-based column, row and layer of the board
// shape.
struct Placed {
    std::int16_t piece = 0;
    std::int16_t orient = 0;
    std::int16_t col = 0;
    std::int16_t row = 0;
    std::int16_t layer = 0;
    friend bool operator==(const Placed&, const Placed&) = default;
};

// The twelve pieces of one tiling in the order the search laid them: the
// fixed pieces first, in piece order (X W T Z N F U Y V L I P, as the
// window's reset lays them), then one per slot, each on the first cell in
// scan order that the pieces before it leave empty.
using Tiling = std::array<Placed, pieceCount>;

// The five cells a placed piece covers, the anchor first.
constexpr std::array<CellAt, 5> cellsOf(const Placed& p) {
    return cellsOf(p.orient, p.col, p.row, p.layer);
}

enum class TilingEnd : std::uint8_t {
    complete,   // every tiling was emitted (or counted), or `limit` was reached
    stopped,    // emit returned false
    interrupted // `interrupt` became true
};

// How solveBoard finds the tilings; it emits the same ones in the same order
// whichever it takes. Only tests and the benchmark pick one.
enum class TilingEngine : std::uint8_t {
    automatic,   // the fastest for the query
    searchOrder, // the search itself, in its order, on the calling thread
    symmetric,   // the parts of the search on `threads` threads, the X piece
                 // kept to one position of each orbit under the query's
                 // symmetries where it has some and X is not fixed; the
                 // images made, and all sorted into the search's order
};

struct TilingQuery {
    BoardShape board;
    // Pieces fixed beforehand, checked to lie on the board and apart, each
    // piece at most once; in any order. A board that is not 60 cells, or
    // fixed pieces that do not fit, have no tilings.
    std::vector<Placed> fixed;
    // One tiling of each class under the query's symmetries (those of the
    // board that map every fixed piece onto itself): the first of its class
    // in the search's order.
    bool distinct = false;
    std::uint64_t limit = 0; // stop after emitting this many; 0 for all
    // Looked at every few thousand placements, by every thread; once true the
    // search stops (TilingEnd::interrupted). A flag a signal handler may set.
    const std::atomic<bool>* interrupt = nullptr;
    // Called now and then (every few thousand placements of the calling
    // thread) with the number of tilings found so far; may be empty. In the
    // symmetric engine they are found out of order, so this is a count of
    // tilings found, not of tilings emitted.
    std::function<void(std::uint64_t found)> progress;
    TilingEngine engine = TilingEngine::automatic;
    int threads = 0; // threads to search with; 0 for one per processor
};

struct TilingResult {
    // Tilings emitted; with an empty emit, tilings counted (when interrupted,
    // those found so far, which need not be the first in the search's order).
    std::uint64_t count = 0;
    TilingEnd end = TilingEnd::complete;
};

// The tiling the window's search (core/search) stands on after a solution.
Tiling tilingOfSearch();

// Emits the tilings in the search's order (with `distinct`, the first of each
// class in that order), on the calling thread. emit returning false stops the
// search (TilingEnd::stopped). An empty emit only counts them, the fastest
// way there is.
TilingResult solveBoard(const TilingQuery& query, const std::function<bool(const Tiling&)>& emit);

} // namespace kavelo
