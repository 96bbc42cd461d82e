// SPDX-License-Identifier: GPL-3.0-or-later
// The search's fast engine: the same placements as the plain steps, in the
// same order, found on a 60-bit picture of the board. Used by searchNext only.
#pragma once

#include "solver_state.h"

namespace kavelo {

// Goes on from A, as the globals of model/solver_state describe it, while Animation
// is off. Returns the result code of searchNext, or handOver when a hook has
// switched Animation on.
SolveState fastSearch();

} // namespace kavelo
