// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's arguments: what they ask for, and the one line each
// mistake in them is refused with.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/boards.h"
#include "core/board_shape.h"
#include "core/tiling.h"

namespace kavelo::cli {

// The text --help prints.
extern const char* const usageText;

struct Options {
    enum class Mode { none, count, first, orientations } mode = Mode::none;
    long long firstN = 0;
    std::int16_t orientationsOf = 0;       // the one piece to show, 0 for all
    std::vector<std::string_view> fixArgs; // checked once the board is known
    std::string_view board = boardNames[0];
    bool boardGiven = false;
    bool distinct = false;
    bool json = false;
    std::optional<std::string_view> svg;
    int threads = 0; // 0 for one per processor
    bool help = false;
    bool version = false;
};

// A command line refused, with the one line that says why.
struct UsageError {
    std::string message;
};

// The options of a command line; throws UsageError.
Options parseArgs(int argc, const char* const* argv);

// The piece and place of one --fix argument on board, checked against the
// pieces fixed before it; throws UsageError.
Fix parseFix(std::string_view arg, std::vector<Fix> const& earlier, BoardShape const& board);

// What keeps fix from being fixed on board beside the pieces fixed before it,
// or "" when nothing does: its anchor on the board's rectangle, every cell on
// the board, none on an earlier piece.
std::string fixCheck(BoardShape const& board, Fix const& fix, std::vector<Fix> const& earlier);

// The fixed piece as the tiling engine takes it.
Placed placedOf(Fix const& f);

// The number of processors, at least 1: the most --threads takes.
int processors();

} // namespace kavelo::cli
