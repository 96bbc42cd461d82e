// SPDX-License-Identifier: GPL-3.0-or-later
// A run of the command line with any pieces other than the default set: the
// pieces read, the board of any size, the search by the engine for any set
// (core/set_tiling), the tilings listed as text or JSON.
#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <string_view>

#include "cli/options.h"

namespace kavelo::cli {

// Runs a command line whose --pieces names a set other than the default.
int runSet(Options const& opts, std::ostream& out, std::ostream& err, bool showLive,
           std::chrono::steady_clock::time_point start);

// --orientations takes the board of a solid only; throws UsageError.
// (cli/run.cpp)
void checkOrientationsBoard(BoardShape const& board);

// Ends a run whose output went to out: the exit status, with a line on err
// when out refused a write or a Ctrl+C cut the run short. `tilings` says
// what the line after Ctrl+C counts. (cli/run.cpp)
int finishRun(std::ostream& out, std::ostream& err, std::chrono::steady_clock::time_point start,
              std::string_view tilings = "solutions found so far", std::uint64_t count = 0);

} // namespace kavelo::cli
