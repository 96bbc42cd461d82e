// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "cli/boards.h"
#include "cli/output.h"
#include "cli/shown.h"
#include "core/catalog.h"
#include "core/fixing.h"
#include "core/hooks.h"
#include "core/search.h"
#include "core/settings.h"
#include "core/solve.h"
#include "core/tiling.h"

#include <signal.h>

namespace kavelo::cli {

std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the SIGINT handler stores to it");

namespace {

constexpr const char* usageText =
    "Usage: kavelo-cli [--board=B] [--fix L[:O]@C,R]... [--distinct]\n"
    "                  (--count | --first N) [--format=json] [--svg=FILE]\n"
    "       kavelo-cli --orientations[=L]\n"
    "\n"
    "Tiles a board of 60 cells with the twelve five-cell pieces, by default the\n"
    "window's board of 10 columns by 6 rows.\n"
    "\n"
    "  --count             count every tiling; prints the final answer,\n"
    "                      e.g. \"9356 : complete!\"\n"
    "  --first N           print the first N tilings, one grid of letters each\n"
    "  --board=B           the board: 6x10 (the default), 5x12, 4x15 or 3x20 (rows x\n"
    "                      columns), 8x8 (with a 2 x 2 hole in its centre), or a\n"
    "                      file (- for standard input) that draws any board of 60\n"
    "                      cells, one row a line: '.' a cell, '#', 'x' or a space\n"
    "                      outside the board; at most 64 lines of 64 characters\n"
    "  --distinct          count or print only one tiling of each set that the\n"
    "                      board's turns and mirror images map onto each other\n"
    "                      (the first of the set in the search's order)\n"
    "  --fix L[:O]@C,R     fix piece L (X W T Z N F U Y V L I P) in its orientation O\n"
    "                      (default 1) with its anchor at column C (1..10, left to\n"
    "                      right), row R (0..5, top to bottom); the anchor is the\n"
    "                      topmost cell of the piece's leftmost column; may be repeated\n"
    "  --format=json       print the board and the tilings as JSON instead of text\n"
    "  --svg=FILE          also draw the tilings that --first prints as one SVG page\n"
    "  --orientations[=L]  show which shape each orientation number O stands for:\n"
    "                      every orientation of piece L, or of all pieces, as a small\n"
    "                      grid with '@' at the anchor\n"
    "  --help              show this text\n"
    "  --version           show the version\n"
    "\n"
    "On every board columns are numbered from 1 at the left and rows from 0 at the\n"
    "top: a board of R rows and C columns has columns 1..C and rows 0..R-1, as\n"
    "drawn in a board file. The grids show the rows from the top, each from\n"
    "column 1, with '#' outside the board.\n"
    "\n"
    "Exit status: 0 done, 1 the output could not be written, 2 bad usage;\n"
    "Ctrl+C stops the search and ends the program by SIGINT (130 in a shell).\n";

// A piece fixed by --fix. On the window's board `cell` is its anchor cell on
// the core's board; on any other, `col` and `row` (from 0) place it.

struct Options {
    enum class Mode { none, count, first, orientations } mode = Mode::none;
    long long firstN = 0;
    std::int16_t orientationsOf = 0;       // the one piece to show, 0 for all
    std::vector<std::string_view> fixArgs; // checked once the board is known
    std::string_view board = boardNames[0];
    bool distinct = false;
    bool json = false;
    std::optional<std::string_view> svg;
    bool help = false;
    bool version = false;
};

struct UsageError {
    std::string message;
};

std::int16_t pieceOfLetter(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (std::int16_t p = 1; p <= pieceCount; ++p)
        if (pieceLetter[p] == c) return p;
    return 0;
}

// A plain decimal number, or nothing. Numbers too large for an int come back
// as the largest int, which every caller treats as out of range or as "all".
std::optional<int> parseNumber(std::string_view s) {
    if (s.empty()) return std::nullopt;
    constexpr int largest = std::numeric_limits<int>::max();
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v > (largest - (c - '0')) / 10 ? largest : v * 10 + (c - '0');
    }
    return v;
}

// A fixed piece as --fix gives it, checked against the board and the pieces
// fixed before it by the core's fixing rule.
Placed parseFix(std::string_view arg, std::vector<Placed> const& earlier, BoardShape const& board) {
    const std::string quoted = "--fix " + quote(arg);
    const auto bad = [&](std::string const& why) { return UsageError{quoted + ": " + why}; };

    const auto at = arg.find('@');
    if (arg.empty() || at == std::string_view::npos)
        throw bad("expected L[:O]@C,R, for example X@2,1 or L:3@5,0");
    const std::string_view head = arg.substr(0, at);
    const std::string_view where = arg.substr(at + 1);

    const std::string_view letter = head.substr(0, head.find(':'));
    const std::int16_t p = letter.size() == 1 ? pieceOfLetter(letter[0]) : 0;
    if (p == 0)
        throw bad(quote(letter) + " is not a piece; the pieces are X W T Z N F U Y V L I P");
    for (Placed const& f : earlier)
        if (f.piece == p) throw bad(std::string("piece ") + pieceLetter[p] + " is already fixed");

    int orient = 1;
    if (head.size() > 1) {
        const auto o = head[1] == ':' ? parseNumber(head.substr(2)) : std::nullopt;
        if (!o || *o < 1 || *o > orientCount[p])
            throw bad(std::string("piece ") + pieceLetter[p] + " has orientations 1 to " +
                      std::to_string(orientCount[p]));
        orient = *o;
    }

    const auto comma = where.find(',');
    const auto col = parseNumber(where.substr(0, comma));
    const auto row =
        comma == std::string_view::npos ? std::nullopt : parseNumber(where.substr(comma + 1));
    if (!col || !row) throw bad("expected the cell as C,R, for example 2,1");
    if (*col < 1 || *col > board.columns || *row >= board.rows)
        throw bad("the cell is off the board (columns 1 to " + std::to_string(board.columns) +
                  ", rows 0 to " + std::to_string(board.rows - 1) + ")");
    const Placed fix{p, globalOrient(p, PieceOrient(orient)), static_cast<std::int16_t>(*col - 1),
                     static_cast<std::int16_t>(*row)};
    const Fit fit = fixingFit(board, earlier, fix);
    if (fit == Fit::offBoard) throw bad("the piece would stick out of the board");
    if (fit == Fit::overlaps) throw bad("the piece would overlap another fixed piece");
    return fix;
}

Options parseArgs(int argc, const char* const* argv) {
    Options o;
    const auto setMode = [&](Options::Mode m, std::string_view arg) {
        if (o.mode != Options::Mode::none)
            throw UsageError{quote(arg) + ": give only one of --count, --first and --orientations"};
        o.mode = m;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Accept both "--opt value" and "--opt=value".
        const auto eq = arg.find('=');
        const std::string_view name = arg.substr(0, eq);
        std::optional<std::string_view> inlineValue;
        if (eq != std::string_view::npos) inlineValue = arg.substr(eq + 1);
        const auto value = [&]() -> std::optional<std::string_view> {
            if (inlineValue) return inlineValue;
            if (i + 1 < argc) return std::string_view(argv[++i]);
            return std::nullopt;
        };

        if ((name == "--help" || name == "-h") && !inlineValue) {
            o.help = true;
        } else if (name == "--count" && !inlineValue) {
            setMode(Options::Mode::count, arg);
        } else if (name == "--first") {
            setMode(Options::Mode::first, arg);
            const auto v = value();
            if (!v) throw UsageError{"'--first': missing N, the number of solutions to print"};
            const auto n = parseNumber(*v);
            if (!n || *n < 1)
                throw UsageError{"'--first " + shown(*v) +
                                 "': N must be a whole number of at least 1"};
            o.firstN = *n;
        } else if (name == "--fix") {
            const auto v = value();
            if (!v) throw UsageError{"'--fix': missing the piece and cell, L[:O]@C,R"};
            o.fixArgs.push_back(*v);
        } else if (name == "--board") {
            const auto v = value();
            if (!v || v->empty())
                throw UsageError{"'--board': missing the board: 6x10, 5x12, 4x15, 3x20, 8x8 or "
                                 "a file (- for standard input)"};
            o.board = *v;
        } else if (name == "--distinct" && !inlineValue) {
            o.distinct = true;
        } else if (name == "--format") {
            const auto v = value();
            if (!v) throw UsageError{"'--format': missing the format, text or json"};
            if (*v != "text" && *v != "json")
                throw UsageError{"'--format " + shown(*v) + "': the formats are text and json"};
            o.json = *v == "json";
        } else if (name == "--svg") {
            const auto v = value();
            if (!v || v->empty())
                throw UsageError{"'--svg': missing the name of the file to write"};
            o.svg = *v;
        } else if (name == "--version" && !inlineValue) {
            o.version = true;
        } else if (name == "--orientations") {
            setMode(Options::Mode::orientations, arg);
            if (inlineValue) {
                o.orientationsOf = inlineValue->size() == 1 ? pieceOfLetter((*inlineValue)[0]) : 0;
                if (o.orientationsOf == 0)
                    throw UsageError{quote(arg) + ": " + quote(*inlineValue) +
                                     " is not a piece; the pieces are X W T Z N F U Y V L I P"};
            }
        } else {
            throw UsageError{quote(arg) + ": unknown option (try --help)"};
        }
    }
    if (o.help || o.version) return o;
    if (o.mode == Options::Mode::none)
        throw UsageError{"nothing to do: give --count, --first N or --orientations (try --help)"};
    if (o.svg && o.mode != Options::Mode::first)
        throw UsageError{"'--svg': it draws the tilings that --first N prints; give --first N"};
    if (o.json && o.mode == Options::Mode::orientations)
        throw UsageError{"'--format=json': only for --count and --first N"};
    if (o.distinct && o.mode == Options::Mode::orientations)
        throw UsageError{"'--distinct': only for --count and --first N"};
    return o;
}

// The live progress line on a terminal: where it goes, since when, and
// whether it is on the screen now.
struct Progress {
    std::ostream* err = nullptr;
    std::chrono::steady_clock::time_point start;
    bool shown = false;
} progress;

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void clearProgress() {
    if (progress.shown) *progress.err << "\r\033[K" << std::flush;
    progress.shown = false;
}

// The search's pump: turns a Ctrl+C into the core's break request.
void obeyInterrupt() {
    if (interrupted.load(std::memory_order_relaxed)) breakCommand();
}

void onInterrupt(int) {
    interrupted.store(true, std::memory_order_relaxed);
}

// Live progress on a terminal while the tiling engine counts, from a thread
// of its own: once soon after the start, then a few times a second.
class ProgressThread {
  public:
    explicit ProgressThread(std::atomic<std::uint64_t> const& found) : count(found) {
        thread = std::thread([this] { show(); });
    }
    ~ProgressThread() {
        {
            const std::lock_guard lock(mutex);
            done = true;
        }
        wake.notify_one();
        thread.join();
    }
    ProgressThread(ProgressThread const&) = delete;
    ProgressThread& operator=(ProgressThread const&) = delete;

