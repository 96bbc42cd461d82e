// SPDX-License-Identifier: GPL-3.0-or-later
// The tiling engine's search in parts on several threads: the X piece kept
// to one position of each orbit under the query's symmetries, the images of
// what is found made, and everything gathered for sorting into the search's
// order.
#pragma once

#include <cstdint>
#include <vector>

#include "tiling_walk.h"

namespace kavelo {

// Whether X can be kept to one position of each orbit: the query has
// symmetries and X is not fixed.
bool xKept(const Problem& p);

// Whether a harvest takes the choice of fewest ways first: in a solid.
bool cutsFewestFirst(const Problem& p);

// The threads a query asks for.
std::size_t threadsFor(const TilingQuery& q);

// One tiling found, with its place in the search's order.
struct Record {
    Key key;
    Slots slots;
};

struct Harvest {
    std::uint64_t count = 0;
    std::vector<Record> records; // sorted by key
};

// Runs the whole search on the query's threads, the calling one among them.
// With collect, gathers the tilings to emit (with distinct, the first of
// each class), else only counts them.
Harvest harvest(const Problem& p, const TilingQuery& q, Shared& shared, bool collect);

// An estimate of the polls the harvest takes (all its threads together),
// from random paths down its search; the same every time. It costs about a
// sixteenth of what it estimates, or less.
double harvestPolls(const Problem& p);

} // namespace kavelo
