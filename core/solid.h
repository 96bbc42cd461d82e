// SPDX-License-Identifier: GPL-3.0-or-later
// The turns and reflections of space that map a solid (a board of layers)
// onto itself: of the 48 that map a cube onto itself, those that map the
// box around the solid's cubes onto itself (8 when its three sides differ)
// and then each of its cubes onto one of its cubes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "board_shape.h"

namespace kavelo {

// The box around a board's cells (or a solid's cubes): its first column,
// row and layer and its size along each; all 0 for a board without cells.
struct CubeBox {
    std::array<int, 3> first{}; // column, row, layer
    std::array<int, 3> size{};
};
CubeBox cubeBoxOf(const BoardShape& b);

// A turn or reflection of space acting on a box: the image's coordinate i
// (0 column, 1 row, 2 layer) is the cube's coordinate from[i], counted from
// the far end of the box when reversed[i].
struct SpaceIsometry {
    std::array<std::int8_t, 3> from{0, 1, 2};
    std::array<bool, 3> reversed{};
    friend bool operator==(const SpaceIsometry&, const SpaceIsometry&) = default;
    // Whether it turns space (keeps its handedness) rather than mirroring it.
    bool isTurn() const;
};

// All 48, identity first: the six orders of the axes (lexicographic in from),
// each with the eight choices of reversals (column, then row, then layer
// reversed counting as bits 1, 2 and 4).
const std::array<SpaceIsometry, 48>& allSpaceIsometries();

// The cube (column, row, layer) that s takes the cube c to, within box.
std::array<int, 3> mapCube(const SpaceIsometry& s, const CubeBox& box, std::array<int, 3> c);

// Those of the 48 that map the board's cells onto themselves, in the order
// above: identity first. On a board of one layer every one of them keeps the
// layer, and each turn or reflection of the plane is there twice (with the
// layer's two faces swapped or not).
std::vector<SpaceIsometry> solidSymmetries(const BoardShape& b);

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
