// SPDX-License-Identifier: GPL-3.0-or-later
// A solid searched turned: its search goes through some turns of a solid far
// quicker than others, and the tilings of the turned solid are those of the
// solid, turned. The count and the classes are the same; what is collected
// is turned back, and sorted into the solid's own order.
#pragma once

#include "tiling_harvest.h"

namespace kavelo {

// Whether the board is a solid that some turn of it searches quicker: the
// harvest then searches that turn.
bool searchedTurned(const BoardShape& b);

// The harvest of the query's board (a solid or not), made on the quickest
// turn of a solid.
Harvest harvestQuickest(const Problem& p, const TilingQuery& q, Shared& shared, bool collect);

// An estimate of the polls harvestQuickest takes (harvestPolls).
double quickestHarvestPolls(const Problem& p, const TilingQuery& q);

} // namespace kavelo
