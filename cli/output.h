// SPDX-License-Identifier: GPL-3.0-or-later
// The tilings as the command line shows them: grids of letters, JSON for
// other programs, and one SVG page of pictures.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <sstream>
#include <streambuf>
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

// How many tilings of board one A4 page holds with every label legible.
std::size_t svgPageCapacity(BoardShape const& board);

// One A4 page in SVG of tilings[from, to), numbered from from + 1: a title
// (the lines of `title`), a grid of boards cropped to the board's cells,
// each piece filled with its own colour and outlined, the pieces in the bit
// set fixedPieces hatched, and a legend of the letters.
std::string svgPage(BoardShape const& board, std::vector<Tiling> const& tilings, std::size_t from,
                    std::size_t to, std::uint32_t fixedPieces,
                    std::vector<std::string> const& title);

// Every orientation of piece p, or of all pieces when p is 0, each as a small
// grid of its letter with '@' at its anchor, side by side under their names
// "L:O" as --fix takes them.
// With inSpace, the orientations in space as a solid takes them, each a grid
// of its layers, one after another, a line of '-' between two.
void printOrientations(std::ostream& out, std::int16_t only, bool inSpace = false);

// The title of the SVG pages of `listed` tilings; stopped when Ctrl+C
// stopped the search.
std::string svgTitle(Options const& o, BoardShape const& board, std::uint64_t listed, bool stopped);

// Standard output as the command line writes it: straight to a file
// descriptor through a buffer of its own, knowing how many bytes reached it.
// On a terminal every flush of the listing goes out at once.
class FdOutput : public std::streambuf {
  public:
    explicit FdOutput(int fd);
    ~FdOutput() override;
    FdOutput(FdOutput const&) = delete;
    FdOutput& operator=(FdOutput const&) = delete;
    // The bytes written to the descriptor so far.
    std::uint64_t delivered() const { return sent; }
    // The errno of the first write that failed, or 0.
    int error() const { return failure; }
    // Whether the descriptor is a terminal, where a person waits for each line.
    bool interactive() const { return terminal; }

  protected:
    int_type overflow(int_type c) override;
    int sync() override;

  private:
    bool drain();
    int fd;
    std::uint64_t sent = 0;
    int failure = 0;
    bool terminal;
    char buffer[1 << 16];
};

// Where the listed tilings go: text or JSON on out, and the pictures for
// the SVG page.
class Listing {
  public:
    Listing(std::ostream& to, BoardShape const& shape, Options const& o,
            std::vector<Fix> const& fixes);

    // Lists the next tiling; false once out refuses writes.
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

// The fill colour of each piece in the pictures, as "#rrggbb" ([0] unused).
extern const char* const pieceColour[pieceCount + 1];

} // namespace kavelo::cli
