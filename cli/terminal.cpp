// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/terminal.h"

#include <cstdio>
#include <ostream>

#include "cli/cli.h"

#include <signal.h>

namespace kavelo::cli {

std::atomic<bool> interrupted{false};
std::atomic<bool> interruptedTwice{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the SIGINT handler stores to it");

Progress progress;

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Takes no lock on the shared progress, so it belongs before a ProgressThread starts or after its
// destructor has joined. The return moves to the line's start and the escape erases to its end.
void clearProgress() {
    if (progress.shown) *progress.err << "\r\033[K" << std::flush;
    progress.shown = false;
}

ProgressThread::ProgressThread(std::atomic<std::uint64_t> const& found) : count(found) {
    thread = std::thread([this] { show(); });
}

ProgressThread::~ProgressThread() {
    {
        // Setting done under the mutex means show() cannot test it, find it false and then miss
        // the notify before it sleeps.
        const std::lock_guard lock(mutex);
        done = true;
    }
    wake.notify_one();
    thread.join();
}

void ProgressThread::show() {
    std::unique_lock lock(mutex);
    auto wait = std::chrono::milliseconds(50);
    // A timeout returns false and draws the line; done returns true and ends the loop at once,
    // without waiting out the interval. The mutex is held while drawing, so the destructor waits
    // for a line half written.
    while (!wake.wait_for(lock, wait, [this] { return done; })) {
        char line[64];
        std::snprintf(line, sizeof line, "\r%llu solutions so far, %.1f s",
                      static_cast<unsigned long long>(count.load(std::memory_order_relaxed)),
                      secondsSince(progress.start));
        *progress.err << line << std::flush;
        progress.shown = true;
        wait = std::chrono::milliseconds(200);
    }
}

namespace {

void onInterrupt(int) {
    // exchange returns the earlier value: the first Ctrl+C finds false and sets only interrupted,
    // the next finds true and sets interruptedTwice as well.
    if (interrupted.exchange(true)) interruptedTwice.store(true);
}

} // namespace

void catchInterrupt() {
    // Started with SIGINT ignored (in the background, by a shell without job
    // control, or under nohup), the program leaves Ctrl+C to the others.
    struct sigaction before {};
    // With no new action given, this call only reads the present one.
    if (sigaction(SIGINT, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    // Without that flag, a blocking read or write that the signal breaks into can return with
    // EINTR instead of being resumed.
    action.sa_flags = 0; // no SA_RESTART
    sigaction(SIGINT, &action, nullptr);
}

} // namespace kavelo::cli