  private:
    void show() {
        std::unique_lock lock(mutex);
        auto wait = std::chrono::milliseconds(50);
        while (!wake.wait_for(lock, wait, [this] { return done; })) {
            char line[64];
            std::snprintf(line, sizeof line, "\r%llu solutions so far, %.1f s",
                          static_cast<unsigned long long>(count.load(std::memory_order_relaxed)),
                          secondsSince(progress.start));
            *progress.err << line << std::flush;
            progress.shown = true;
            wait = std::chrono::milliseconds(200);
        }
    }

    std::atomic<std::uint64_t> const& count;
    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    std::thread thread;
};

// Every orientation of piece p, or of all pieces when p is 0, each as a small
// grid of its letter with '@' at its anchor, side by side under their names
// "L:O" as --fix takes them.
void printOrientations(std::ostream& out, std::int16_t only) {
    out << "Orientation O of piece L as --fix L:O@C,R takes it; '@' marks the anchor,\n"
           "the cell that goes to column C, row R.\n";
    for (std::int16_t p = 1; p <= pieceCount; ++p) {
        if (only != 0 && p != only) continue;
        std::vector<std::vector<std::string>> grids; // each its label, then its rows
        std::size_t height = 0;
        for (int o = 1; o <= orientCount[p]; ++o) {
            // An offset is dcol * 8 + drow with drow in -3..4 (the anchor is the
            // top of its column), so with the anchor at row 3 of column 0 colOf
            // and rowOf read every cell back.
            constexpr std::int16_t anchor = cellOf(0, 3);
            int cols[5] = {colOf(anchor)}, rows[5] = {rowOf(anchor)};
            for (int j = 0; j < 4; ++j) {
                const auto c =
                    static_cast<std::int16_t>(anchor + orientOffsets[orientBase[p] + o][j]);
                cols[j + 1] = colOf(c);
                rows[j + 1] = rowOf(c);
            }
            const int top = *std::min_element(rows, rows + 5);
            const int bottom = *std::max_element(rows, rows + 5);
            const int width = *std::max_element(cols, cols + 5) + 1;
            std::vector<std::string> grid(static_cast<std::size_t>(bottom - top + 2),
                                          std::string(static_cast<std::size_t>(width), '.'));
            grid[0] = pieceLetter[p] + (':' + std::to_string(o));
            for (int j = 0; j < 5; ++j)
                grid[static_cast<std::size_t>(rows[j] - top + 1)]
                    [static_cast<std::size_t>(cols[j])] = j == 0 ? '@' : pieceLetter[p];
            height = std::max(height, grid.size());
            grids.push_back(std::move(grid));
        }
        out << '\n';
        for (std::size_t line = 0; line < height; ++line) {
            std::string text;
            std::size_t column = 0;
            for (auto const& grid : grids) {
                if (line < grid.size()) {
                    text.resize(column, ' ');
                    text += grid[line];
                }
                column += std::max(grid[0].size(), grid[1].size()) + 3;
            }
            out << text << '\n';
        }
    }
}

// Where the listed tilings go: text or JSON on out, and the pictures for
// the SVG page.
class Listing {
  public:
    Listing(std::ostream& to, BoardShape const& shape, Options const& o)
        : out(to), board(shape), opts(o) {
        if (opts.json) json.emplace(out, board, opts.distinct, opts.mode == Options::Mode::first);
    }

