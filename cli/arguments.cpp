// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/arguments.h"

#include <algorithm>
#include <limits>
#include <thread>

#include "cli/boards.h"
#include "cli/shown.h"
#include "core/catalog.h"
#include "core/fixing.h"
#include "core/tiling.h"

namespace kavelo::cli {

// Turns the command line into an Options value, and the text of a --fix into a piece lying at a
// checked place on the board. parseArgs walks the arguments once and keeps the --fix texts
// unparsed, because what they may say depends on the board, which a later option can still name.
// parseFix reads one such text against a given board and the pieces fixed before it, and leaves
// the geometry to fixCheck. Bad input leaves parseArgs and parseFix as a thrown UsageError that
// carries the whole message, whereas fixCheck returns its reason as text.
const char* const usageText =
    "Usage: kavelo-cli [--board=B] [--fix L[:O]@C,R[,Z]]... [--distinct] [--threads=N]\n"
    "                  (--count | --first N) [--format=json] [--svg=FILE]\n"
    "       kavelo-cli --orientations[=L] [--board=SOLID]\n"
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
    "                      outside the board; at most 64 lines of 64 characters;\n"
    "                      a piece's capital letter on the five cells it covers\n"
    "                      fixes that piece there, as --fix does; or a box of\n"
    "                      cubes: 2x3x10, 2x5x6 or 3x4x5 (layers x rows x\n"
    "                      columns), or a file that draws a solid of 60 cubes,\n"
    "                      layer after layer, a line of '-' between two layers\n"
    "  --distinct          count or print only one tiling of each set that the\n"
    "                      board's turns and mirror images map onto each other\n"
    "                      (the first of the set in the search's order)\n"
    "  --fix L[:O]@C,R     fix piece L (X W T Z N F U Y V L I P) in its orientation O\n"
    "                      (default 1) with its anchor at column C, row R of the\n"
    "                      board (below); the anchor is the topmost cell of the\n"
    "                      piece's leftmost column; may be repeated; in a solid\n"
    "                      L[:O]@C,R,Z, Z the layer, the anchor the piece's first\n"
    "                      cube in its first layer\n"
    "  --threads=N         search with N threads, 1 to the number of processors\n"
    "                      (the default); the output is the same for every N\n"
    "  --format=json       print the board and the tilings as JSON instead of text\n"
    "  --svg=FILE          also draw the tilings that --first prints on A4 pages:\n"
    "                      FILE, then FILE-2, FILE-3... (before its extension) when\n"
    "                      they do not fit legibly on one\n"
    "  --orientations[=L]  show which shape each orientation number O stands for:\n"
    "                      every orientation of piece L, or of all pieces, as a small\n"
    "                      grid with '@' at the anchor; with the --board of a solid,\n"
    "                      its orientations in space, layer after layer\n"
    "  --help              show this text\n"
    "  --version           show the version\n"
    "\n"
    "On every board columns are numbered from 1 at the left and rows from 0 at the\n"
    "top: a board of R rows and C columns has columns 1..C and rows 0..R-1, as\n"
    "drawn in a board file (the window's board: columns 1..10, rows 0..5). The\n"
    "grids show the rows from the top, each from column 1, with '#' outside the\n"
    "board. A solid's layers count from 0, the first drawn; its grids show each\n"
    "layer so, a line of '-' between two layers.\n"
    "\n"
    "Exit status: 0 done, 1 the output could not be written, 2 bad usage;\n"
    "Ctrl+C stops the search and ends the program by SIGINT (130 in a shell).\n";

namespace {

// Accepts small letters as well as capitals. The call is qualified with kavelo:: because the plain
// name would find this function again and recurse. Callers here take 0 to mean that there is no
// such piece.
std::int16_t pieceOfLetter(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return kavelo::pieceOfLetter(c);
}

// A plain decimal number, or nothing. Numbers too large for an int come back
// as the largest int, which every caller treats as out of range or as "all".
std::optional<int> parseNumber(std::string_view s) {
    // Without this an empty text would read as 0, and "--first=" or a blank coordinate would pass
    // as a number.
    if (s.empty()) return std::nullopt;
    constexpr int largest = std::numeric_limits<int>::max();
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        // Tests before multiplying, so the int never overflows. With v = 214748364, a digit 7
        // gives (2147483647 - 7) / 10 = 214748364, which v does not exceed, and the result is
        // exactly 2147483647; a digit 8 gives 214748363, which v exceeds, so v becomes the largest
        // int. Further digits keep it there, but a later character that is no digit still makes
        // the whole text invalid.
        v = v > (largest - (c - '0')) / 10 ? largest : v * 10 + (c - '0');
    }
    return v;
}

// "-" and digits: a number below zero, which a cell never is.
bool negativeNumber(std::string_view s) {
    // A lone "-" is no number. "-0" does count as below zero, so it ends up off the board instead
    // of meaning 0.
    return s.size() > 1 && s[0] == '-' && parseNumber(s.substr(1));
}

} // namespace

