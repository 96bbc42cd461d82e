// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window_frame.h"

#include <QGuiApplication>
#include <QWidget>

#if defined(KAVELO_HAVE_XCB) && QT_CONFIG(xcb)
#define KAVELO_ASK_XCB
#include <QtGui/qguiapplication_platform.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>
#include <xcb/xcb.h>
#endif

namespace kavelo {

#ifdef KAVELO_ASK_XCB
namespace {

template <class Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;
template <class Reply> Owned<Reply> own(Reply* r) {
    return Owned<Reply>(r, &std::free);
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const auto reply = own(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The 32-bit values of a window's property, or nothing if it is not there.
std::vector<std::uint32_t> property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t name,
                                    xcb_atom_t type) {
    const auto reply =
        own(xcb_get_property_reply(c, xcb_get_property(c, 0, w, name, type, 0, 4096), nullptr));
    if (!reply || reply->format != 32) return {};
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<std::uint32_t>(data, data + xcb_get_property_value_length(reply.get()) / 4);
}

} // namespace

// The window manager is asked for the frame it would give this window
// (_NET_REQUEST_FRAME_EXTENTS) and writes it into the window's
// _NET_FRAME_EXTENTS before the window is mapped. One that does not offer
// this, or no window manager at all, leaves the question unanswered.
std::optional<QMargins> frameBeforeShowing(QWidget* w) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || !w->isWindow()) return {};
    const auto window = static_cast<xcb_window_t>(w->winId());
    const auto tree = own(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    if (!tree) return {};
    const xcb_window_t root = tree->root;

    const xcb_atom_t request = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS");
    bool offered = false;
    for (std::uint32_t a : property(c, root, atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM))
        offered = offered || a == request;
    if (!offered) return {};

    xcb_client_message_event_t ask{};
    ask.response_type = XCB_CLIENT_MESSAGE;
    ask.format = 32;
    ask.window = window;
    ask.type = request;
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ask));
    xcb_flush(c);
    // The answer comes at once; a window manager that takes longer than a
    // moment is not waited for.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    do {
        const std::vector<std::uint32_t> e = property(c, window, extents, XCB_ATOM_CARDINAL);
        if (e.size() == 4) // left, right, top, bottom
            return QMargins(int(e[0]), int(e[2]), int(e[1]), int(e[3]));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < giveUp);
    return {};
}

void askForTitleBar(QWidget* w, bool closeBox) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || !w->isWindow()) return;
    // Flags (functions, decorations), functions (move; close), decorations
    // (border, title), and the two fields Motif adds that say nothing here.
    enum : std::uint32_t { functionsGiven = 1, decorationsGiven = 2 };
    enum : std::uint32_t { move = 4, close = 32 };
    enum : std::uint32_t { border = 2, title = 8 };
    const std::uint32_t hints[5] = {functionsGiven | decorationsGiven,
                                    move | (closeBox ? close : 0u), border | title, 0, 0};
    const xcb_atom_t motif = atom(c, "_MOTIF_WM_HINTS");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(w->winId()), motif,
                        motif, 32, 5, hints);
    xcb_flush(c);
}

#else

std::optional<QMargins> frameBeforeShowing(QWidget*) {
    return {};
}

void askForTitleBar(QWidget*, bool) {}

#endif

} // namespace kavelo
