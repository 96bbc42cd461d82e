// SPDX-License-Identifier: GPL-3.0-or-later
// The orientation sheets of --orientations: which shape each orientation
// number stands for.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "core/geometry.h"

namespace kavelo::cli {

// Every orientation of piece p, or of all pieces when p is 0, each as a small
// grid of its letter with '@' at its anchor, side by side under their names
// "L:O" as --fix takes them.
// With inSpace, the orientations in space as a solid takes them, each a grid
// of its layers, one after another, a line of '-' between two.
void printOrientations(std::ostream& out, std::int16_t only, bool inSpace = false);

// A piece's orientations as a sheet shows them: its name, and each
// orientation's cells, the anchor first.
struct SheetPiece {
    char name = 0;
    std::vector<Shape> orientations;
};

// The orientations of any pieces, drawn as printOrientations draws the
// default set's, eight side by side in a band, under a header that says
// how --fix takes them, on a board (inSpace false) or in a solid.
void printSetOrientations(std::ostream& out, std::vector<SheetPiece> const& pieces, bool inSpace);

} // namespace kavelo::cli
