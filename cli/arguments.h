// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's arguments: what they ask for, and the one line each
// mistake in them is refused with.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/board_shape.h"

namespace kavelo::cli {

// The text --help prints.
extern const char* const usageText;

// A piece fixed by --fix. On the window's board `cell` is its anchor cell on
// the core's board; on any other, `col` and `row` (from 0) place it.
struct Fix {
    std::int16_t piece;
    std::int16_t orient;
    std::int16_t cell;
    std::int16_t col = 0;
    std::int16_t row = 0;
};

struct Options {
    enum class Mode { none, count, first, orientations } mode = Mode::none;
    long long firstN = 0;
    std::int16_t orientationsOf = 0;       // the one piece to show, 0 for all
    std::vector<std::string_view> fixArgs; // checked once the board is known
    std::string_view board = boardNames[0];
    bool distinct = false;
    bool json = false;
    std::optional<std::string_view> svg;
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

} // namespace kavelo::cli
