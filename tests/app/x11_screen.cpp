/*
 * Looks at a real X server's screen and drives it as a user would, over one connection that
 * openScreen makes and closeScreen ends. Windows are looked up by title in the server's window
 * tree, and the id found is what the later calls take. Pointer and key input goes through XTest,
 * while requests to close, minimise or activate go out as client messages. The functions that act
 * do not wait for the program or window manager to respond, so a caller has to look again for the
 * result.
 */
#include "x11_screen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <vector>

namespace kavelo::testing {
namespace {

// Null until openScreen succeeds and again after closeScreen; the functions between the two use it
// without a check.
Display* display;

// A window may go away while we look at it; that is no reason to stop.
int ignoreErrors(Display*, XErrorEvent*) {
    // Xlib ignores this value, but its default handler would end the process. With this one the
    // failed call just reports failure to its caller.
    return 0;
}

// A client message about a window, sent to it or to the window manager.
constexpr long toWindowManager = SubstructureRedirectMask | SubstructureNotifyMask;
// With an empty mask the event goes to the client that created `to`; with toWindowManager it goes
// to whoever selected those events on the root. XFlush sends it off without waiting for an answer.
void tell(Window to, Window about, long mask, const char* type, long value) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = about;
    ev.xclient.message_type = XInternAtom(display, type, False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = value;
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, to, False, mask, &ev);
    XFlush(display);
}

// A missing property, a window that is gone and a property not made of bytes all give "". The
// length 1024 counts 32-bit units, so at most 4096 bytes are read.
std::string textProperty(Window w, const char* name) {
    const Atom prop = XInternAtom(display, name, False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(display, w, prop, 0, 1024, False, AnyPropertyType, &type, &format,
                           &count, &after, &data) == Success &&
        data && format == 8)
        text.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    return text;
}

// Goes depth first, because a window manager may put a window inside its frame, below the root's
// own children. IsViewable also needs every ancestor mapped, so a minimised window is not found.
// Returns 0 if nothing matches.
Window search(Window w, const std::string& title) {
    XWindowAttributes attr;
    if (XGetWindowAttributes(display, w, &attr) && attr.map_state == IsViewable &&
        (textProperty(w, "_NET_WM_NAME") == title || textProperty(w, "WM_NAME") == title))
        return w;
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    if (XQueryTree(display, w, &root, &parent, &children, &n))
        for (unsigned int i = 0; i < n && !found; ++i)
            found = search(children[i], title);
    if (children) XFree(children);
    return found;
}

// The number of zero bits below the mask: 0xFF00 gives 8. The test for a zero mask keeps the loop
// from running forever.
int maskShift(unsigned long mask) {
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

} // namespace

bool openScreen() {
    display = XOpenDisplay(nullptr);
    if (display) XSetErrorHandler(ignoreErrors);
    return display != nullptr;
}

void closeScreen() {
    if (display) XCloseDisplay(display);
    display = nullptr;
}

// The attributes give a position relative to the parent, which may be a frame, so the window's own
// corner is translated to root coordinates. The id is set last: if the window vanishes midway, it
// stays 0.
WindowPlace findWindow(const std::string& title) {
    WindowPlace place;
    const Window root = DefaultRootWindow(display);
    const Window w = search(root, title);
    XWindowAttributes attr;
    Window child;
    if (!w || !XGetWindowAttributes(display, w, &attr) ||
        !XTranslateCoordinates(display, w, root, 0, 0, &place.x, &place.y, &child))
        return place;
    place.id = w;
    place.width = attr.width;
    place.height = attr.height;
    return place;
}

ScreenShot grabScreen() {
    ScreenShot shot;
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attr;
    XGetWindowAttributes(display, root, &attr);
    XImage* img = XGetImage(display, root, 0, 0, static_cast<unsigned>(attr.width),
                            static_cast<unsigned>(attr.height), AllPlanes, ZPixmap);
    // The shot stays 0 x 0, and at() then answers 0xFFFFFFFF everywhere.
    if (!img) return shot;
    shot.width = attr.width;
    shot.height = attr.height;
    shot.rgb.resize(static_cast<std::size_t>(shot.width * shot.height));
    // The server chooses the channel order, so it is read from the masks. With red at 0xFF and
    // blue at 0xFF0000, pixel 0x563412 is stored as 0x123456.
    const int rs = maskShift(img->red_mask), gs = maskShift(img->green_mask),
              bs = maskShift(img->blue_mask);
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const unsigned long p = XGetPixel(img, x, y);
            const auto channel = [&](unsigned long mask, int shift) {
                return static_cast<std::uint32_t>((p & mask) >> shift);
            };
            const std::uint32_t r = channel(img->red_mask, rs), g = channel(img->green_mask, gs),
                                b = channel(img->blue_mask, bs);
            shot.rgb[static_cast<std::size_t>(y * shot.width + x)] = (r << 16) | (g << 8) | b;
        }
    XDestroyImage(img);
    return shot;
}