// The orientation in a Fix is counted within its piece, from 1; spaceOrient translates it into the
// form that fixingFit works with.
Placed placedOf(Fix const& f) {
    return Placed{f.piece, spaceOrient(f.piece, f.orient), f.col, f.row, f.layer};
}

// Returns an empty string when the piece fits, otherwise the reason without the option's name,
// which parseFix puts in front. The pieces in earlier are taken as already lying on the board and
// are not checked against each other.
std::string fixCheck(BoardShape const& board, Fix const& fix, std::vector<Fix> const& earlier) {
    // The anchor is tested on its own first, so that the message can give the valid ranges.
    // Columns count from 0 here but from 1 for the user: on the 6x10 board 0 to 9 pass, and the
    // message says 1 to 10.
    if (fix.col < 0 || fix.col >= board.columns || fix.row < 0 || fix.row >= board.rows ||
        fix.layer < 0 || fix.layer >= board.layers)
        return "the cell is off the board (columns 1 to " + std::to_string(board.columns) +
               ", rows 0 to " + std::to_string(board.rows - 1) +
               (board.isSolid() ? ", layers 0 to " + std::to_string(board.layers - 1) : "") + ")";
    std::vector<Placed> lying;
    for (Fix const& f : earlier)
        lying.push_back(placedOf(f));
    const Placed put = placedOf(fix);
    switch (fixingFit(board, lying, put)) {
    case Fit::fits:
        return "";
    case Fit::offBoard:
        return "the piece would stick out of the board";
    // Leaves the switch only to find out which piece is in the way; the other cases return at
    // once.
    case Fit::overlaps:
        break;
    }
    // Which piece it would overlap, when that one is drawn in the board file.
    for (Fix const& f : earlier)
        if (f.line != 0 && fixingFit(board, {placedOf(f)}, put) == Fit::overlaps)
            return std::string("the piece would overlap piece ") + pieceLetter[f.piece] +
                   " drawn in the board file at line " + std::to_string(f.line) + ", column " +
                   std::to_string(f.column);
    return "the piece would overlap another fixed piece";
}

