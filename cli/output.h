// SPDX-License-Identifier: GPL-3.0-or-later
// The tilings as the command line shows them: grids of letters, JSON for
// other programs, and one SVG page of pictures.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "core/board_shape.h"
#include "core/tiling.h"

namespace kavelo::cli {

// "#k", then the board's rows top to bottom, each a line of its columns left
// to right: a piece's letter, '.' for an empty cell, '#' outside the board.
void printGrid(std::ostream& out, BoardShape const& board, Tiling const& tiling,
               std::uint64_t number);

// The final line once every tiling is counted: "K : complete!".
void printComplete(std::ostream& out, std::uint64_t count);

// One JSON document on out, written as the tilings come:
// {"board": {"rows", "columns", "cells": [one string a row, as a board file]},
//  "distinct", "tilings": [{"number", "pieces": [{"letter", "orientation",
//  "anchor": [C, R], "cells": [[C, R], ...]}, ...]}, ...], "count", "complete"}.
// Columns count from 1 and rows from 0, as --fix takes them; pieces go in
// the order X W T Z N F U Y V L I P; "tilings" is left out when counting.
class JsonListing {
  public:
    JsonListing(std::ostream& out, BoardShape const& board, bool distinct, bool listing);
    void tiling(Tiling const& tiling, std::uint64_t number);
    void end(std::uint64_t count, bool complete);

  private:
    std::ostream& out;
    bool listing;
    bool first = true;
};

// The tilings as one SVG page of A4 size: a title, a grid of boards, each
// piece filled with its own colour and outlined, and a legend of the letters.
void writeSvg(std::ostream& out, BoardShape const& board, std::vector<Tiling> const& tilings,
              std::string const& title);

// Every orientation of piece p, or of all pieces when p is 0, each as a small
// grid of its letter with '@' at its anchor, side by side under their names
// "L:O" as --fix takes them.
void printOrientations(std::ostream& out, std::int16_t only);

// The title of the SVG page of `listed` tilings.
std::string svgTitle(Options const& o, BoardShape const& board, std::uint64_t listed);

// Where the listed tilings go: text or JSON on out, and the pictures for
// the SVG page.
class Listing {
  public:
    Listing(std::ostream& to, BoardShape const& shape, Options const& o);

    // Lists the next tiling; false once out refuses writes.
    bool tiling(Tiling const& t);

    // The end of the output: `count` tilings in all; complete when the
    // search went through to its end.
    void end(std::uint64_t count, bool complete);

    std::uint64_t listed = 0;
    std::vector<Tiling> drawn;

  private:
    std::ostream& out;
    BoardShape const& board;
    Options const& opts;
    std::optional<JsonListing> json;
};

// The fill colour of each piece in the pictures, as "#rrggbb" ([0] unused).
extern const char* const pieceColour[pieceCount + 1];

} // namespace kavelo::cli