// Screen -1 means the one the pointer is on. XSync returns once the server has handled the motion,
// not once a program has reacted to it.
void movePointer(int x, int y) {
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XSync(display, False);
}

// The button stays down until releaseButton, so moves in between make a drag.
void pressButton(int button) {
    XTestFakeButtonEvent(display, static_cast<unsigned>(button), True, CurrentTime);
    XSync(display, False);
}

void releaseButton(int button) {
    XTestFakeButtonEvent(display, static_cast<unsigned>(button), False, CurrentTime);
    XSync(display, False);
}

void sendCloseRequest(unsigned long window) {
    tell(window, window, NoEventMask, "WM_PROTOCOLS",
         static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False)));
}

namespace {

// Xlib hands over format 32 items as C longs, even where a long has 64 bits, hence the cast to
// long. Any property type is accepted, so window ids can be read too.
std::vector<long> cardinals(Window w, const char* name) {
    const Atom prop = XInternAtom(display, name, False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(display, w, prop, 0, 64, False, AnyPropertyType, &type, &format, &count,
                           &after, &data) == Success &&
        data && format == 32)
        values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
    if (data) XFree(data);
    return values;
}

} // namespace

bool windowManagerRunning() {
    return !cardinals(DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK").empty();
}

// A window without the property gets all zeros, the same as one whose frame has no width.
Frame frameOf(unsigned long window) {
    const std::vector<long> e = cardinals(window, "_NET_FRAME_EXTENTS");
    if (e.size() != 4) return {};
    return {int(e[0]), int(e[1]), int(e[2]), int(e[3])};
}

void minimise(unsigned long window) {
    tell(DefaultRootWindow(display), window, toWindowManager, "WM_CHANGE_STATE", IconicState);
}

void activate(unsigned long window) {
    // From a pager or task bar: the user's own choice.
    tell(DefaultRootWindow(display), window, toWindowManager, "_NET_ACTIVE_WINDOW", 2);
}

// Only an exact match counts: focus on a child of the window gives false.
bool hasKeyboard(unsigned long window) {
    Window focus;
    int revert;
    XGetInputFocus(display, &focus, &revert);
    return focus == window;
}

bool isViewable(unsigned long window) {
    XWindowAttributes attr;
    return XGetWindowAttributes(display, window, &attr) && attr.map_state == IsViewable;
}

// Only the root's direct children are looked at. Both sides must exceed 10 pixels, so an 11 x 11
// window counts and a 200 x 10 one does not.
bool popupShown() {
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    bool shown = false;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &n))
        for (unsigned int i = 0; i < n && !shown; ++i) {
            XWindowAttributes attr;
            shown = XGetWindowAttributes(display, children[i], &attr) && attr.override_redirect &&
                    attr.map_state == IsViewable && attr.width > 10 && attr.height > 10;
        }
    if (children) XFree(children);
    return shown;
}

void click(int x, int y, int button) {
    movePointer(x, y);
    pressButton(button);
    releaseButton(button);
}

// The key goes to whatever has the keyboard. No modifier is pressed, so "A" presses the same key
// as "a", without Shift.
void pressKey(const char* name) {
    const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(name));
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
}

} // namespace kavelo::testing
