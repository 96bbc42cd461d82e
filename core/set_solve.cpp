// SPDX-License-Identifier: GPL-3.0-or-later
// Listing the tilings of any set in the search's order, on the calling
// thread; with --distinct only the first of each class.
#include <optional>

#include "set_symmetries.h"
#include "set_tiling.h"

namespace kavelo {

TilingResult solveSet(const SetTiling& t, const SetQuery& query,
                      const std::function<bool(const Layout&)>& emit) {
    if (!emit) return countSet(t, query);
    std::optional<SetSymmetries> classes;
    if (query.distinct) classes.emplace(t, query.fixed);
    if (classes && classes->size() == 0) classes.reset(); // every tiling its own class
    SetWalk walk(t, query.fixed, query.interrupt);
    TilingResult r;
    if (query.progress)
        walk.onPoll = [&] {
            query.progress(r.count);
            return true;
        };
    for (;;) {
        const SetWalk::Step s = walk.next();
        if (s == SetWalk::Step::end) return r;
        if (s == SetWalk::Step::interrupted) {
            r.end = TilingEnd::interrupted;
            return r;
        }
        if (classes && !classes->firstOfClass(walk.layout())) continue;
        ++r.count;
        if (!emit(walk.layout())) {
            r.end = TilingEnd::stopped;
            return r;
        }
        if (query.limit != 0 && r.count >= query.limit) return r;
    }
}

} // namespace kavelo
