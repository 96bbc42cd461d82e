// The search's fast engine: the same placements as the plain steps, in the
// same order, found on a 60-bit picture of the board. Used by searchNext only.
#pragma once

#include <cstdint>

namespace kavelo {

// What an engine returns when it stops at A only to let the other go on.
constexpr std::uint8_t handOver = 0;

// Goes on from A, as the globals of core/search describe it, while Animation
// is off. Returns the result code of searchNext, or handOver when a hook has
// switched Animation on.
std::uint8_t fastSearch();

} // namespace kavelo
