// SPDX-License-Identifier: GPL-3.0-or-later
// A real X server for the tests that drive the real program: its screen, real
// input through the XTest extension, and the requests a window manager takes
// from a task bar or a title bar. Kept apart from the tests so that the X
// headers' macros never meet Qt's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kavelo::testing {

struct ScreenShot {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb; // 0xRRGGBB, row by row
    std::uint32_t at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height
                   ? rgb[static_cast<std::size_t>(y * width + x)]
                   : 0xFFFFFFFFu;
    }
};

struct WindowPlace {
    unsigned long id = 0; // 0: no such window is on the screen
    int x = 0, y = 0, width = 0, height = 0;
};

// Connects to $DISPLAY; false if there is no X server or it lacks XTest.
bool openScreen();
void closeScreen();
// The mapped top-level window with this title.
WindowPlace findWindow(const std::string& title);
// The whole screen as it is shown now.
ScreenShot grabScreen();
// Real pointer input through the X server (the XTest extension), in screen
// coordinates; buttons 1 left, 2 middle, 3 right.
void movePointer(int x, int y);
void pressButton(int button);
void releaseButton(int button);

// Whether a window manager has taken charge of the screen.
bool windowManagerRunning();
// The frame the window manager put around a window: left, right, top, bottom.
struct Frame {
    int left = 0, right = 0, top = 0, bottom = 0;
};
Frame frameOf(unsigned long window);
// What a task bar or a title bar asks of the window manager for a window:
// minimise it, activate it (which brings it back if it was minimised), close
// it as the close box does, maximise or restore it, resize and move it.
void minimise(unsigned long window);
void activate(unsigned long window);
void closeWindow(unsigned long window);
void toggleMaximized(unsigned long window);
void resizeWindow(unsigned long window, int width, int height);
void moveWindow(unsigned long window, int x, int y);
// Asks the window's program whether it is alive (_NET_WM_PING) and waits for
// its answer: the milliseconds it took, or -1 if none came within timeoutMs.
double pingWindow(unsigned long window, int timeoutMs);
// The title-bar buttons a window asks any window manager for, as it asks in
// the standard way (the Motif hints: the functions and decorations it
// allows); all of them if it asks nothing.
struct TitleBarAsked {
    bool minimise = true, maximise = true, close = true, menu = true;
};
TitleBarAsked titleBarAsked(unsigned long window);
// Whether the window is on the screen now; whether it has the keyboard.
bool isViewable(unsigned long window);
bool hasKeyboard(unsigned long window);
// A menu or other popup (a window the manager does not frame) is on the screen.
bool popupShown();
// Real input, as from the mouse and the keyboard. Keys are X key names
// ("Escape", "space", "Next" for PageDown, "Tab", "Control_L", "KP_3").
void click(int x, int y, int button = 1);
void pressKey(const char* name);
// One key pressed or released; false if the keyboard has no such key.
bool sendKey(const std::string& keysym, bool down);
// Whether Num Lock is on.
bool numLockOn();

} // namespace kavelo::testing