    // Lists the next tiling; false once out refuses writes.
    bool tiling(Tiling const& t) {
        ++listed;
        if (json) {
            json->tiling(t, listed);
        } else {
            if (listed > 1) out << '\n';
            printGrid(out, board, t, listed);
        }
        if (opts.svg) drawn.push_back(t);
        return static_cast<bool>(out);
    }

    // The end of the output: `count` tilings in all; complete when the
    // search went through to its end.
    void end(std::uint64_t count, bool complete) {
        if (json) {
            json->end(count, complete);
        } else if (complete) {
            if (listed > 0) out << '\n';
            printComplete(out, count);
        }
    }

    std::uint64_t listed = 0;
    std::vector<Tiling> drawn;

  private:
    std::ostream& out;
    BoardShape const& board;
    Options const& opts;
    std::optional<JsonListing> json;
};

// Up to about this many tilings the window's own search lists them as fast
// as the tiling engine, which for more searches the whole board and sorts
// what it found into the search's order: up to this many, --first on the
// window's board runs the Solve command.
constexpr long long solveCommandFirstLimit = 1000;

// Whether the run goes through the window's Solve command, the plain steps'
// order on the core's own board; otherwise the tiling engine serves it.
bool onSolveCommand(Options const& o, BoardShape const& board, std::vector<Placed> const& fixes) {
    if (!isWindowBoard(board) || o.distinct || o.mode != Options::Mode::first) return false;
    return o.firstN <= solveCommandFirstLimit || !fixes.empty();
}

// The run on the window's board by the core's Solve command, as the window
// does it. Returns how many solutions it found.
std::uint64_t solveOnWindowBoard(Options const& opts, std::vector<Placed> const& fixes,
                                 Listing& listing) {
    hooks = Hooks{};
    hooks.processMessages = obeyInterrupt;
    initSolver();
    setDefaultSettings();
    for (std::int16_t p = 1; p <= pieceCount; ++p)
        pieces[p] = TPieceRec{.orient = PieceOrient{1}, .numOrient = orientCount[p]};
    for (Placed const& f : fixes) {
        pieces[f.piece].orient = pieceOrientOf(f.orient);
        pieces[f.piece].cell = cellOf(f.col + 1, f.row);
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
                              std::vector<Placed> const& fixes, Listing& listing, bool showLive) {
    TilingQuery query;
    query.board = board;
    query.distinct = opts.distinct;
    query.interrupt = &interrupted;
    query.fixed = fixes;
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

// The title of the SVG page.
std::string svgTitle(Options const& o, BoardShape const& board, std::uint64_t listed) {
    std::string s = listed == 0   ? "No tiling"
                    : listed == 1 ? "The first tiling"
                                  : "The first " + std::to_string(listed) + " tilings";
    if (o.distinct) s += listed == 1 ? " of its kind" : ", one of each kind,";
    if (namedBoard(o.board))
        s += " of the " + std::to_string(board.rows) + " \u00d7 " + std::to_string(board.columns) +
             " board";
    else
        s += " of the board " + quote(o.board);
    return s;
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

void catchInterrupt() {
    // Started with SIGINT ignored (in the background, by a shell without job
    // control, or under nohup), the program leaves Ctrl+C to the others.
    struct sigaction before {};
    if (sigaction(SIGINT, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART
    sigaction(SIGINT, &action, nullptr);
}

std::string usageProblem(int argc, const char* const* argv) {
    try {
        const Options opts = parseArgs(argc, argv);
        if (const auto board = namedBoard(opts.board)) {
            std::vector<Placed> fixes;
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
    std::vector<Placed> fixes;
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
