// SPDX-License-Identifier: GPL-3.0-or-later
// Moving pieces by hand: dragging a piece's outline across the surface,
// snapping it to the grid, deciding whether it is fixed on the board, turning
// it by a double-click or by the keyboard, and dragging the Solve button to another place.
//
// The gestures (dragging.h, solve_button.h, keyboard.h) turn the mouse and
// the keys into moves; the moves (fixing.h) change a piece's place or shape and decide by the
// fixing rule whether it is fixed. Everything here runs on the window's thread and only when no
// search runs (busy clear), except that a search may be started while a drag is in progress;
// cancelDrags() ends any drag before it starts.
#pragma once

#include "placement/dragging.h"
#include "placement/fixing.h"
#include "placement/keyboard.h"
#include "placement/keymap.h"
#include "placement/solve_button.h"