// Checks from left to right: the piece, its orientation, the cell, and last whether it fits, so
// the message names the first thing wrong. On the 6x10 board "L:3@5,0" gives piece L, orientation
// 3, column 4, row 0, layer 0. The caller must pass in earlier every piece already placed, those
// drawn in the board file included, or repeats and overlaps go unnoticed.
Fix parseFix(std::string_view arg, std::vector<Fix> const& earlier, BoardShape const& board) {
    const std::string quoted = "--fix " + quote(arg);
    // Only builds the error; each use has to throw it.
    const auto bad = [&](std::string const& why) { return UsageError{quoted + ": " + why}; };

    const auto at = arg.find('@');
    if (arg.empty() || at == std::string_view::npos)
        throw bad(board.isSolid() ? "expected L[:O]@C,R,Z, for example X@2,1,0 or L:3@5,0,1"
                                  : "expected L[:O]@C,R, for example X@2,1 or L:3@5,0");
    const std::string_view head = arg.substr(0, at);
    const std::string_view where = arg.substr(at + 1);

    // Without a colon, find returns npos and the whole head is the letter, so "L3@5,0" is refused
    // as the unknown piece "L3".
    const std::string_view letter = head.substr(0, head.find(':'));
    const std::int16_t p = letter.size() == 1 ? pieceOfLetter(letter[0]) : 0;
    if (p == 0)
        throw bad(quote(letter) + " is not a piece; the pieces are X W T Z N F U Y V L I P");
    for (Fix const& f : earlier)
        if (f.piece == p)
            throw bad(std::string("piece ") + pieceLetter[p] +
                      (f.line == 0
                           ? " is already fixed"
                           : " is already drawn in the board file at line " +
                                 std::to_string(f.line) + ", column " + std::to_string(f.column)));

    int orient = 1;
    if (head.size() > 1) {
        // A missing or malformed number becomes 0, which is below the range, so "L:@5,0" and
        // "L:x@5,0" get the same message as a number that is too large.
        const int o = (head[1] == ':' ? parseNumber(head.substr(2)) : std::nullopt).value_or(0);
        // The limit depends on the board as well as the piece, since in a solid the orientations
        // are counted in space.
        const int most = orientationCount(board, p);
        if (o < 1 || o > most)
            throw bad(std::string("piece ") + pieceLetter[p] + " has orientations 1 to " +
                      std::to_string(most) + (board.isSolid() ? " in space" : ""));
        orient = o;
    }

    // C,R and, in a solid, ,Z: the layer.
    std::string_view cell = where;
    // On a flat board the layer stays 0, the only one there.
    std::optional<int> layer = 0;
    if (board.isSolid()) {
        // Splits at the last comma: "2,1,0" leaves "2,1" as the cell and "0" as the layer.
        const auto last = where.rfind(',');
        const std::string_view layerText =
            last == std::string_view::npos ? std::string_view() : where.substr(last + 1);
        cell = where.substr(0, last == std::string_view::npos ? 0 : last);
        // A negative layer is well formed but off the board, so it is passed on as -1 for fixCheck
        // to refuse with the valid ranges.
        layer = negativeNumber(layerText) ? -1 : parseNumber(layerText);
        // The rest must still hold a comma. Otherwise "2,1" in a solid would be taken as cell "2"
        // in layer 1, with a message that does not mention the layer.
        if (!layer || cell.find(',') == std::string_view::npos)
            throw bad("expected the cube as C,R,Z (column, row, layer), for example 2,1,0");
    }
    // Splits at the first comma, so a third number on a flat board stays in the row text: "2,1,0"
    // gives the row "1,0", which is no number and is refused.
    const auto comma = cell.find(',');
    const std::string_view colText = cell.substr(0, comma);
    const std::string_view rowText =
        comma == std::string_view::npos ? std::string_view() : cell.substr(comma + 1);
    auto col = parseNumber(colText);
    auto row = comma == std::string_view::npos ? std::nullopt : parseNumber(rowText);
    // A cell left of column 1 or above row 0 is off the board, like one past
    // the other edges.
    if (comma != std::string_view::npos && (col || negativeNumber(colText)) &&
        (row || negativeNumber(rowText))) {
        // Inside this test an empty value can only mean a negative number, so -1 stands for it
        // without hiding a malformed text.
        col = col.value_or(-1);
        row = row.value_or(-1);
    }
    if (!col || !row) throw bad("expected the cell as C,R, for example 2,1");
    // Far off the board stays off it as a 16-bit number.
    const auto clamp = [](int v) { return static_cast<std::int16_t>(std::min(v, 10000)); };
    const Fix fix{
        p, static_cast<std::int16_t>(orient), clamp(*col - 1), clamp(*row), 0, 0, clamp(*layer)};
    if (const std::string problem = fixCheck(board, fix, earlier); !problem.empty())
        throw bad(problem);
    return fix;
}

