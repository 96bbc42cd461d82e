// What the monkey does to the X server besides the pointer (tests/app's
// x11_screen has the pointer and the screen): keys through the XTest
// extension, and the requests a window manager takes from a task bar or a
// title bar: minimise, restore, maximise, resize, move and close. Kept apart
// from the test so that the X headers' macros never meet Qt's.
#pragma once

#include <string>

namespace kavelo::testing {

// Connects to $DISPLAY; false if there is no X server or no XTest.
bool openDesktop();
void closeDesktop();

// A key by its keysym name ("Return", "c", "Control_L", "KP_3"), pressed or released.
// False if the keyboard has no such key.
bool sendKey(const std::string& keysym, bool down);
// Whether Num Lock is on.
bool numLockOn();

// The window manager's requests, for a client window.
void iconifyWindow(unsigned long window);
void activateWindow(unsigned long window); // also restores a minimised window
void closeWindow(unsigned long window);    // as the close box does
void toggleMaximized(unsigned long window);
void resizeWindow(unsigned long window, int width, int height);
void moveWindow(unsigned long window, int x, int y);

// Asks the window's program whether it is alive (_NET_WM_PING) and waits for
// its answer: the milliseconds it took, or -1 if none came within timeoutMs.
double pingWindow(unsigned long window, int timeoutMs);

} // namespace kavelo::testing
