// SPDX-License-Identifier: GPL-3.0-or-later
// The turns and reflections that map a board onto itself, from the 48 of
// space (core/geometry): those that map the box around its cells onto
// itself (8 when its three sides differ) and then each of its cells onto one
// of its cells; on a board of one layer only those that keep the layer, the
// plane's. The tiling engine counts and finds tilings up to them.
#pragma once

#include <vector>

#include "board_shape.h"
#include "geometry.h"

namespace kavelo {

// The box around a board's cells; all 0 for a board without cells.
CubeBox cubeBoxOf(const BoardShape& b);

// Those of the 48 that map the board's cells onto themselves, in the order of
// allSpaceIsometries: identity first. On a board of one layer those that keep
// the layer.
std::vector<SpaceIsometry> boardSymmetries(const BoardShape& b);

// The turn of a solid that its search goes through quickest, measured on
// the three boxes: a slab two cubes thick layer by layer, any other solid
// with its longest side running through the layers; of the two sides left,
// the shorter down the columns. An order of the axes, nothing reversed.
SpaceIsometry quickestTurn(const BoardShape& b);

// The board of b as s takes it, within the box of b's whole drawing.
BoardShape turned(const BoardShape& b, const SpaceIsometry& s);

// The box of a board's whole drawing, from its first column, row and layer.
CubeBox drawingOf(const BoardShape& b);

} // namespace kavelo
