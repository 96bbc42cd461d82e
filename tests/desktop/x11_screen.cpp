// SPDX-License-Identifier: GPL-3.0-or-later
#include "x11_screen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <chrono>
#include <initializer_list>
#include <poll.h>
#include <vector>

namespace kavelo::testing {
namespace {

// The connection that requests and input go out on. It is null until openScreen and again after
// closeScreen. The functions in between use it without checking, so openScreen must have returned
// true before any of them is called.
Display* display;
// A second connection that listens to the root window for the answers to pings.
Display* listener;
// Raised before each ping, so the first one carries 2. A late answer to a ping that already timed
// out has an older number and is not taken for the current one.
long pingStamp = 1;

// A window may go away while we look at it; that is no reason to stop.
int ignoreErrors(Display*, XErrorEvent*) {
    // Xlib's default handler ends the process on a protocol error. With this one the failed call
    // merely reports failure, and its caller has to look at the result.
    return 0;
}

Atom atom(const char* name) {
    return XInternAtom(display, name, False);
}

// A client message about a window, sent to it or to the window manager.
constexpr long toWindowManager = SubstructureRedirectMask | SubstructureNotifyMask;
// `to` is where the event is delivered and `about` the window it concerns. The message has room
// for five longs, so `data` may hold at most five; those not given stay zero.
void tell(Window to, Window about, long mask, const char* type, std::initializer_list<long> data) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = about;
    ev.xclient.message_type = atom(type);
    ev.xclient.format = 32;
    int i = 0;
    for (long d : data)
        ev.xclient.data.l[i++] = d;
    XSendEvent(display, to, False, mask, &ev);
    // Waits until the server has handled the event, not until its receiver has acted on it.
    XSync(display, False);
}

// A request to the window manager about one of its clients.
void askWindowManager(Window about, const char* type, std::initializer_list<long> data) {
    // Sent to the root window with the substructure masks, the message reaches the window manager,
    // which listens there, and not the program that owns the window.
    tell(DefaultRootWindow(display), about, toWindowManager, type, data);
}

constexpr long fromPager = 2; // the request comes from a task bar: the user's own choice

// Reads at most 1024 units of four bytes, so 4096 bytes of text. The type is left open because
// titles come as plain or as UTF-8 strings. A missing property, or one that is not made of bytes,
// gives an empty string.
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

// Depth first, starting with `w` itself. It has to go below the root's children because a window
// manager usually puts a client inside a frame window of its own. The window must be viewable, so
// one that is minimised or has an unmapped parent is passed over. 0 if there is none.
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

// The number of zero bits below the mask's lowest set bit: 0xFF0000 gives 16, 0x00FF00 gives 8,
// 0x0000FF gives 0. An empty mask gives 0 instead of looping forever.
int maskShift(unsigned long mask) {
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

} // namespace

// Both connections go to $DISPLAY. If either fails, or XTest is missing, whatever was opened is
// closed again, so a false result leaves nothing behind.
bool openScreen() {
    display = XOpenDisplay(nullptr);
    listener = XOpenDisplay(nullptr);
    int event, error, major, minor;
    if (!display || !listener || !XTestQueryExtension(display, &event, &error, &major, &minor)) {
        closeScreen();
        return false;
    }
    XSetErrorHandler(ignoreErrors);
    // The answer to a ping goes to the root window for whoever listens to its structure.
    XSelectInput(listener, DefaultRootWindow(listener), StructureNotifyMask);
    XSync(listener, False);
    return true;
}

// Takes connections that were never opened, and may be called twice, since both pointers end up
// null.
void closeScreen() {
    if (display) XCloseDisplay(display);
    if (listener) XCloseDisplay(listener);
    display = listener = nullptr;
}

// The position is that of the window's own top left corner on the screen; the attributes alone
// would give it relative to the frame. The id is filled in last, so a window that vanishes on the
// way is reported as not found.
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
    // The empty shot has no width or height, so at() answers 0xFFFFFFFF for every point, which no
    // real pixel equals.
    if (!img) return shot;
    shot.width = attr.width;
    shot.height = attr.height;
    shot.rgb.resize(static_cast<std::size_t>(shot.width * shot.height));
    const int rs = maskShift(img->red_mask), gs = maskShift(img->green_mask),
              bs = maskShift(img->blue_mask);
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const unsigned long p = XGetPixel(img, x, y);
            // Brings one colour down to the low bits, whatever order the server keeps them in. If
            // red is the mask 0xFF and blue 0xFF0000, the pixel 0x996633 gives red 0x33, green
            // 0x66 and blue 0x99, stored as 0x336699.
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

// Screen -1 means the one the pointer is on. The last argument is a delay in milliseconds, and
// CurrentTime is 0, so the event happens at once.
void movePointer(int x, int y) {
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XSync(display, False);
}

// The button stays down until releaseButton, so calls of movePointer in between make a drag.
void pressButton(int button) {
    XTestFakeButtonEvent(display, static_cast<unsigned>(button), True, CurrentTime);
    XSync(display, False);
}

void releaseButton(int button) {
    XTestFakeButtonEvent(display, static_cast<unsigned>(button), False, CurrentTime);
    XSync(display, False);
}

namespace {

// Xlib hands out 32-bit property values as an array of long, even where a long has 64 bits, hence
// the cast. At most 64 values are read; a missing property or another format gives an empty list.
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

TitleBarAsked titleBarAsked(unsigned long window) {
    // The Motif hints: flags, functions, decorations (what each is worth is Motif's).
    const std::vector<long> h = cardinals(static_cast<Window>(window), "_MOTIF_WM_HINTS");
    TitleBarAsked asked;
    if (h.size() < 3) return asked;
    const bool functions = h[0] & 1, decorations = h[0] & 2;
    // A field counts only if its flag is set; otherwise everything is allowed. For {3, 36, 26}
    // both fields count: 36 holds 32 (close) but neither 8 nor 16, and 26 holds 16 (menu) but
    // neither 32 nor 64, so only close and menu are asked for.
    const auto function = [&](long bit) { return !functions || (h[1] & 1) || (h[1] & bit); };
    const auto decoration = [&](long bit) { return !decorations || (h[2] & 1) || (h[2] & bit); };
    asked.minimise = function(8) && decoration(32);
    asked.maximise = function(16) && decoration(64);
    asked.close = function(32);
    asked.menu = decoration(16);
    return asked;
}

bool windowManagerRunning() {
    return !cardinals(DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK").empty();
}

Frame frameOf(unsigned long window) {
    const std::vector<long> e = cardinals(window, "_NET_FRAME_EXTENTS");
    // Without exactly four values the frame is all zeros, the same as for a window that has none.
    if (e.size() != 4) return {};
    return {int(e[0]), int(e[1]), int(e[2]), int(e[3])};
}

// Returns before the window manager has acted, as do the other requests below, so a caller has to
// wait for the effect, for instance with isViewable.
void minimise(unsigned long window) {
    askWindowManager(window, "WM_CHANGE_STATE", {IconicState});
}

void activate(unsigned long window) {
    askWindowManager(window, "_NET_ACTIVE_WINDOW", {fromPager, CurrentTime});
}

void closeWindow(unsigned long window) {
    // Here the time comes before the source, the other way round from _NET_ACTIVE_WINDOW.
    askWindowManager(window, "_NET_CLOSE_WINDOW", {CurrentTime, fromPager});
}

void toggleMaximized(unsigned long window) {
    constexpr long toggle = 2;
    // Both directions go in one message, so the manager changes them together.
    askWindowManager(window, "_NET_WM_STATE",
                     {toggle, static_cast<long>(atom("_NET_WM_STATE_MAXIMIZED_VERT")),
                      static_cast<long>(atom("_NET_WM_STATE_MAXIMIZED_HORZ")), fromPager});
}

void resizeWindow(unsigned long window, int width, int height) {
    XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(display, False);
}

void moveWindow(unsigned long window, int x, int y) {
    XMoveWindow(display, window, x, y);
    XSync(display, False);
}

double pingWindow(unsigned long window, int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    // Whatever the listener heard before this ping is of no interest.
    XEvent ev;
    while (XPending(listener))
        XNextEvent(listener, &ev);
    const long stamp = ++pingStamp;
    const Atom protocols = XInternAtom(listener, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(listener, "_NET_WM_PING", False);
    XEvent out{};
    out.xclient.type = ClientMessage;
    out.xclient.window = window;
    out.xclient.message_type = protocols;
    out.xclient.format = 32;
    out.xclient.data.l[0] = static_cast<long>(ping);
    out.xclient.data.l[1] = stamp;
    out.xclient.data.l[2] = static_cast<long>(window);
    const auto start = Clock::now();
    XSendEvent(listener, window, False, NoEventMask, &out);
    XFlush(listener);
    for (;;) {
        // Xlib's own queue must be empty before poll: an event it has already read from the socket
        // would not wake poll, and the answer would lie there until the timeout.
        while (XPending(listener)) {
            XNextEvent(listener, &ev);
            if (ev.type == ClientMessage && ev.xclient.message_type == protocols &&
                static_cast<Atom>(ev.xclient.data.l[0]) == ping && ev.xclient.data.l[1] == stamp)
                return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
        // Counted from the start, so other events that wake the loop do not lengthen the wait.
        const double left =
            timeoutMs - std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (left <= 0) return -1;
        pollfd fd{ConnectionNumber(listener), POLLIN, 0};
        // One more millisecond, because 0.4 ms left would be cut to 0 and the loop would spin
        // without sleeping.
        poll(&fd, 1, static_cast<int>(left) + 1);
    }
}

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

// Only the root's direct children are looked at, since the manager does not frame
// override-redirect windows. Tiny ones do not count: 11 by 11 pixels is the smallest that does.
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

// The name is turned into a key symbol and then into the key that carries it. It presses just that
// key, so a symbol that needs Shift needs Shift pressed by the caller.
bool sendKey(const std::string& keysym, bool down) {
    const KeySym sym = XStringToKeysym(keysym.c_str());
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
    if (!code) return false;
    XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
    XSync(display, False);
    return true;
}

void pressKey(const char* name) {
    sendKey(name, true);
    sendKey(name, false);
}

bool numLockOn() {
    Window root, child;
    int rx, ry, wx, wy;
    unsigned int mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rx, &ry, &wx, &wy, &mask);
    // Num Lock is read as the second modifier, where X keyboards usually have it.
    return mask & Mod2Mask;
}

} // namespace kavelo::testing
