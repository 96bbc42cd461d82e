// SPDX-License-Identifier: GPL-3.0-or-later
// Where the tilings --first lists go: text or JSON on standard output, each
// tiling written whole, and the tilings kept for the SVG pages.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/boards.h"
#include "cli/json.h"
#include "cli/options.h"
#include "core/board_shape.h"
#include "core/tiling.h"

namespace kavelo::cli {

// Where the listed tilings go: text or JSON on out, and the pictures for
// the SVG page.
class Listing {
  public:
    Listing(std::ostream& to, BoardShape const& shape, Options const& o,
            std::vector<Fix> const& fixes);

    // Lists the next tiling; false once out refuses writes or Ctrl+C has
    // stopped the run, when it lists nothing more.
    bool tiling(Tiling const& t);

    // The end of the output: `count` tilings in all; complete when the
    // search went through to its end, stopped when Ctrl+C stopped it.
    void end(std::uint64_t count, bool complete, bool stopped);

    // How many of the listed tilings reached the output whole, once out is
    // flushed.
    std::uint64_t written() const;

    std::uint64_t listed = 0;
    std::vector<Tiling> drawn;

  private:
    void put(std::string const& s);
    std::ostream& out;
    BoardShape const& board;
    Options const& opts;
    std::optional<JsonListing> json;
    std::ostringstream scratch;
    std::uint64_t bytesPut = 0;
    bool flushEach = false;
    std::vector<std::uint64_t> endOf; // bytesPut after each tiling
};

} // namespace kavelo::cli
