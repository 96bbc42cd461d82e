// SPDX-License-Identifier: GPL-3.0-or-later
// What the tiling engine is asked and answers: pieces placed on a board, a
// tiling, the query and the result. Below the engine, so that the layout,
// the walk and the front ends share them without including the engine.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "board_shape.h"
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
constexpr std::array<CellAt, pieceCells> cellsOf(const Placed& p) {
    return cellsOf(p.orient, CellAt{p.col, p.row, p.layer});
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

} // namespace kavelo
