// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/events.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>

namespace kavelo {
namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point lastServed;
constexpr auto pumpInterval = std::chrono::microseconds(1000);
// Reading the clock is itself not free (on some machines it is a system
// call), so only every so many calls look at it: a placement takes a tenth of
// a microsecond, so this adds nothing a person could notice.
constexpr unsigned callsPerClockRead = 32;
unsigned callsSinceClockRead;

} // namespace

std::int64_t tickCount() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
        .count();
}

std::int64_t microTicks() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch())
        .count();
}

void serveMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    lastServed = Clock::now();
}

void pumpMessages() {
    if (++callsSinceClockRead < callsPerClockRead) return;
    callsSinceClockRead = 0;
    if (Clock::now() - lastServed >= pumpInterval) serveMessages();
}

void waitForMessages(int maxMs) {
    // A timer wakes the wait at the latest after maxMs.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(maxMs < 0 ? 0 : maxMs);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    lastServed = Clock::now();
}

void waitTicks(std::int32_t ms, const bool& stop) {
    const std::int64_t t0 = microTicks();
    const std::int64_t wait = std::int64_t{ms} * 1000;
    serveMessages();
    for (std::int64_t left = wait - (microTicks() - t0); left > 0 && !stop;
         left = wait - (microTicks() - t0))
        waitForMessages(static_cast<int>((left + 999) / 1000));
}

} // namespace kavelo
