// SPDX-License-Identifier: GPL-3.0-or-later
#include "search.h"

#include "fast_search.h"
#include "hooks.h"
#include "settings.h"

namespace kavelo {

namespace {

// The plain steps from point A: try the next orientation at targetCell, one
// by one in catalogue order, place the first that fits, and take the last
// piece off when none is left. With untilAnimationOff the loop hands the
// search back at A as soon as Animation is off, for the fast engine to go on.
SolveState searchSteps(bool untilAnimationOff) {
    for (;;) {
        // A. The state is whole here, the only place a break is taken.
        if (breakReq) {
            solveState = stBroken;
            return stBroken;
        }
        if (untilAnimationOff && !animeOn) return handOver;
        if (++curOrient < 64) {
            curPiece = pieceOfOrient[curOrient];
            if (pieceUsed[curPiece] || !fitsAt()) continue;
            putPiece();
            pieceUsed[curPiece] = 1;
            orientStack[depth] = curOrient;
            if (animeOn) callHook(hooks.animPut);
            callHook(hooks.processMessages);
            if (++depth <= pieceCount) {
                targetCell = findEmptyCell();
                cellStack[depth] = targetCell;
                curOrient = 0;
                continue;
            }
            ++answerCount;
            solveState = stFound;
            if (pauseOn) return stFound;
            callHook(hooks.showSolution);
            showAnswerCount(false);
        }
        // B. Take the last piece off and go on with the orientation after its own.
        if (--depth == fixedCount) {
            solveState = stComplete;
            return stComplete;
        }
        targetCell = cellStack[depth];
        curOrient = orientStack[depth];
        takePiece();
        if (animeOn) callHook(hooks.animTake);
        pieceUsed[pieceOfOrient[curOrient]] = 0;
    }
}

} // namespace

// Every orientation is tried only with its anchor on the first empty cell in
// scan order: the piece covering that cell must have it as its own first cell.
// So each tiling is reached exactly once, in increasing order of orientation
// numbers slot by slot, and the next call goes on exactly where a break left.
//
// Both engines start and stop at A, where the state is whole, so the search
// changes hands whenever Animation is switched during a hook.
SolveState searchNext() {
    breakReq = false;
    if (solveState == stComplete) return stComplete;
    for (;;) {
        const SolveState r = animeOn ? searchSteps(true) : fastSearch();
        if (r != handOver) return r;
    }
}

SolveState plainSearchNext() {
    breakReq = false;
    if (solveState == stComplete) return stComplete;
    return searchSteps(false);
}

void resetPuzzle() {
    solveState = stFresh;
    for (int i = 1; i <= pieceCount; ++i) {
        cellStack[i] = orientStack[i] = 0;
        pieceUsed[i] = 0;
    }
    clearBoard();
    std::int16_t slot = 1;
    for (std::int16_t p = 1; p <= pieceCount; ++p) {
        if (!pieces[p].placed) continue;
        pieceUsed[p] = 1;
        targetCell = pieces[p].cell;
        cellStack[slot] = targetCell;
        curOrient = globalOrient(p);
        orientStack[slot] = curOrient;
        curPiece = p;
        putPiece();
        ++slot;
    }
    answerCount = 0;
    showAnswerCount(false);
    targetCell = findEmptyCell();
    depth = slot;
    curOrient = 0;
    cellStack[depth] = targetCell; // with all twelve fixed this is the spare slot 13
    fixedCount = static_cast<std::int16_t>(depth - 1);
    callHook(hooks.setSolveEnabled, true);
    callHook(hooks.setResetEnabled, false);
}

Tiling tilingOfSearch() {
    Tiling t{};
    for (int slot = 1; slot <= pieceCount; ++slot) {
        const std::int16_t cell = cellStack[slot], orient = orientStack[slot];
        t[static_cast<std::size_t>(slot - 1)] =
            Placed{pieceOfOrient[orient], orient, static_cast<std::int16_t>(colOf(cell) - 1),
                   static_cast<std::int16_t>(rowOf(cell))};
    }
    return t;
}

} // namespace kavelo
