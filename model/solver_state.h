// SPDX-License-Identifier: GPL-3.0-or-later
// The window's search state: the slots of the two stacks, the pieces in use,
// the counts and where the search stands. Both engines of model/search work
// on it, and the window reads it to draw a solution.
#pragma once

#include <cstdint>

#include "board.h"

namespace kavelo {

// Where the search stands. stFound, stComplete and stBroken are also what
// searchNext returns: the state it leaves behind.
enum SolveState : std::uint8_t { stFresh = 0, stFound = 1, stComplete = 2, stBroken = 3 };

// What an engine returns when it stops at A only to let the other go on: no
// result yet.
constexpr SolveState handOver = stFresh;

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

// Shows answerCount on the answer label, followed by " : complete!" if asked.
void showAnswerCount(bool complete);

} // namespace kavelo
