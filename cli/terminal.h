// SPDX-License-Identifier: GPL-3.0-or-later
// The command line on a terminal: the live progress line while counting, and
// Ctrl+C.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <iosfwd>
#include <mutex>
#include <thread>

namespace kavelo::cli {

// The live progress line on a terminal: where it goes, since when, and
// whether it is on the screen now.
struct Progress {
    std::ostream* err = nullptr;
    std::chrono::steady_clock::time_point start;
    bool shown = false;
};
extern Progress progress;

double secondsSince(std::chrono::steady_clock::time_point start);

// Takes the progress line off the screen, if it is on it.
void clearProgress();

// Live progress on a terminal while the tiling engine counts, from a thread
// of its own: once soon after the start, then a few times a second.
class ProgressThread {
  public:
    explicit ProgressThread(std::atomic<std::uint64_t> const& found);
    ~ProgressThread();
    ProgressThread(ProgressThread const&) = delete;
    ProgressThread& operator=(ProgressThread const&) = delete;

  private:
    void show();

    std::atomic<std::uint64_t> const& count;
    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    std::thread thread;
};

} // namespace kavelo::cli
