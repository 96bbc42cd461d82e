// SPDX-License-Identifier: GPL-3.0-or-later
// Every key the program's windows answer, in one table: what a key pressed
// with which modifiers means in each place. The window, the picture, the
// menus of the bar and the About box look their keys up here and only carry
// the command out; nothing else in the program compares key codes.
#pragma once

#include <Qt>
#include <cstdint>

namespace kavelo {

// Where a key is pressed, in the order the window offers it: the window sees
// every key first (key preview), then the picture when it has the keyboard.
enum class KeyPlace {
    window,  // anywhere in the main window, before the focused control
    picture, // the drawing surface, while it has the keyboard
    menu,    // an open menu of the menu bar
    about,   // the About box
    waitBar, // the options dialog's track bar, besides the keys it has of its own
};

enum class KeyCommand {
    none,
    breakSearch,     // ask a running search to stop; the key goes on
    openFirstMenu,   // F10: the first menu of the bar, open
    nextControl,     // Tab: between the Solve button and the picture
    previousControl, // Shift+Tab
    pressSolve,      // Enter: the window's default button
    choosePiece,     // a piece's letter
    stepPiece,       // an arrow: the chosen piece one cell on
    doubleClick,     // Space: what a double-click on the chosen piece does
    closeMenu,       // Esc in a menu: closed, the keys back to the window
    menuToTitle,     // Space in a menu: closed, back to its title on the bar
    closeWindow,     // Ctrl+W or Alt+F4 in the About box
    barStepUp,       // Down: the wait one step longer (the bar counts from its top)
    barStepDown,     // Up
    barPageUp,       // PageDown: a page longer
    barPageDown,     // PageUp
};

// What a key means where it is pressed; KeyCommand::none for a key that is
// not bound there.
KeyCommand keyCommand(KeyPlace place, int qtKey, Qt::KeyboardModifiers mods);

// The piece a letter names (X W T Z N F U Y V L I P, either case), or 0.
std::int16_t pieceOfKey(int qtKey);

// The direction of an arrow key: one of -1, 0, 1 across and down.
void arrowDirection(int qtKey, int& across, int& down);

} // namespace kavelo
