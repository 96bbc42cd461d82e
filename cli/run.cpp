// SPDX-License-Identifier: GPL-3.0-or-later
// One run of the command line: the board and the fixed pieces, the search
// by the tiling engine, the pages, and the exit status.
#include "cli/cli.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/boards.h"
#include "cli/files.h"
#include "cli/fixes.h"
#include "cli/listing.h"
#include "cli/options.h"
#include "cli/pages.h"
#include "cli/pieces_file.h"
#include "cli/set_run.h"
#include "cli/sheets.h"
#include "cli/stdout_buffer.h"
#include "cli/terminal.h"
#include "core/set_tiling.h"
#include "core/tiling.h"

namespace kavelo::cli {

namespace {

// How a search ended, as the run tells it.
struct Outcome {
    std::uint64_t found = 0; // tilings counted or listed
    bool stopped = false;    // by Ctrl+C
};

// The search by the tiling engine, on any board.
Outcome search(Options const& opts, BoardShape const& board, std::vector<Fix> const& fixes,
               Listing& listing, bool showLive) {
    TilingQuery query;
    query.board = board;
    query.distinct = opts.distinct;
    query.interrupt = &interrupted;
    query.threads = opts.threads;
    for (Fix const& f : fixes)
        query.fixed.push_back(placedOf(f));
    if (interrupted.load(std::memory_order_relaxed)) {
        listing.end(0, false, true);
        return {0, true};
    }

    std::atomic<std::uint64_t> found{0};
    if (opts.mode == Options::Mode::count) {
        TilingResult r;
        {
            std::optional<ProgressThread> live;
            if (showLive) live.emplace(found);
            query.progress = [&](std::uint64_t n) { found.store(n, std::memory_order_relaxed); };
            r = countDefaultSet(query); // counting only, the fastest way
            found.store(r.count, std::memory_order_relaxed);
        }
        clearProgress();
        const bool stopped = r.end == TilingEnd::interrupted;
        listing.end(r.count, !stopped, stopped);
        return {r.count, stopped};
    }

    query.limit = static_cast<std::uint64_t>(opts.firstN);
    const TilingResult r = solveBoard(query, [&](Tiling const& t) { return listing.tiling(t); });
    // Ctrl+C stops the listing too, which then takes no more tilings.
    const bool stopped = r.end == TilingEnd::interrupted || interrupted.load();
    if (r.end != TilingEnd::stopped || stopped)
        listing.end(listing.listed,
                    r.end == TilingEnd::complete && !stopped && r.count < query.limit, stopped);
    return {listing.listed, stopped};
}

// The board and every fixed piece, drawn in the board file or given by --fix.
struct Setup {
    BoardShape board;
    std::vector<Fix> fixes;
};

// Reads the board and checks the fixed pieces; throws UsageError.
Setup setUp(Options const& opts) {
    auto loaded = loadBoard(opts.board);
    if (auto const* problem = std::get_if<std::string>(&loaded)) throw UsageError{*problem};
    DrawnBoard drawn = std::get<DrawnBoard>(std::move(loaded));
    Setup s{std::move(drawn.shape), std::move(drawn.drawn)};
    for (std::string_view arg : opts.fixArgs)
        s.fixes.push_back(parseFix(arg, s.fixes, s.board));
    return s;
}

} // namespace

void checkOrientationsBoard(BoardShape const& board) {
    if (!board.isSolid())
        throw UsageError{"'--board': --orientations shows the orientations in space of a solid; "
                         "a flat board takes no --board"};
}

int finishRun(std::ostream& out, std::ostream& err, std::chrono::steady_clock::time_point start,
              std::string_view tilings, std::uint64_t count) {
    out.flush();
    int why = errno;
    if (auto const* fd = dynamic_cast<FdOutput const*>(out.rdbuf()); fd && fd->error() != 0)
        why = fd->error();
    clearProgress();
    err.clear(); // a progress write cut short by the signal must not silence the message
    if (interrupted.load(std::memory_order_relaxed)) {
        char line[128];
        std::snprintf(line, sizeof line, "interrupted after %.1f s; %.*s: %llu",
                      secondsSince(start), static_cast<int>(tilings.size()), tilings.data(),
                      static_cast<unsigned long long>(count));
        err << "kavelo-cli: " << line << '\n' << std::flush;
        return exitInterrupted;
    }
    if (out) return exitOk;
    err << "kavelo-cli: cannot write the output";
    if (why != 0) err << ": " << std::strerror(why);
    err << '\n' << std::flush;
    return exitWriteFailed;
}

std::string usageProblem(int argc, const char* const* argv) {
    try {
        const Options opts = parseArgs(argc, argv);
        if (opts.pieces != pieceSetNames[0]) return "";
        if (const auto board = namedBoard(opts.board)) {
            if (opts.mode == Options::Mode::orientations && opts.boardGiven)
                checkOrientationsBoard(*board);
            std::vector<Fix> fixes;
            for (std::string_view arg : opts.fixArgs)
                fixes.push_back(parseFix(arg, fixes, *board));
        }
    } catch (UsageError const& e) {
        return e.message;
    }
    return "";
}

int run(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool showLive) {
    const auto start = std::chrono::steady_clock::now();
    errno = 0;
    progress = Progress{&err, start, false};
    Options opts;
    Setup setup;
    try {
        opts = parseArgs(argc, argv);
        if (!opts.help && !opts.version && opts.mode != Options::Mode::orientations &&
            opts.pieces == pieceSetNames[0])
            setup = setUp(opts);
        if (opts.mode == Options::Mode::orientations && opts.boardGiven &&
            opts.pieces == pieceSetNames[0]) {
            setup = setUp(opts);
            checkOrientationsBoard(setup.board);
        }
    } catch (UsageError const& e) {
        // A board read from standard input that Ctrl+C cut short is no mistake.
        if (interrupted.load(std::memory_order_relaxed)) return finishRun(out, err, start);
        err << "kavelo-cli: " << e.message << '\n';
        return exitUsage;
    }
    if (opts.help) {
        out << usageText();
        return finishRun(out, err, start);
    }
    if (opts.version) {
        out << "kavelo-cli " KAVELO_VERSION "\n";
        return finishRun(out, err, start);
    }
    if (opts.pieces != pieceSetNames[0]) return runSet(opts, out, err, showLive, start);
    if (opts.mode == Options::Mode::orientations) {
        printOrientations(out, opts.orientationsOf, setup.board.isSolid());
        return finishRun(out, err, start);
    }

    // The first page's file is made before the search, so that a file that
    // cannot be written is told at once.
    WholeFile firstPage;
    if (opts.svg)
        if (const int why = firstPage.begin(std::string(*opts.svg)))
            return cannotWrite(err, std::string(*opts.svg), why);

    Listing listing(out, setup.board, opts, setup.fixes);
    const Outcome outcome = search(opts, setup.board, setup.fixes, listing, showLive);
    out.flush();
    const bool counting = opts.mode == Options::Mode::count;
    if (opts.svg && (out || outcome.stopped))
        if (const int status = writePages(opts, setup.board, setup.fixes, listing.drawn,
                                          outcome.stopped, firstPage, err))
            return status;
    return counting ? finishRun(out, err, start, "solutions found so far", outcome.found)
                    : finishRun(out, err, start, "solutions written", listing.written());
}

} // namespace kavelo::cli
