// SPDX-License-Identifier: GPL-3.0-or-later
#include "tiling.h"

#include "tiling_harvest.h"
#include "tiling_turned.h"

namespace kavelo {
namespace {

// The search itself, emitting in its own order.
// With a budget (a number of polls), gives up when it is spent: *budget is
// then 0 and *last the key of the last tiling emitted.
TilingResult searchInOrder(const Problem& p, const TilingQuery& q,
                           const std::function<bool(const Tiling&)>& emit, Shared& shared,
                           std::uint32_t* budget = nullptr, Key* last = nullptr) {
    TilingResult r;
    const Layout& l = p.layout;
    bool stoppedByEmit = false;
    auto sink = [&](const Slots& s, CellSet, std::uint32_t, int) {
        if (q.distinct && !firstOfClass(l, s, p.free)) return true;
        shared.found.fetch_add(1, std::memory_order_relaxed);
        ++r.count;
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
            return !budget || --*budget != 0;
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

// The polls the search in its own order may take, when a limit is given,
// before the symmetric engine takes over: enough for a short list, and
// little beside what the symmetric engine takes to find all.
constexpr std::uint32_t inOrderBudget = 64;

} // namespace

TilingResult solveBoard(const TilingQuery& query, const std::function<bool(const Tiling&)>& emit) {
    const Problem p = problemOf(query);
    if (!p.solvable) return {};
    Shared shared;
    shared.interrupt = query.interrupt;
    // The search in its own order on one thread, or the parts of the search
    // (with X kept to one position of each orbit where there are symmetries,
    // a solid on its quickest turn) on as many threads as asked, sorted into
    // that order.
    if (query.engine == TilingEngine::searchOrder ||
        (!xKept(p) && threadsFor(query) == 1 && !searchedTurned(p.layout.shape)))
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
        std::uint32_t budget = inOrderBudget;
        r = searchInOrder(p, query, emit, shared, &budget, &last);
        if (budget != 0) return r;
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
