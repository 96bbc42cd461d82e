// SPDX-License-Identifier: GPL-3.0-or-later
// The Solve command and the small commands that steer it (Break, which the
// window's break keys also ask for, reset, Quit). The window's handlers only
// forward here; everything they show goes out through the hooks.
#pragma once

#include <cstdint>

#include "search.h"

namespace kavelo {

// Set for exactly as long as a Solve command runs. While it is set the mouse
// handlers of the drawing surface ignore input.
extern bool busy;

// Starts or continues the search and shows its outcome. Returns the search's
// result code (stFound, stComplete or stBroken).
SolveState solveCommand();

// "Break": ask a running search to stop at its next step.
void breakCommand();

// "reset": throw the search state away; the picture stays until the next Solve.
void resetCommand();

// "Quit": switch sound on and ask a running search to stop. The window closes itself.
void quitCommand();

} // namespace kavelo
