// SPDX-License-Identifier: GPL-3.0-or-later
// Tilings of a board of any shape by the twelve pieces, found with the
// discipline of the window's search: the first empty cell in scan order
// (down each column, then on to the next), the 63 orientations tried in
// catalogue order at each.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "board_shape.h"
#include "catalog.h"

namespace kavelo {

// One piece on the board: its global orientation (1..63) and its anchor, the
// topmost cell of its leftmost column, as a 0-based column and row of the
// board shape.
struct Placed {
    std::int16_t piece = 0;
    std::int16_t orient = 0;
    std::int16_t col = 0;
    std::int16_t row = 0;
};

// The twelve pieces of one tiling in the order the search laid them: the
// fixed pieces first, then one per slot.
using Tiling = std::array<Placed, pieceCount>;

enum class TilingEnd : std::uint8_t { complete, stopped, interrupted };

struct TilingQuery {
    BoardShape board;
    std::vector<Placed> fixed; // checked beforehand to lie on the board, apart
    bool distinct = false;     // one tiling of each class under the board's symmetries
    std::uint64_t limit = 0;   // stop after emitting this many; 0 for all
    // Looked at every few thousand placements; once true the search stops.
    const std::atomic<bool>* interrupt = nullptr;
};

struct TilingResult {
    std::uint64_t count = 0; // tilings emitted
    TilingEnd end = TilingEnd::complete;
};

// Emits the tilings in the search's order (with `distinct`, the first of each
// class in that order). emit returning false stops the search (TilingEnd::stopped).
TilingResult solveBoard(const TilingQuery& query, const std::function<bool(const Tiling&)>& emit);

} // namespace kavelo
