/*
 * Drives the X server over two Xlib connections: one sends fake keys, window requests and messages
 * to the window manager, the other sends pings and hears their answers on the root window.
 * openDesktop must succeed before any other call except closeDesktop, since the rest use the
 * connections unchecked. Each request ends in XSync, so the server has processed it on return,
 * though the window manager may still have to act on it.
 */
#include "desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <chrono>
#include <poll.h>

namespace kavelo::testing {
namespace {

Display* display;
// A second connection that listens to the root window for the answers to pings.
Display* listener;
long pingStamp = 1;

// Xlib's default handler ends the process on a protocol error, which a request to a window that
// has just closed would raise.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

Atom atom(const char* name) {
    return XInternAtom(display, name, False);
}

// A request to the window manager about one of its clients, sent to the root window.
void askWindowManager(unsigned long window, const char* type, long l0, long l1 = 0, long l2 = 0,
                      long l3 = 0, long l4 = 0) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = window;
    ev.xclient.message_type = atom(type);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = l0;
    ev.xclient.data.l[1] = l1;
    ev.xclient.data.l[2] = l2;
    ev.xclient.data.l[3] = l3;
    ev.xclient.data.l[4] = l4;
    // The window manager holds the redirect selection on the root window, so this mask is what
    // gets the message to it.
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    XSync(display, False);
}

constexpr long fromPager = 2; // the request comes from a task bar, which the manager obeys

} // namespace

bool openDesktop() {
    display = XOpenDisplay(nullptr);
    listener = XOpenDisplay(nullptr);
    int event, error, major, minor;
    if (!display || !listener || !XTestQueryExtension(display, &event, &error, &major, &minor)) {
        // Either connection may be open at this point; closeDesktop skips the null one.
        closeDesktop();
        return false;
    }
    XSetErrorHandler(ignoreErrors);
    // The answer goes to the root window for whoever listens to its structure.
    XSelectInput(listener, DefaultRootWindow(listener), StructureNotifyMask);
    XSync(listener, False);
    return true;
}

void closeDesktop() {
    if (display) XCloseDisplay(display);
    if (listener) XCloseDisplay(listener);
    display = listener = nullptr;
}

bool sendKey(const std::string& keysym, bool down) {
    const KeySym sym = XStringToKeysym(keysym.c_str());
    // Keycode 0 means no key. The keysym's shift level is lost here: "C" and "c" press the same
    // key, so the caller holds Shift itself.
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
    if (!code) return false;
    XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
    XSync(display, False);
    return true;
}

bool numLockOn() {
    Window root, child;
    int rx, ry, wx, wy;
    unsigned int mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rx, &ry, &wx, &wy, &mask);
    return mask & Mod2Mask;
}

void iconifyWindow(unsigned long window) {
    XIconifyWindow(display, window, DefaultScreen(display));
    XSync(display, False);
}

void activateWindow(unsigned long window) {
    askWindowManager(window, "_NET_ACTIVE_WINDOW", fromPager, CurrentTime);
}

void closeWindow(unsigned long window) {
    // The time comes first here and the source second, the reverse of _NET_ACTIVE_WINDOW.
    askWindowManager(window, "_NET_CLOSE_WINDOW", CurrentTime, fromPager);
}

void toggleMaximized(unsigned long window) {
    constexpr long toggle = 2;
    // Both directions go in one message, so they change together.
    askWindowManager(window, "_NET_WM_STATE", toggle,
                     static_cast<long>(atom("_NET_WM_STATE_MAXIMIZED_VERT")),
                     static_cast<long>(atom("_NET_WM_STATE_MAXIMIZED_HORZ")), fromPager);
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
    // The first ping carries 2, the next 3: a late answer to a ping that timed out fails the
    // comparison below.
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
        // Xlib may already have queued events read from the socket, and poll would not wake for
        // those, so the queue is emptied before each wait.
        while (XPending(listener)) {
            XNextEvent(listener, &ev);
            if (ev.type == ClientMessage && ev.xclient.message_type == protocols &&
                static_cast<Atom>(ev.xclient.data.l[0]) == ping && ev.xclient.data.l[1] == stamp)
                return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
        const double left =
            timeoutMs - std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (left <= 0) return -1;
        pollfd fd{ConnectionNumber(listener), POLLIN, 0};
        // The cast drops the fraction: with 0.4 ms left, poll would get 0 and the loop would spin;
        // the added 1 makes it sleep.
        poll(&fd, 1, static_cast<int>(left) + 1);
    }
}

} // namespace kavelo::testing
