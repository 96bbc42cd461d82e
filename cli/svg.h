// SPDX-License-Identifier: GPL-3.0-or-later
// The tilings drawn on A4 pages of SVG: a header of a few lines, a grid of
// numbered boards, each piece in its own colour, and a legend of the letters.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/board_shape.h"
#include "core/catalog.h"
#include "core/tiling.h"

namespace kavelo::cli {

// One tiling as a page draws it: on each cell of the board (by the board's
// indexOf) the number of the region lying there, 0 for an empty cell; and
// each region (regions[0] the empty cells) filled with its colour,
// "#rrggbb", hatched when fixed before the search, with its name written on
// its first cell in reading order unless the name is 0.
struct SvgRegion {
    std::string fill;
    bool hatched = false;
    char name = 0;
};
struct SvgPicture {
    std::vector<int> region;
    std::vector<SvgRegion> regions;
};

// A piece in the legend at the foot of every page: its colour and name.
struct SvgLegendEntry {
    std::string fill;
    char name = 0;
};

// The rows of the legend of so many entries: twelve to a row.
std::size_t legendRows(std::size_t entries);

// How many tilings of board one A4 page holds with every label legible,
// under a header of headerLines lines, over a legend of legendRows rows.
std::size_t svgPageCapacity(BoardShape const& board, std::size_t headerLines,
                            std::size_t legendRows = 1);

// One A4 page in SVG of the pictures [from, to), numbered from from + 1: a
// header (the lines of `header`, the first the title), a grid of boards
// cropped to the board's cells below it, each region filled with its colour
// and outlined, and the legend.
std::string svgPage(BoardShape const& board, std::function<SvgPicture(std::size_t)> const& picture,
                    std::size_t from, std::size_t to, std::vector<std::string> const& header,
                    std::vector<SvgLegendEntry> const& legend);

// The default set's pictures: each piece a region of its own colour, the
// fixed ones (bit p of fixedPieces) hatched; and its legend of the letters.
SvgPicture svgPictureOf(BoardShape const& board, Tiling const& tiling, std::uint32_t fixedPieces);
std::vector<SvgLegendEntry> defaultLegend();

// The colours of the pieces of a set of n: the default set's twelve for
// up to twelve, otherwise n hues a golden angle apart, lighter and darker
// by turns.
std::vector<std::string> paletteOf(std::size_t n);

// Black or white, whichever reads better on the colour fill.
std::string inkOn(std::string const& fill);

// How every page begins: the XML declaration and the page's size.
extern const std::string_view svgPageStart;

// The fill colour of each piece in the pictures, as "#rrggbb" ([0] unused).
extern const char* const pieceColour[pieceCount + 1];

} // namespace kavelo::cli
