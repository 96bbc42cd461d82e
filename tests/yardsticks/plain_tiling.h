// SPDX-License-Identifier: GPL-3.0-or-later
// The window's plain search steps, written for a board of any shape: one
// orientation at a time at the first empty cell, each tried cell by cell on
// an array of cells with walls around the board. Slow and obviously right:
// the yardstick solveBoard is tested and measured against on boards other
// than the window's, where plainSearchNext is the yardstick.
#pragma once

#include <cstdint>
#include <functional>

#include "core/tiling.h"

namespace kavelo {

// Every tiling of query's board with its fixed pieces, in the search's order;
// found returning false stops. Looks only at board, fixed and limit. Returns
// the number of tilings found.
std::uint64_t plainTilings(const TilingQuery& query,
                           const std::function<bool(const Tiling&)>& found);

} // namespace kavelo
