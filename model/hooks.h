// SPDX-License-Identifier: GPL-3.0-or-later
// The core's only way out to a window. The app fills these in at start-up;
// each one left empty does nothing, and the search gives the same results.
#pragma once

namespace kavelo {

struct Hooks {
    // Painting.
    void (*animPut)() = nullptr;         // draw the trial placement targetCell/curOrient, then wait
    void (*animTake)() = nullptr;        // erase the trial placement targetCell/curOrient
    void (*showSolution)() = nullptr;    // lay out the pieces as the search stacks hold them
    void (*redrawBoard)() = nullptr;     // clear the board's inside, keep the fixed pieces
    void (*eraseFreePieces)() = nullptr; // erase every piece not in use
    // The window's controls.
    void (*setAnswerText)(const char* text) = nullptr;
    void (*setSolveEnabled)(bool enabled) = nullptr;
    void (*setResetEnabled)(bool enabled) = nullptr;
    void (*setBusyCursor)(bool busy) = nullptr;
    // Serve pending window input once, then return. Called after every placement.
    void (*processMessages)() = nullptr;
    // Start playing a sound by name without waiting for it.
    void (*playSound)(const char* name) = nullptr;
};

extern Hooks hooks;

} // namespace kavelo

namespace kavelo {

// Calls a hook if the app has set it.
template <class Fn, class... Args> inline void callHook(Fn* fn, Args... args) {
    if (fn) fn(args...);
}

} // namespace kavelo
