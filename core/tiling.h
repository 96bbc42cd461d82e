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

#include <functional>

#include "tiling_types.h"

namespace kavelo {

// Emits the tilings in the search's order (with `distinct`, the first of each
// class in that order), on the calling thread. emit returning false stops the
// search (TilingEnd::stopped). An empty emit only counts them, the fastest
// way there is.
TilingResult solveBoard(const TilingQuery& query, const std::function<bool(const Tiling&)>& emit);

} // namespace kavelo
