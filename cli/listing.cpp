// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/listing.h"

#include <algorithm>
#include <ostream>

#include "cli/cli.h"
#include "cli/grids.h"
#include "cli/stdout_buffer.h"

namespace kavelo::cli {

// Builds each tiling's text or JSON in scratch and hands it to out in one piece, counting the
// bytes. Calls run tiling() for each one found, then end(); written() is meant for after a flush.
// board and opts are kept as references and must outlive the object.
Listing::Listing(std::ostream& to, BoardShape const& shape, Options const& o,
                 std::vector<Fix> const& fixes)
    : out(to), board(shape), opts(o) {
    if (auto const* fd = dynamic_cast<FdOutput const*>(out.rdbuf())) flushEach = fd->interactive();
    if (opts.json) {
        json.emplace(scratch, board, opts.distinct, opts.mode == Options::Mode::first, fixes);
        put(scratch.str());
    }
}

void Listing::put(std::string const& s) {
    out << s;
    bytesPut += s.size();
    // The JSON listing writes to scratch too; left full, it would send the same text again with
    // the next tiling.
    scratch.str("");
}

bool Listing::tiling(Tiling const& t) {
    // Ctrl+C stops the listing at once: a tiling the search finds after it
    // is not begun.
    if (interrupted.load(std::memory_order_relaxed)) return false;
    ++listed;
    if (json) {
        json->tiling(t, listed);
    } else {
        if (listed > 1) scratch << '\n';
        printGrid(scratch, board, t, listed);
    }
    put(scratch.str());
    endOf.push_back(bytesPut);
    if (flushEach) out.flush();
    if (opts.svg) drawn.push_back(t);
    return static_cast<bool>(out);
}

void Listing::end(std::uint64_t count, bool complete, bool stopped) {
    if (json) {
        json->end(count, complete, stopped);
    } else if (complete) {
        if (listed > 0) scratch << '\n';
        printComplete(scratch, count);
    }
    put(scratch.str());
}

std::uint64_t Listing::written() const {
    std::uint64_t reached = bytesPut;
    if (auto const* fd = dynamic_cast<FdOutput const*>(out.rdbuf()))
        reached = fd->delivered();
    else if (!out)
        return listed == 0 ? 0 : listed - 1; // up to the one whose write failed
    // With ends at 100, 250 and 400 bytes and 300 delivered, the first end beyond 300 is at index
    // 2, so two tilings arrived whole.
    return static_cast<std::uint64_t>(std::upper_bound(endOf.begin(), endOf.end(), reached) -
                                      endOf.begin());
}

} // namespace kavelo::cli
