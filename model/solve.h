// SPDX-License-Identifier: GPL-3.0-or-later
// The Solve command and the small commands that steer it (Break, Ctrl+C,
// reset, Quit). The window's handlers only forward here; everything they show
// goes out through the hooks.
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

// A key pressed in the main window, as a virtual-key code: Ctrl with the key
// C (0x43) or keypad 3 (0x63) asks the search to stop. Returns whether it did.
bool breakKeyDown(std::uint16_t virtualKey, bool ctrlHeld);
constexpr std::uint16_t vkC = 0x43;
constexpr std::uint16_t vkNumpad3 = 0x63;

// "reset": throw the search state away; the picture stays until the next Solve.
void resetCommand();

// "Quit": switch sound on and ask a running search to stop. The window closes itself.
void quitCommand();

} // namespace kavelo
