// SPDX-License-Identifier: GPL-3.0-or-later
// The resumable depth-first search over the free cells of the board, and the
// reset that rebuilds its state from the pieces the user fixed.
#pragma once

#include <cstdint>

#include "core/tiling_types.h"
#include "solver_state.h"

namespace kavelo {

// Runs until the next solution (with Pause on), the end of the search, or a
// break request. Returns stFound, stComplete or stBroken.
// While Animation is off it runs the fast engine (model/fast_search), while it
// is on the plain steps; either way every hook sees, and every return leaves,
// the state the plain steps would.
SolveState searchNext();

// The same search by the plain steps alone, one orientation at a time, on the
// board and the stacks of model/solver_state. The yardstick the fast engine is measured and
// tested against.
SolveState plainSearchNext();

void resetPuzzle();

// The tiling the search stands on after a solution, as the tiling engine
// writes tilings: columns counted from 0.
Tiling tilingOfSearch();

} // namespace kavelo
