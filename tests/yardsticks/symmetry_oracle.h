// SPDX-License-Identifier: GPL-3.0-or-later
// What the symmetries of a query do to whole tilings, worked out piece by
// piece from the cells each covers: slow and plain, the oracle the tiling
// engine's counting up to symmetry is checked against.
#pragma once

#include <vector>

#include "core/solid.h"
#include "core/tiling.h"

namespace kavelo {

// The symmetries `distinct` counts by: those of the board that also map
// every fixed piece onto itself.
std::vector<SpaceIsometry> querySymmetries(const TilingQuery& query);

// The image of a tiling of query's board under s, one of its symmetries, as
// the search would lay it: pieces that are fixed in the query first, in piece
// order, then the others by anchor in scan order.
Tiling imageOf(const TilingQuery& query, const SpaceIsometry& s, const Tiling& t);

// Whether a comes before b in the search's order (both of the same query).
bool searchOrderBefore(const Tiling& a, const Tiling& b);

// The number of different tilings among the images of t under the query's
// symmetries: the size of its class.
int classSize(const TilingQuery& query, const Tiling& t);

} // namespace kavelo
