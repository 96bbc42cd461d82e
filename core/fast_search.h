// SPDX-License-Identifier: GPL-3.0-or-later
// The search's fast engine: the same placements as the plain steps, in the
// same order, found on a 60-bit picture of the board. Used by searchNext only.
#pragma once

#include "search.h"

namespace kavelo {

// What an engine returns when it stops at A only to let the other go on: no
// result yet.
constexpr SolveState handOver = stFresh;

// Goes on from A, as the globals of core/search describe it, while Animation
// is off. Returns the result code of searchNext, or handOver when a hook has
// switched Animation on.
SolveState fastSearch();

} // namespace kavelo
