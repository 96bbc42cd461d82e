// SPDX-License-Identifier: GPL-3.0-or-later
// The orientation sheets of --orientations: which shape each orientation
// number stands for.
#pragma once

#include <cstdint>
#include <iosfwd>

namespace kavelo::cli {

// Every orientation of piece p, or of all pieces when p is 0, each as a small
// grid of its letter with '@' at its anchor, side by side under their names
// "L:O" as --fix takes them.
// With inSpace, the orientations in space as a solid takes them, each a grid
// of its layers, one after another, a line of '-' between two.
void printOrientations(std::ostream& out, std::int16_t only, bool inSpace = false);

} // namespace kavelo::cli
