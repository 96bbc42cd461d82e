/*
 * Handles the commands to solve, break, reset and quit. Each solve asks the search for one
 * outcome, with hooks before and after it to switch the interface to busy and back. Break and quit
 * just set flags and return at once.
 */
#include "solve.h"

#include "hooks.h"
#include "search.h"
#include "settings.h"

namespace kavelo {

bool busy;

std::uint8_t solveCommand() {
    // Only a fresh state is reset here; any other is left as it is for searchNext to go on from.
    if (solveState == stFresh) {
        if (animeOn) callHook(hooks.redrawBoard); // the animation starts on a clean board
        resetPuzzle();
    }
    callHook(hooks.setSolveEnabled, false);
    callHook(hooks.eraseFreePieces);
    busy = true;
    callHook(hooks.setBusyCursor, true);

    const std::uint8_t r = searchNext();
    switch (r) {
    case foundSolution:
        callHook(hooks.showSolution);
        showAnswerCount(false);
        break;
    case searchComplete:
        showAnswerCount(true);
        callHook(hooks.setResetEnabled, true);
        break;
    case searchBroken:
        if (soundOn) callHook(hooks.playSound, "restart.wav");
        callHook(hooks.redrawBoard);
        callHook(hooks.showSolution);
        break;
    }

    busy = false;
    callHook(hooks.setBusyCursor, false);
    // After searchComplete Solve stays disabled, and Reset has been enabled above.
    if (r != searchComplete) callHook(hooks.setSolveEnabled, true);
    return r;
}

void breakCommand() {
    breakReq = true;
}

bool breakKeyDown(std::uint16_t virtualKey, bool ctrlHeld) {
    // Bits above the low byte are ignored in the comparison.
    const std::uint16_t low = virtualKey & 0xFF;
    if (!ctrlHeld || (low != vkC && low != vkNumpad3)) return false;
    breakReq = true;
    return true;
}

void resetCommand() {
    resetPuzzle();
}

void quitCommand() {
    soundOn = true;
    breakReq = true;
}

} // namespace kavelo
