// SPDX-License-Identifier: GPL-3.0-or-later
// The resumable depth-first search over the free cells of the board, and the
// reset that rebuilds its state from the pieces the user fixed.
#pragma once

#include <cstdint>

#include "catalog.h"

namespace kavelo {

// Where the search stands. stFound, stComplete and stBroken are also what
// searchNext returns: the state it leaves behind.
enum SolveState : std::uint8_t { stFresh = 0, stFound = 1, stComplete = 2, stBroken = 3 };

extern std::int16_t depth; // next free slot, 1-based
extern std::int16_t
    cellStack[pieceCount + 2]; // [1..13]; slot 13 only ever holds a cell nobody reads
extern std::int16_t orientStack[pieceCount + 2]; // [1..13]
extern std::uint8_t pieceUsed[pieceCount + 1];   // [1..12], 1 while the piece is on the board
extern std::int16_t fixedCount;
extern std::int16_t answerCount;
extern SolveState solveState;
extern bool breakReq;

// The solver's state when the window is created: empty board, nothing searched.
void initSolver();

// Runs until the next solution (with Pause on), the end of the search, or a
// break request. Returns stFound, stComplete or stBroken.
// While Animation is off it runs the fast engine (core/fast_search), while it
// is on the plain steps; either way every hook sees, and every return leaves,
// the state the plain steps would.
SolveState searchNext();

// The same search by the plain steps alone, one orientation at a time, on the
// board and the stacks above. The yardstick the fast engine is measured and
// tested against.
SolveState plainSearchNext();

void resetPuzzle();

// Shows answerCount on the answer label, followed by " : complete!" if asked.
void showAnswerCount(bool complete);

} // namespace kavelo
