// SPDX-License-Identifier: GPL-3.0-or-later
// The SVG pages of a --first run as files: FILE, FILE-2.svg, FILE-3.svg...,
// each written whole, with a header that says what they show.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "cli/boards.h"
#include "cli/files.h"
#include "cli/options.h"
#include "cli/svg.h"
#include "core/board_shape.h"
#include "core/tiling.h"

namespace kavelo::cli {

// The name of page k (from 1) of an SVG meant for target: target itself for
// the first, then "name-2.svg", "name-3.svg"... with k before the extension.
std::string pageName(std::string_view target, std::size_t k);

// The title of the SVG pages of `listed` tilings; stopped when Ctrl+C
// stopped the search.
std::string svgTitle(Options const& o, BoardShape const& board, std::uint64_t listed, bool stopped);

// The message of a file that could not be written, on err: one line, as
// the exit status it returns, exitWriteFailed, goes with.
int cannotWrite(std::ostream& err, std::string const& name, int why);

// The SVG pages of `count` pictures (picture(i) the i-th, from 0), each
// written whole beside its name and, once every page is, renamed into
// place; the first page's file made before the search. `hatched` says that
// some pieces are fixed. Then the further pages an earlier run left for the
// same name are removed (see removeLaterPages). Returns 0, or the exit
// status with its message on err.
int writePages(Options const& opts, BoardShape const& board, std::size_t count,
               std::function<SvgPicture(std::size_t)> const& picture,
               std::vector<SvgLegendEntry> const& legend, bool hatched, bool stopped,
               WholeFile& firstPage, std::ostream& err);

// The same for the default set's tilings drawn, the fixed pieces hatched.
int writePages(Options const& opts, BoardShape const& board, std::vector<Fix> const& fixes,
               std::vector<Tiling> const& drawn, bool stopped, WholeFile& firstPage,
               std::ostream& err);

// Removes the pages after page `pages` that an earlier run of this program
// wrote for target: pageName(target, k) for k = pages + 1, pages + 2... up
// to the first that is not such a page. A page is removed only when it is a
// regular file (a symbolic link is never followed nor removed) that begins
// as this program's pages begin and says it is page k. Nothing else goes.
void removeLaterPages(std::string const& target, std::size_t pages);

} // namespace kavelo::cli