// Throws at the first bad argument from the left. Rules that involve several options wait until
// after the loop, so the options may come in any order.
Options parseArgs(int argc, const char* const* argv) {
    Options o;
    // Catches two different modes together; the same one given twice is refused earlier, by the
    // list of given names.
    const auto setMode = [&](Options::Mode m, std::string_view arg) {
        if (o.mode != Options::Mode::none)
            throw UsageError{quote(arg) + ": give only one of --count, --first and --orientations"};
        o.mode = m;
    };
    // The options given so far, each by its name, but --fix, which may be
    // given again and again.
    std::vector<std::string_view> given;
    // Those --orientations shows nothing different with.
    std::vector<std::string_view> unused;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Accept both "--opt value" and "--opt=value".
        const auto eq = arg.find('=');
        std::string_view name = arg.substr(0, eq);
        // Tells "--svg", which has no value yet, from "--svg=", whose value is there but empty.
        std::optional<std::string_view> inlineValue;
        if (eq != std::string_view::npos) inlineValue = arg.substr(eq + 1);
        // Call it at most once for an option, as it may step i past the next argument. It takes
        // that argument whatever it looks like: "--first --count" reads "--count" as N and fails
        // there.
        const auto value = [&]() -> std::optional<std::string_view> {
            if (inlineValue) return inlineValue;
            if (i + 1 < argc) return std::string_view(argv[++i]);
            return std::nullopt;
        };
        // Renamed before the check for repeats, so "-h --help" counts as given twice.
        if (name == "-h") name = "--help";
        const bool known = name == "--help" || name == "--count" || name == "--first" ||
                           name == "--fix" || name == "--board" || name == "--distinct" ||
                           name == "--format" || name == "--svg" || name == "--version" ||
                           name == "--orientations" || name == "--threads";
        if (known && name != "--fix") {
            if (std::find(given.begin(), given.end(), name) != given.end())
                throw UsageError{quote(arg) + ": " + std::string(name) + " is given twice"};
            given.push_back(name);
        }
        // --board shows a solid's orientations in space.
        if (known && name != "--help" && name != "--version" && name != "--orientations" &&
            name != "--board")
            unused.push_back(name);

        // An option that takes no value is matched only without one; "--count=5" falls through to
        // the unknown option error.
        if (name == "--help" && !inlineValue) {
            o.help = true;
        } else if (name == "--count" && !inlineValue) {
            setMode(Options::Mode::count, arg);
        } else if (name == "--first") {
            setMode(Options::Mode::first, arg);
            const auto v = value();
            if (!v) throw UsageError{"'--first': missing N, the number of solutions to print"};
            // A number too large for an int arrives as 2147483647 and is accepted.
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
                throw UsageError{"'--board': missing the board: 6x10, 5x12, 4x15, 3x20, 8x8, "
                                 "2x3x10, 2x5x6, 3x4x5 or a file (- for standard input)"};
            o.board = *v;
            o.boardGiven = true;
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
        } else if (name == "--threads") {
            const auto v = value();
            const int most = processors();
            // A missing value and a malformed one both end up empty here and share one message.
            const auto n = v ? parseNumber(*v) : std::nullopt;
            if (!n || *n < 1 || *n > most)
                throw UsageError{"'--threads" + (v ? ' ' + shown(*v) : std::string()) +
                                 "': N must be a whole number from 1 to " + std::to_string(most) +
                                 ", the number of processors"};
            o.threads = *n;
        } else if (name == "--version" && !inlineValue) {
            o.version = true;
        } else if (name == "--orientations") {
            setMode(Options::Mode::orientations, arg);
            // The letter counts only after '='. In "--orientations L" the L is read as an argument
            // of its own and refused as unknown.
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
    // Returns before the checks below, so --help needs no mode. A bad argument anywhere on the
    // line has already thrown by now.
    if (o.help || o.version) return o;
    if (o.mode == Options::Mode::none)
        throw UsageError{"nothing to do: give --count, --first N or --orientations (try --help)"};
    // Names the first such option in the order given; --fix is among them.
    if (o.mode == Options::Mode::orientations && !unused.empty())
        throw UsageError{"'" + std::string(unused.front()) +
                         "': --orientations shows the pieces alone; it takes no other option"};
    if (o.svg && o.mode != Options::Mode::first)
        throw UsageError{"'--svg': it draws the tilings that --first N prints; give --first N"};
    return o;
}

int processors() {
    // hardware_concurrency may return 0 when the number is not known; at least 1 keeps the range
    // for --threads from being empty.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

} // namespace kavelo::cli
