// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/catalog.h"
#include "core/fixing.h"
#include "core/hooks.h"
#include "core/search.h"
#include "core/settings.h"
#include "core/solve.h"

#include <signal.h>

namespace kavelo::cli {

std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the SIGINT handler stores to it");

namespace {

constexpr const char* usageText =
    "Usage: kavelo-cli [--fix L[:O]@C,R]... (--count | --first N)\n"
    "       kavelo-cli --orientations[=L]\n"
    "\n"
    "Tiles the 10 x 6 board with the twelve five-cell pieces.\n"
    "\n"
    "  --count             count every tiling; prints the final answer,\n"
    "                      e.g. \"9356 : complete!\"\n"
    "  --first N           print the first N tilings, one grid of letters each\n"
    "  --fix L[:O]@C,R     fix piece L (X W T Z N F U Y V L I P) in its orientation O\n"
    "                      (default 1) with its anchor at column C (1..10, left to\n"
    "                      right), row R (0..5, top to bottom); the anchor is the\n"
    "                      topmost cell of the piece's leftmost column; may be repeated\n"
    "  --orientations[=L]  show which shape each orientation number O stands for:\n"
    "                      every orientation of piece L, or of all pieces, as a small\n"
    "                      grid with '@' at the anchor\n"
    "  --help              show this text\n"
    "\n"
    "Exit status: 0 done, 1 the output could not be written, 2 bad usage;\n"
    "Ctrl+C stops the search and ends the program by SIGINT (130 in a shell).\n";

struct Fix {
    std::int16_t piece;
    std::int16_t orient;
    std::int16_t cell;
};

struct Options {
    enum class Mode { none, count, first, orientations } mode = Mode::none;
    long long firstN = 0;
    std::int16_t orientationsOf = 0; // the one piece to show, 0 for all
    std::vector<Fix> fixes;
    bool help = false;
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

// The length of the printable character at the start of s: 1 for printable
// ASCII, 2 to 4 for a well-formed UTF-8 sequence of a character that is not a
// control, and 0 for anything else.
std::size_t printableLength(std::string_view s) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned lead = byte(0);
    if (lead >= 0x20 && lead < 0x7f) return 1;
    const std::size_t n = lead >= 0xc2 && lead <= 0xdf   ? 2
                          : lead >= 0xe0 && lead <= 0xef ? 3
                          : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                         : 0;
    if (n == 0 || s.size() < n) return 0;
    char32_t cp = lead & (0x7f >> n);
    for (std::size_t i = 1; i < n; ++i) {
        if ((byte(i) & 0xc0) != 0x80) return 0;
        cp = cp << 6 | (byte(i) & 0x3f);
    }
    const bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
    const bool c1Control = cp < 0xa0;
    const bool surrogate = cp >= 0xd800 && cp <= 0xdfff;
    return overlong || c1Control || surrogate || cp > 0x10ffff ? 0 : n;
}

// An argument as a message may show it on its one line: control characters
// and bytes that are not UTF-8 written as escapes (\n, \t, \r, \xHH), and
// anything after the first 40 characters cut off.
std::string shown(std::string_view arg) {
    constexpr int longest = 40;
    std::string s;
    int kept = 0;
    for (std::size_t i = 0; i < arg.size(); ++kept) {
        if (kept == longest) {
            s += "...";
            break;
        }
        if (const std::size_t n = printableLength(arg.substr(i))) {
            s += arg.substr(i, n);
            i += n;
            continue;
        }
        const auto c = static_cast<unsigned char>(arg[i++]);
        char escape[5];
        if (c == '\n' || c == '\t' || c == '\r')
            std::snprintf(escape, sizeof escape, "\\%c", c == '\n' ? 'n' : c == '\t' ? 't' : 'r');
        else
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
        s += escape;
    }
    return s;
}

std::string quote(std::string_view arg) {
    std::string s(1, '\'');
    s += shown(arg);
    s += '\'';
    return s;
}

Fix parseFix(std::string_view arg, std::vector<Fix> const& earlier) {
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
    for (Fix const& f : earlier)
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
    if (!isPlayingCell(*col, *row))
        throw bad("the cell is off the board (columns 1 to 10, rows 0 to 5)");

    const Fix fix{p, static_cast<std::int16_t>(orient), cellOf(*col, *row)};
    std::int16_t cells[boardCells];
    clearBoard(cells);
    for (Fix const& f : earlier)
        writePlacement(cells, f.cell, orientBase[f.piece] + f.orient, f.piece);
    const Fit fit = fixingFit(cells, p, fix.orient, fix.cell);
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
            o.fixes.push_back(parseFix(*v, o.fixes));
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
    if (!o.help && o.mode == Options::Mode::none)
        throw UsageError{"nothing to do: give --count, --first N or --orientations (try --help)"};
    return o;
}

// What the answer label would show, kept without allocating during the search.
char labelText[32];
void keepLabelText(const char* text) {
    std::strncpy(labelText, text, sizeof labelText - 1);
    labelText[sizeof labelText - 1] = '\0';
}

// Live progress on a terminal: once soon after the start, then a few times a
// second. The clock is looked at only every few thousand placements, so the
// search hardly notices.
struct Progress {
    std::ostream* err = nullptr;
    std::chrono::steady_clock::time_point start, last;
    std::uint32_t calls = 0;
    bool shown = false;
} progress;

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void showProgress() {
    if (++progress.calls % 8192 != 0) return;
    const auto now = std::chrono::steady_clock::now();
    if (progress.shown && now - progress.last < std::chrono::milliseconds(200)) return;
    progress.last = now;
    progress.shown = true;
    char line[64];
    std::snprintf(line, sizeof line, "\r%d solutions so far, %.1f s", answerCount,
                  secondsSince(progress.start));
    *progress.err << line << std::flush;
}

void clearProgress() {
    if (progress.shown) *progress.err << "\r\033[K" << std::flush;
    progress.shown = false;
}

// The search's pump: turns a Ctrl+C into the core's break request.
void obeyInterrupt() {
    if (interrupted.load(std::memory_order_relaxed)) breakCommand();
}

void obeyInterruptAndShowProgress() {
    obeyInterrupt();
    showProgress();
}

void onInterrupt(int) {
    interrupted.store(true, std::memory_order_relaxed);
}

void printSolution(std::ostream& out) {
    out << '#' << answerCount << '\n';
    for (int row = 0; row <= 5; ++row) {
        for (int col = 1; col <= 10; ++col)
            out << pieceLetter[board[cellOf(col, row)]];
        out << '\n';
    }
}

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

// Ends a run whose output went to out: the exit status, with a line on err
// when out refused a write or a Ctrl+C cut the run short.
int finish(std::ostream& out, std::ostream& err, std::chrono::steady_clock::time_point start) {
    out.flush();
    const int why = errno;
    clearProgress();
    err.clear(); // a progress write cut short by the signal must not silence the message
    if (interrupted.load(std::memory_order_relaxed)) {
        char line[96];
        std::snprintf(line, sizeof line, "interrupted after %.1f s; solutions found so far: %d",
                      secondsSince(start), answerCount);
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

int run(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool showLive) {
    const auto start = std::chrono::steady_clock::now();
    errno = 0;
    progress = Progress{&err, start, start, 0, false};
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
    if (opts.mode == Options::Mode::orientations) {
        printOrientations(out, opts.orientationsOf);
        return finish(out, err, start);
    }

    hooks = Hooks{};
    hooks.setAnswerText = keepLabelText;
    hooks.processMessages = obeyInterrupt;
    initSolver();
    setDefaultSettings();
    for (std::int16_t p = 1; p <= pieceCount; ++p)
        pieces[p] = TPieceRec{.orient = 1, .numOrient = orientCount[p]};
    for (Fix const& f : opts.fixes) {
        pieces[f.piece].orient = f.orient;
        pieces[f.piece].cell = f.cell;
        pieces[f.piece].placed = true;
    }

    if (opts.mode == Options::Mode::count) {
        pauseOn = false;
        if (showLive) hooks.processMessages = obeyInterruptAndShowProgress;
        if (solveCommand() == stComplete) {
            clearProgress();
            out << labelText << '\n';
        }
    } else {
        pauseOn = true;
        // Stops at the first write out refuses: the rest would go nowhere.
        for (long long k = 0; k < opts.firstN && out; ++k) {
            if (k > 0) out << '\n';
            const SolveState r = solveCommand();
            if (r == stFound) {
                printSolution(out);
                continue;
            }
            if (r == stComplete) out << labelText << '\n';
            break;
        }
    }
    hooks = Hooks{};
    return finish(out, err, start);
}

} // namespace kavelo::cli
