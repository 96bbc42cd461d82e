// SPDX-License-Identifier: GPL-3.0-or-later
// The published counts of the classic boards: every tiling by the twelve
// pieces, and the tilings that differ by more than a turn or reflection of
// the board. The core's and the command line's tests both hold to them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kavelo {

struct ClassicCount {
    const char* board; // as namedBoard knows it
    std::uint64_t all;
    std::uint64_t distinct;
    std::size_t symmetries; // of the board's eight turns and reflections, those it has
};

inline constexpr ClassicCount classicCounts[] = {
    {"6x10", 9356, 2339, 4}, {"5x12", 4040, 1010, 4}, {"4x15", 1472, 368, 4},
    {"3x20", 8, 2, 4},       {"8x8", 520, 65, 8},
};

} // namespace kavelo
