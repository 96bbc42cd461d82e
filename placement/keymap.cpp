// SPDX-License-Identifier: GPL-3.0-or-later
#include "placement/keymap.h"

#include "core/catalog.h"

namespace kavelo {

namespace {

constexpr Qt::KeyboardModifiers noMods{};
constexpr Qt::KeyboardModifiers anyMods{Qt::KeyboardModifierMask};
// Shift only chooses a letter's case; the keypad's own keys are the same keys.
constexpr Qt::KeyboardModifiers shiftOrKeypad{Qt::ShiftModifier | Qt::KeypadModifier |
                                              Qt::GroupSwitchModifier};

struct KeyBinding {
    KeyPlace place;
    int firstKey, lastKey;           // a range of key codes, mostly of one
    Qt::KeyboardModifiers held;      // all of these held...
    Qt::KeyboardModifiers mayBeHeld; // ...and besides them none but these
    KeyCommand command;
};

// Looked at from the top; the first binding that matches counts.
constexpr KeyBinding keyMap[] = {
    // Ctrl with C or with the keypad's 3 (Num Lock on) breaks, Shift and Alt
    // or not; the key goes on to whatever else it means.
    {KeyPlace::window, Qt::Key_C, Qt::Key_C, Qt::ControlModifier, anyMods, KeyCommand::breakSearch},
    {KeyPlace::window, Qt::Key_3, Qt::Key_3, Qt::ControlModifier | Qt::KeypadModifier, anyMods,
     KeyCommand::breakSearch},
    {KeyPlace::window, Qt::Key_F10, Qt::Key_F10, noMods, noMods, KeyCommand::openFirstMenu},
    {KeyPlace::window, Qt::Key_Tab, Qt::Key_Tab, noMods, Qt::ShiftModifier,
     KeyCommand::nextControl},
    {KeyPlace::window, Qt::Key_Backtab, Qt::Key_Backtab, noMods, Qt::ShiftModifier,
     KeyCommand::previousControl},
    {KeyPlace::window, Qt::Key_Return, Qt::Key_Enter, noMods, Qt::KeypadModifier,
     KeyCommand::pressSolve},

    {KeyPlace::picture, Qt::Key_A, Qt::Key_Z, noMods, shiftOrKeypad, KeyCommand::choosePiece},
    {KeyPlace::picture, Qt::Key_Left, Qt::Key_Down, noMods, shiftOrKeypad, KeyCommand::stepPiece},
    {KeyPlace::picture, Qt::Key_Space, Qt::Key_Space, noMods, shiftOrKeypad,
     KeyCommand::doubleClick},

    {KeyPlace::menu, Qt::Key_Escape, Qt::Key_Escape, noMods, anyMods, KeyCommand::closeMenu},
    {KeyPlace::menu, Qt::Key_Space, Qt::Key_Space, noMods, anyMods, KeyCommand::menuToTitle},

    // The box has no buttons, and Enter and Esc mean nothing in it; these
    // close it from the keyboard where the window manager binds no key to do so.
    {KeyPlace::about, Qt::Key_W, Qt::Key_W, Qt::ControlModifier, noMods, KeyCommand::closeWindow},
    {KeyPlace::about, Qt::Key_F4, Qt::Key_F4, Qt::AltModifier, noMods, KeyCommand::closeWindow},

    // Down and PageDown raise the wait, Up and PageUp lower it, as Right and
    // Left already do: the bar counts from its top and left.
    {KeyPlace::waitBar, Qt::Key_Down, Qt::Key_Down, noMods, anyMods, KeyCommand::barStepUp},
    {KeyPlace::waitBar, Qt::Key_Up, Qt::Key_Up, noMods, anyMods, KeyCommand::barStepDown},
    {KeyPlace::waitBar, Qt::Key_PageDown, Qt::Key_PageDown, noMods, anyMods, KeyCommand::barPageUp},
    {KeyPlace::waitBar, Qt::Key_PageUp, Qt::Key_PageUp, noMods, anyMods, KeyCommand::barPageDown},
};

} // namespace

KeyCommand keyCommand(KeyPlace place, int qtKey, Qt::KeyboardModifiers mods) {
    for (const KeyBinding& b : keyMap) {
        if (b.place != place || qtKey < b.firstKey || qtKey > b.lastKey) continue;
        if ((mods & b.held) != b.held || (mods & ~(b.held | b.mayBeHeld))) continue;
        // A letter is the picture's only when it names a piece.
        if (b.command == KeyCommand::choosePiece && !pieceOfKey(qtKey)) continue;
        return b.command;
    }
    return KeyCommand::none;
}

std::int16_t pieceOfKey(int qtKey) {
    if (qtKey < Qt::Key_A || qtKey > Qt::Key_Z) return 0;
    return pieceOfLetter(static_cast<char>('A' + (qtKey - Qt::Key_A)));
}

void arrowDirection(int qtKey, int& across, int& down) {
    across = qtKey == Qt::Key_Left ? -1 : qtKey == Qt::Key_Right ? 1 : 0;
    down = qtKey == Qt::Key_Up ? -1 : qtKey == Qt::Key_Down ? 1 : 0;
}

} // namespace kavelo
