// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces fixed by --fix: their piece, orientation and place on the
// board, and the one line each mistake in them is refused with.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/boards.h"
#include "cli/options.h"
#include "core/board_shape.h"
#include "core/tiling.h"

namespace kavelo::cli {

// The piece and place of one --fix argument on board, checked against the
// pieces fixed before it; throws UsageError.
Fix parseFix(std::string_view arg, std::vector<Fix> const& earlier, BoardShape const& board);

// What keeps fix from being fixed on board beside the pieces fixed before it,
// or "" when nothing does: its anchor on the board's rectangle, every cell on
// the board, none on an earlier piece.
std::string fixCheck(BoardShape const& board, Fix const& fix, std::vector<Fix> const& earlier);

// The fixed piece as the tiling engine takes it.
Placed placedOf(Fix const& f);

} // namespace kavelo::cli
