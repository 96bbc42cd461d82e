// SPDX-License-Identifier: GPL-3.0-or-later
// The board and the tilings as one JSON document for other programs.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "cli/boards.h"
#include "core/board_shape.h"
#include "core/tiling.h"

namespace kavelo::cli {

// The board as the JSON documents give it: "board": {"rows", "columns",
// "cells": [one string a row, as a board file]}, in a solid "layers" first
// and "cells" a list of each layer's rows.
std::string jsonBoard(BoardShape const& board);

// One JSON document on out, written as the tilings come:
// {"board": {"rows", "columns", "cells": [one string a row, as a board file]},
// (in a solid "layers" first, and "cells" a list of each layer's rows),
//  "distinct", "fixed": [{"letter", "orientation", "anchor": [C, R]}, ...],
//  "tilings": [{"number", "pieces": [{"letter", "orientation", "anchor": [C, R],
//  "cells": [[C, R], ...], "fixed"}, ...]}, ...], "count", "complete",
//  "stopped"}. Columns count from 1 and rows from 0, as --fix takes them;
// pieces go in the order X W T Z N F U Y V L I P; "tilings" is left out when
// counting. "stopped" is true when Ctrl+C stopped the search. In a solid an
// anchor or a cell is [C, R, Z], Z its layer from 0.
class JsonListing {
  public:
    JsonListing(std::ostream& out, BoardShape const& board, bool distinct, bool listing,
                std::vector<Fix> const& fixes);
    void tiling(Tiling const& tiling, std::uint64_t number);
    void end(std::uint64_t count, bool complete, bool stopped);

  private:
    std::ostream& out;
    bool listing;
    bool first = true;
    std::uint32_t fixedPieces = 0; // bit p for each fixed piece p
    bool solid = false;            // anchors and cells with their layer
};

} // namespace kavelo::cli
