// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/frame_gate.h"

#include <utility>

namespace kavelo {

// A steady-clock stamp of the last showing decides whether open() passes, and one single-shot
// timer runs a held-back showing.
FrameGate::FrameGate(std::function<void()> show, QObject* parent) : QObject(parent) {
    late_.setSingleShot(true);
    late_.setTimerType(Qt::PreciseTimer);
    connect(&late_, &QTimer::timeout, this, std::move(show));
}

bool FrameGate::open(std::chrono::microseconds frame, bool hold) {
    const auto early = frame - (std::chrono::steady_clock::now() - last_);
    if (early <= early.zero()) return true;
    // Rounded up, as 200 µs left would otherwise become a 0 ms timer, too early; a running timer
    // keeps its deadline.
    if (hold && !late_.isActive()) late_.start(std::chrono::ceil<std::chrono::milliseconds>(early));
    return false;
}

void FrameGate::shown() {
    last_ = std::chrono::steady_clock::now();
    late_.stop();
}

} // namespace kavelo
