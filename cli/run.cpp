// SPDX-License-Identifier: GPL-3.0-or-later
// One run of the command line: the board and the fixed pieces, the search,
// and the exit status.
#include "cli/cli.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "cli/boards.h"
#include "cli/output.h"
#include "cli/shown.h"
#include "cli/terminal.h"
#include "core/catalog.h"
#include "core/hooks.h"
#include "core/search.h"
#include "core/settings.h"
#include "core/solve.h"
#include "core/tiling.h"

namespace kavelo::cli {

namespace {

// Up to about this many tilings the window's own search lists them as fast
// as the tiling engine, which for more searches the whole board and sorts
// what it found into the search's order: up to this many, --first on the
// window's board runs the Solve command.
constexpr long long solveCommandFirstLimit = 1000;

// Whether the run goes through the window's Solve command, the plain steps'
// order on the core's own board; otherwise the tiling engine serves it.
bool onSolveCommand(Options const& o, BoardShape const& board, std::vector<Fix> const& fixes) {
    if (!isWindowBoard(board) || o.distinct || o.mode != Options::Mode::first) return false;
    return o.firstN <= solveCommandFirstLimit || !fixes.empty();
}

// The run on the window's board by the core's Solve command, as the window
// does it. Returns how many solutions it found.
std::uint64_t solveOnWindowBoard(Options const& opts, std::vector<Fix> const& fixes,
                                 Listing& listing) {
    hooks = Hooks{};
    hooks.processMessages = obeyInterrupt;
    initSolver();
    setDefaultSettings();
    for (std::int16_t p = 1; p <= pieceCount; ++p)
        pieces[p] = TPieceRec{.orient = 1, .numOrient = orientCount[p]};
    for (Fix const& f : fixes) {
        pieces[f.piece].orient = f.orient;
        pieces[f.piece].cell = f.cell;
        pieces[f.piece].placed = true;
    }

    pauseOn = true;
    // Stops at the first write out refuses: the rest would go nowhere.
    bool complete = false;
    for (long long k = 0; k < opts.firstN; ++k) {
        const SolveState r = solveCommand();
        if (r == stFound && listing.tiling(tilingOfSearch())) continue;
        complete = r == stComplete;
        break;
    }
    listing.end(listing.listed, complete);
    hooks = Hooks{};
    return static_cast<std::uint64_t>(answerCount);
}

// The run on any board by the tiling engine. Returns how many tilings it found.
std::uint64_t solveOnAnyBoard(Options const& opts, BoardShape const& board,
                              std::vector<Fix> const& fixes, Listing& listing, bool showLive) {
    TilingQuery query;
    query.board = board;
    query.distinct = opts.distinct;
    query.interrupt = &interrupted;
    for (Fix const& f : fixes) {
        const bool window = f.cell != 0;
        query.fixed.push_back(Placed{f.piece,
                                     static_cast<std::int16_t>(orientBase[f.piece] + f.orient),
                                     static_cast<std::int16_t>(window ? colOf(f.cell) - 1 : f.col),
                                     static_cast<std::int16_t>(window ? rowOf(f.cell) : f.row)});
    }
    if (interrupted.load(std::memory_order_relaxed)) return 0;

    std::atomic<std::uint64_t> found{0};
    if (opts.mode == Options::Mode::count) {
        TilingResult r;
        {
            std::optional<ProgressThread> live;
            if (showLive) live.emplace(found);
            query.progress = [&](std::uint64_t n) { found.store(n, std::memory_order_relaxed); };
            r = solveBoard(query, {}); // counting only, the fastest way
            found.store(r.count, std::memory_order_relaxed);
        }
        clearProgress();
        listing.end(r.count, r.end == TilingEnd::complete);
        return r.count;
    }

    query.limit = static_cast<std::uint64_t>(opts.firstN);
    const TilingResult r = solveBoard(query, [&](Tiling const& t) { return listing.tiling(t); });
    if (r.end != TilingEnd::stopped)
        listing.end(r.count, r.end == TilingEnd::complete && r.count < query.limit);
    return r.count;
}

// Ends a run whose output went to out: the exit status, with a line on err
// when out refused a write or a Ctrl+C cut the run short.
int finish(std::ostream& out, std::ostream& err, std::chrono::steady_clock::time_point start,
           std::uint64_t found = 0) {
    out.flush();
    const int why = errno;
    clearProgress();
    err.clear(); // a progress write cut short by the signal must not silence the message
    if (interrupted.load(std::memory_order_relaxed)) {
        char line[96];
        std::snprintf(line, sizeof line, "interrupted after %.1f s; solutions found so far: %llu",
                      secondsSince(start), static_cast<unsigned long long>(found));
        err << "kavelo-cli: " << line << '\n' << std::flush;
        return exitInterrupted;
    }
    if (out) return exitOk;
    err << "kavelo-cli: cannot write the output";
    if (why != 0) err << ": " << std::strerror(why);
    err << '\n' << std::flush;
    return exitWriteFailed;
}

} // namespace

std::string usageProblem(int argc, const char* const* argv) {
    try {
        const Options opts = parseArgs(argc, argv);
        if (const auto board = namedBoard(opts.board)) {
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
    try {
        opts = parseArgs(argc, argv);
    } catch (UsageError const& e) {
        err << "kavelo-cli: " << e.message << '\n';
        return exitUsage;
    }
    if (opts.help) {
        out << usageText;
        return finish(out, err, start);
    }
    if (opts.version) {
        out << "kavelo-cli " KAVELO_VERSION "\n";
        return finish(out, err, start);
    }
    if (opts.mode == Options::Mode::orientations) {
        printOrientations(out, opts.orientationsOf);
        return finish(out, err, start);
    }

    auto loaded = loadBoard(opts.board);
    if (auto const* problem = std::get_if<std::string>(&loaded)) {
        if (interrupted.load(std::memory_order_relaxed)) return finish(out, err, start);
        err << "kavelo-cli: " << *problem << '\n';
        return exitUsage;
    }
    const BoardShape board = std::get<BoardShape>(std::move(loaded));
    std::vector<Fix> fixes;
    try {
        for (std::string_view arg : opts.fixArgs)
            fixes.push_back(parseFix(arg, fixes, board));
    } catch (UsageError const& e) {
        err << "kavelo-cli: " << e.message << '\n';
        return exitUsage;
    }

    // The picture's file is made before the search, so that a file that
    // cannot be written is told at once.
    std::ofstream svg;
    const auto svgFailed = [&] {
        err << "kavelo-cli: cannot write " << quote(*opts.svg) << ": " << std::strerror(errno)
            << '\n';
        return exitWriteFailed;
    };
    if (opts.svg) {
        errno = 0;
        svg.open(std::string(*opts.svg), std::ios::binary | std::ios::trunc);
        if (!svg) return svgFailed();
    }

    Listing listing(out, board, opts);
    const std::uint64_t found = onSolveCommand(opts, board, fixes)
                                    ? solveOnWindowBoard(opts, fixes, listing)
                                    : solveOnAnyBoard(opts, board, fixes, listing, showLive);
    if (opts.svg) {
        errno = 0;
        writeSvg(svg, board, listing.drawn, svgTitle(opts, board, listing.drawn.size()));
        svg.close();
        if (!svg) return svgFailed();
    }
    return finish(out, err, start, found);
}

} // namespace kavelo::cli
