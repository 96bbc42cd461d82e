// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a piece put down by hand is fixed on a board, over cells alone:
// the placement table's rule of what fits (Fit, PlacementTableOf::fitOf),
// asked of a board of any shape. The command line asks it here, the window
// on its own board (model/window_table.h), and adds its own conditions in
// pixels on top (the origin on a grid crossing, the piece clear of the
// frame, no other piece overlapping it).
#pragma once

#include <vector>

#include "board_shape.h"
#include "placement_table.h"
#include "tiling_types.h"

namespace kavelo {

// Piece p of a board of any shape (at most 64 cells), or of a solid, in its
// orientation put.orient anchored on put.col, put.row, put.layer, with the
// pieces lying there already.
Fit fixingFit(const BoardShape& shape, const std::vector<Placed>& lying, const Placed& put);

} // namespace kavelo
