// SPDX-License-Identifier: GPL-3.0-or-later
// The tilings drawn on A4 pages of SVG: a header of a few lines, a grid of
// numbered boards, each piece in its own colour, and a legend of the letters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/board_shape.h"
#include "core/catalog.h"
#include "core/tiling.h"

namespace kavelo::cli {

// How many tilings of board one A4 page holds with every label legible,
// under a header of headerLines lines.
std::size_t svgPageCapacity(BoardShape const& board, std::size_t headerLines);

// One A4 page in SVG of tilings[from, to), numbered from from + 1: a header
// (the lines of `header`, the first the title), a grid of boards cropped to
// the board's cells below it, each piece filled with its own colour and
// outlined, the pieces in the bit set fixedPieces hatched, and a legend of
// the letters.
std::string svgPage(BoardShape const& board, std::vector<Tiling> const& tilings, std::size_t from,
                    std::size_t to, std::uint32_t fixedPieces,
                    std::vector<std::string> const& header);

// How every page begins: the XML declaration and the page's size.
extern const std::string_view svgPageStart;

// The fill colour of each piece in the pictures, as "#rrggbb" ([0] unused).
extern const char* const pieceColour[pieceCount + 1];

} // namespace kavelo::cli
