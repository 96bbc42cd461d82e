// SPDX-License-Identifier: GPL-3.0-or-later
// The tick counter and the message pump: how the long search on the one
// thread keeps the window alive.
#pragma once

#include <cstdint>

namespace kavelo {

// Milliseconds on a steady clock.
std::int64_t tickCount();
// Microseconds on the same clock, for waits of a millisecond or less.
std::int64_t microTicks();

// Serves pending window input once and returns. Serving costs a couple of
// microseconds even when nothing waits, and the search calls this after every
// one of its millions of placements, so it only reaches the window system
// when about a millisecond has passed since it last did: to a person that is
// the same as serving after every placement.
void pumpMessages();

// Serves all pending window input now, whatever the time.
void serveMessages();

// Sleeps until window input arrives or maxMs have passed, then serves what came.
void waitForMessages(int maxMs);

// Serves window input until ms milliseconds have passed, at least once even
// for a wait of 0, sleeping between events instead of spinning. The time is
// read to the microsecond, so a wait of 0 does not last until the next
// millisecond. It ends early once stop is set (by a handler it served).
void waitTicks(std::int32_t ms, const bool& stop);

} // namespace kavelo
