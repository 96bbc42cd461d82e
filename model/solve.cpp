// SPDX-License-Identifier: GPL-3.0-or-later
#include "solve.h"

#include "hooks.h"
#include "search.h"
#include "settings.h"

namespace kavelo {

// Runs the window's commands: Solve starts or resumes the search and reports its result, which
// break and quit can cut short.
bool busy;

SolveState solveCommand() {
    // After stFound or stBroken the stacks are kept, so the search resumes where it stopped.
    if (solveState == stFresh) {
        if (animeOn) callHook(hooks.redrawBoard); // the animation starts on a clean board
        resetPuzzle();
    }
    callHook(hooks.setSolveEnabled, false);
    callHook(hooks.eraseFreePieces);
    busy = true;
    callHook(hooks.setBusyCursor, true);

    const SolveState r = searchNext();
    switch (r) {
    case stFound:
        callHook(hooks.showSolution);
        showAnswerCount(false);
        break;
    case stComplete:
        showAnswerCount(true);
        callHook(hooks.setResetEnabled, true);
        break;
    case stBroken:
        if (soundOn) callHook(hooks.playSound, "restart.wav");
        callHook(hooks.redrawBoard);
        callHook(hooks.showSolution);
        break;
    case stFresh: // searchNext never stops without a result
        break;
    }

    busy = false;
    callHook(hooks.setBusyCursor, false);
    // After stComplete Solve stays disabled; resetPuzzle enables it again.
    if (r != stComplete) callHook(hooks.setSolveEnabled, true);
    return r;
}

void breakCommand() {
    // searchNext clears this on entry, so only a request raised during the search counts.
    breakReq = true;
}

void resetCommand() {
    resetPuzzle();
}

void quitCommand() {
    soundOn = true;
    breakReq = true;
}

} // namespace kavelo
