// A look at a real X server's screen, kept apart from the test so that the
// X headers' macros never meet Qt's.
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

// Connects to $DISPLAY; false if there is no X server.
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

// What a window manager sends when the close box is clicked.
void sendCloseRequest(unsigned long window);

// Whether a window manager has taken charge of the screen.
bool windowManagerRunning();
// The frame the window manager put around a window: left, right, top, bottom.
struct Frame {
    int left = 0, right = 0, top = 0, bottom = 0;
};
Frame frameOf(unsigned long window);
// Asks the window manager to minimise a window, as its minimise button does.
void minimise(unsigned long window);
// Activates a window as a task bar does; the window manager brings it back
// if it was minimised.
void activate(unsigned long window);
// Whether the window is on the screen now; whether it has the keyboard.
bool isViewable(unsigned long window);
bool hasKeyboard(unsigned long window);
// A menu or other popup (a window the manager does not frame) is on the screen.
bool popupShown();
// Real input, as from the mouse and the keyboard. Keys are X key names
// ("Escape", "space", "Next" for PageDown, "Tab").
void click(int x, int y, int button = 1);
void pressKey(const char* name);

} // namespace kavelo::testing
