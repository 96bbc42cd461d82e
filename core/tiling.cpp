// SPDX-License-Identifier: GPL-3.0-or-later
#include "tiling.h"

#include <algorithm>

#include "tiling_harvest.h"
#include "tiling_turned.h"

namespace kavelo {
namespace {

// The polls the search in its own order takes first, when a limit is given.
constexpr std::uint64_t inOrderBudget = 64;

// How long the search in its own order may go on with a limit before the
// harvest takes over: `polls` polls, fewer once the tilings it has found so
// far say that the limit lies beyond twice that.
struct Budget {
    std::uint64_t polls = 0;
    std::uint64_t spent = 0;
    bool out = false; // spent, or the limit foreseen too far off
    // Whether `found` tilings in the polls spent foretell the limit beyond
    // twice the budget.
    bool beyond(std::uint64_t found, std::uint64_t limit) const {
        const auto d = [](std::uint64_t n) { return static_cast<double>(n); };
        return found != 0 && d(spent) * d(limit) > 2 * d(polls) * d(found);
    }
    bool goOn(std::uint64_t found, std::uint64_t limit, bool foresee) {
        ++spent;
        out = spent >= polls || (foresee && beyond(found, limit));
        return !out;
    }
};

// The search itself, emitting in its own order all but the first `skip`
// tilings (emitted before). With a budget, gives up when it is out: *last
// is then the key of the last tiling found.
TilingResult searchInOrder(const Problem& p, const TilingQuery& q,
                           const std::function<bool(const Tiling&)>& emit, Shared& shared,
                           Budget* budget = nullptr, Key* last = nullptr, std::uint64_t skip = 0) {
    TilingResult r;
    const Layout& l = p.layout;
    bool stoppedByEmit = false;
    auto sink = [&](const Slots& s, CellSet, std::uint32_t, int) {
        if (q.distinct && !firstOfClass(l, s, p.free)) return true;
        ++r.count;
        if (r.count <= skip) return true;
        shared.found.fetch_add(1, std::memory_order_relaxed);
        if (last) *last = keyOf(l, s, p.free);
        if (emit && !emit(tilingOf(p, s))) {
            stoppedByEmit = true;
            return false;
        }
        return q.limit == 0 || r.count < q.limit;
    };
    std::function<bool()> onPoll;
    if (q.progress || budget)
        onPoll = [&] {
            if (q.progress) q.progress(shared.found.load(std::memory_order_relaxed));
            return !budget || budget->goOn(r.count, q.limit, skip != 0 && r.count >= skip);
        };
    Slots slots{};
    Poller poller(shared, onPoll);
    walkFrom(l, poller, sink, slots, startCells(p), startPieces(p), 0);
    if (stoppedByEmit)
        r.end = TilingEnd::stopped;
    else if (shared.stop.load())
        r.end = TilingEnd::interrupted;
    return r;
}

// The search in its own order with a limit, for as long as it is likely to
// cost less than the harvest: first for a short while (a short list of a
// small board comes at once), then, with an estimate of the harvest's polls
// made, again from the start for a quarter of them, given up sooner when
// the rate it finds tilings at puts the limit beyond twice that. *out says
// whether it gave up.
//
// The estimate (harvestPolls) came out at 0.08 to 3.8 times what the harvest
// took on the classic boards (estimate/taken, in polls on one thread): 6x10
// 1002/468, 5x12 247/204, 4x15 34/40, 3x20 2/2, 8x8 5/66, 2x3x10 220/282,
// 2x5x6 555/428, 3x4x5 84147/22094 (a solid's harvest is cut by the choice of
// fewest ways, which the estimate does not foresee); the search in order
// takes 10 (6x10) to some 120 (3x4x5) times the harvest's polls to find all.
// Where the estimate's quarter is no more than the short while (5x12, 4x15,
// 3x20, 8x8, 2x3x10) nothing more is done. Elsewhere a limit the search in
// order reaches within its budget costs that, the short while and the
// estimate (at most a sixteenth of the estimate); one it never reaches costs
// the harvest and at most 5/16 of the estimate more (1.67 times on 6x10, 2.2
// on 3x4x5, where the rate it finds tilings at gives up far sooner). The
// worst is a limit just beyond the budget: 1.25 + 4 x taken/estimate times
// what finding it in order would have cost, 3.1 on 6x10, 4.3 on 2x5x6, 2.3 on
// 3x4x5.
// Measured CPU, --first N on 3x4x5: N = 7 0.04 s, 20 0.13 s, 100 0.46 s,
// 400 1.7 s, 800 to 31520 1.75 to 1.77 s (the count 1.7 s); the worst found
// there, N = 500, 3.3 s, where the search in order would take about 2.1 s.
TilingResult inOrderFirst(const Problem& p, const TilingQuery& q,
                          const std::function<bool(const Tiling&)>& emit, Shared& shared, Key& last,
                          bool& out) {
    Budget first{inOrderBudget};
    TilingResult r = searchInOrder(p, q, emit, shared, &first, &last);
    out = first.out;
    if (!out) return r;
    Budget second{static_cast<std::uint64_t>(quickestHarvestPolls(p, q) / 4)};
    first.polls = second.polls;
    if (second.polls <= inOrderBudget || first.beyond(r.count, q.limit)) return r;
    // Again from the start, the tilings emitted passed over.
    const std::uint64_t emitted = r.count;
    r = searchInOrder(p, q, emit, shared, &second, &last, emitted);
    r.count = std::max(r.count, emitted); // when interrupted before passing them
    out = second.out;
    return r;
}

} // namespace

TilingResult solveBoard(const TilingQuery& query, const std::function<bool(const Tiling&)>& emit) {
    const Problem p = problemOf(query);
    if (!p.solvable) return {};
    Shared shared;
    shared.interrupt = query.interrupt;
    // The search in its own order on one thread, or the parts of the search
    // (with X kept to one position of each orbit where there are symmetries,
    // a solid on its quickest turn and cut by the choice of fewest ways) on
    // as many threads as asked, sorted into that order.
    if (query.engine == TilingEngine::searchOrder ||
        (!xKept(p) && threadsFor(query) == 1 && !searchedTurned(p.layout.shape) &&
         !cutsFewestFirst(p)))
        return searchInOrder(p, query, emit, shared);
    if (!emit) {
        TilingResult r;
        r.count = harvestQuickest(p, query, shared, false).count;
        if (shared.stop.load()) r.end = TilingEnd::interrupted;
        if (query.limit != 0 && r.count >= query.limit) r = {query.limit, TilingEnd::complete};
        return r;
    }
    // A short list comes soonest from the search itself: it goes first, and
    // the symmetric engine goes on after the last tiling it emitted.
    TilingResult r;
    Key last{};
    bool resumed = false;
    if (query.engine == TilingEngine::automatic && query.limit != 0) {
        bool out = false;
        r = inOrderFirst(p, query, emit, shared, last, out);
        if (!out) return r;
        resumed = r.count != 0;
    }
    const Harvest h = harvestQuickest(p, query, shared, true);
    if (shared.stop.load()) return {r.count, TilingEnd::interrupted};
    for (const Record& rec : h.records) {
        if (resumed && !(last < rec.key)) continue;
        if (query.limit != 0 && r.count == query.limit) break;
        ++r.count;
        if (!emit(tilingOf(p, rec.slots))) return {r.count, TilingEnd::stopped};
        if (query.interrupt && query.interrupt->load(std::memory_order_relaxed))
            return {r.count, TilingEnd::interrupted};
    }
    return r;
}

} // namespace kavelo
