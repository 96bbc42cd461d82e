// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver_state.h"

#include <charconv>

#include "hooks.h"

namespace kavelo {

// Defines the search state shared across the program, resets it together with the board, and
// passes the answer count as text to a hook.
std::int16_t depth;
std::int16_t cellStack[pieceCount + 2];
std::int16_t orientStack[pieceCount + 2];
std::uint8_t pieceUsed[pieceCount + 1];
std::int16_t fixedCount;
std::int16_t answerCount;
SolveState solveState;
bool breakReq;

void initSolver() {
    clearBoard();
    targetCell = 8;
    curOrient = 0;
    answerCount = 0;
    fixedCount = 0;
    depth = 1;
    // Runs through slot 13, one past the twelve pieces and the last element of both stacks.
    for (int i = 0; i <= pieceCount + 1; ++i)
        cellStack[i] = orientStack[i] = 0;
    for (auto& u : pieceUsed)
        u = 0;
    solveState = stFresh;
    breakReq = false;
}

void showAnswerCount(bool complete) {
    char text[32];
    // to_chars adds no terminator; 16 characters at most, 12 of suffix and the final null take 29
    // of the 32 bytes.
    auto [end, ec] = std::to_chars(text, text + 16, answerCount);
    (void)ec; // a 16-bit count always fits
    const char suffix[] = " : complete!";
    if (complete)
        for (const char* s = suffix; *s;)
            *end++ = *s++;
    *end = '\0';
    callHook(hooks.setAnswerText, static_cast<const char*>(text));
}

} // namespace kavelo
