// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/options.h"

#include <algorithm>
#include <array>
#include <thread>

#include "cli/pieces_file.h"
#include "cli/shown.h"
#include "cli/words.h"
#include "core/catalog.h"

namespace kavelo::cli {

namespace {

// Turns the command line into Options by way of one table, whose rows say how an option takes its
// value, what its help is and which function applies it. parseArgs looks for --help and --version
// first, then for --pieces, and then passes each word through readWord and take, which calls the
// row's function. The help text and the completion words come from the same table, so a new row
// reaches them too. Mistakes leave as UsageError, and rules about combinations of options wait
// until every word is read.
void setMode(Options& o, Options::Mode m, std::string_view arg) {
    if (o.mode != Options::Mode::none)
        throw UsageError{quote(arg) + ": give only one of --count, --first and --orientations"};
    o.mode = m;
}

void applyCount(Options& o, Given const& g) {
    setMode(o, Options::Mode::count, g.arg);
}

void applyFirst(Options& o, Given const& g) {
    // The mode is claimed before N is looked at, so a second mode is reported as such even when
    // its number is bad.
    setMode(o, Options::Mode::first, g.arg);
    if (!g.value) throw UsageError{"'--first': missing N, the number of solutions to print"};
    const auto n = parseNumber(*g.value);
    if (!n || *n < 1)
        throw UsageError{"'--first " + shown(*g.value) +
                         "': N must be a whole number of at least 1"};
    o.firstN = *n;
}

void applyBoard(Options& o, Given const& g) {
    // An empty value, as "--board=" gives, counts as missing.
    if (!g.value || g.value->empty())
        throw UsageError{"'--board': missing the board: " + boardNamesInWords() +
                         " or a file (- for standard input)"};
    o.board = *g.value;
    o.boardGiven = true;
}

void applyPieces(Options& o, Given const& g) {
    if (!g.value || g.value->empty())
        throw UsageError{"'--pieces': missing the pieces: a named set (" + pieceSetsInWords() +
                         ")" + " or a pieces file (- for standard input)"};
    o.pieces = *g.value;
}

void applyDistinct(Options& o, Given const&) {
    o.distinct = true;
}

void applyFix(Options& o, Given const& g) {
    if (!g.value) throw UsageError{"'--fix': missing the piece and cell, L[:O]@C,R"};
    // Kept as text, since its meaning depends on the board and the pieces, which may come later on
    // the command line.
    o.fixArgs.push_back(*g.value);
}

void applyThreads(Options& o, Given const& g) {
    const int most = processors();
    const auto n = g.value ? parseNumber(*g.value) : std::nullopt;
    // With 8 processors, 1 to 8 pass and 0 and 9 are refused; a missing value and text that is no
    // number get the same message.
    if (!n || *n < 1 || *n > most)
        throw UsageError{"'--threads" + (g.value ? ' ' + shown(*g.value) : std::string()) +
                         "': N must be a whole number from 1 to " + std::to_string(most) +
                         ", the number of processors"};
    o.threads = *n;
}

void applyFormat(Options& o, Given const& g) {
    if (!g.value) throw UsageError{"'--format': missing the format, text or json"};
    if (*g.value != "text" && *g.value != "json")
        throw UsageError{"'--format " + shown(*g.value) + "': the formats are text and json"};
    o.json = *g.value == "json";
}

void applySvg(Options& o, Given const& g) {
    if (!g.value || g.value->empty())
        throw UsageError{"'--svg': missing the name of the file to write"};
    o.svg = *g.value;
}

void applyOrientations(Options& o, Given const& g) {
    setMode(o, Options::Mode::orientations, g.arg);
    // Without a value every piece is shown, and the orientationsOf and orientationsName fields
    // stay as they were.
    if (!g.value) return;
    o.orientationsName = g;
    // Another set's names are known once its pieces are read.
    if (o.pieces != pieceSetNames[0]) return;
    // 0 stands for no piece, and a name that is empty or longer than one character gives it too.
    o.orientationsOf = g.value->size() == 1 ? pieceOfLetter((*g.value)[0]) : 0;
    if (o.orientationsOf == 0) throw UsageError{quote(g.arg) + ": " + notAPiece(*g.value)};
}

void applyHelp(Options& o, Given const&) {
    o.help = true;
}

void applyVersion(Options& o, Given const&) {
    o.version = true;
}

using Takes = OptionRow::Takes;
using Values = OptionRow::Values;

// The rows' order is the order of the help text and of the completion words. In each row the
// fourth entry holds the words offered for completion, separated by spaces; the fifth is the form
// shown in the help, and a line break in the sixth starts a new help line. The flag before the
// function says whether the option may stand beside --orientations, whose own row must therefore
// have true.
constexpr std::array options{
    OptionRow{"--count", Takes::nothing, Values::none, "--count", "--count",
              "count every tiling; prints the final answer,\n"
              "e.g. \"9356 : complete!\"",
              false, applyCount},
    OptionRow{"--first", Takes::value, Values::number, "--first", "--first N",
              "print the first N tilings, one grid of letters each", false, applyFirst},
    OptionRow{"--board", Takes::value, Values::boardOrFile, "--board=", "--board=B",
              "the board: 6x10 (the default), 5x12, 4x15 or 3x20 (rows x\n"
              "columns), 8x8 (with a 2 x 2 hole in its centre), or a\n"
              "file (- for standard input) that draws any board of 60\n"
              "cells, one row a line: '.' a cell, '#', 'x' or a space\n"
              "outside the board; at most 64 lines of 64 characters;\n"
              "a piece's capital letter on the five cells it covers\n"
              "fixes that piece there, as --fix does; or a box of\n"
              "cubes: 2x3x10, 2x5x6 or 3x4x5 (layers x rows x\n"
              "columns), or a file that draws a solid of 60 cubes,\n"
              "layer after layer, a line of '-' between two layers",
              true, applyBoard},
    OptionRow{"--pieces", Takes::value, Values::pieceSet, "--pieces=", "--pieces=SET",
              "the pieces: pentominoes (the default, the twelve once\n"
              "each), one-sided-pentominoes, tetrominoes,\n"
              "one-sided-tetrominoes, hexominoes or pentacubes (each\n"
              "piece once), or a file (- for standard input) that draws\n"
              "pieces as a board is drawn, each letter or digit but 'x'\n"
              "naming one, then lines \"NAME: COUNT\" (COUNT a number or\n"
              "'*' for any number) or \"NAME: one-sided\"; with other\n"
              "pieces a board may have any number of cells (also RxC or\n"
              "LxRxC, any box), the tilings are counted as layouts\n"
              "(copies not told apart), and a piece's name drawn in the\n"
              "board fixes one copy there",
              true, applyPieces},
    OptionRow{"--distinct", Takes::nothing, Values::none, "--distinct", "--distinct",
              "count or print only one tiling of each set that the\n"
              "board's turns and mirror images map onto each other\n"
              "(the first of the set in the search's order); with\n"
              "other --pieces, a mirror image only where the set holds\n"
              "each one-sided piece's mirror image as often",
              false, applyDistinct},
    OptionRow{"--fix", Takes::value, Values::piece, "--fix", "--fix L[:O]@C,R",
              "fix piece L (X W T Z N F U Y V L I P) in its orientation O\n"
              "(default 1) with its anchor at column C, row R of the\n"
              "board (below); the anchor is the topmost cell of the\n"
              "piece's leftmost column; may be repeated; in a solid\n"
              "L[:O]@C,R,Z, Z the layer, the anchor the piece's first\n"
              "cube in its first layer; with other --pieces, L is a\n"
              "piece's name, repeated up to its copies",
              false, applyFix},
    OptionRow{"--threads", Takes::value, Values::number, "--threads=", "--threads=N",
              "search with N threads, 1 to the number of processors\n"
              "(the default); the output is the same for every N",
              false, applyThreads},
    OptionRow{"--format", Takes::value, Values::format, "--format=", "--format=json",
              "print the board and the tilings as JSON instead of text", false, applyFormat},
    OptionRow{"--svg", Takes::value, Values::file, "--svg=", "--svg=FILE",
              "also draw the tilings that --first prints on A4 pages:\n"
              "FILE, then FILE-2, FILE-3... (before its extension) when\n"
              "they do not fit legibly on one; other --pieces each\n"
              "in a colour of its own, its name written on each copy",
              false, applySvg},
    OptionRow{"--orientations", Takes::valueAfterEquals, Values::piece,
              "--orientations --orientations=", "--orientations[=L]",
              "show which shape each orientation number O stands for:\n"
              "every orientation of piece L, or of all pieces, as a small\n"
              "grid with '@' at the anchor; with the --board of a solid,\n"
              "its orientations in space, layer after layer; with\n"
              "other --pieces, theirs, in space when a piece is solid",
              true, applyOrientations},
    OptionRow{"--help", Takes::nothing, Values::none, "--help", "--help", "show this text", true,
              applyHelp},
    OptionRow{"--version", Takes::nothing, Values::none, "--version", "--version",
              "show the version", true, applyVersion},
};

// Ends with an empty line, because the option rows are appended directly after it.
constexpr std::string_view usageHead =
    "Usage: kavelo-cli [--board=B] [--pieces=SET] [--fix L[:O]@C,R[,Z]]... [--distinct]\n"
    "                  [--threads=N] (--count | --first N) [--format=json] [--svg=FILE]\n"
    "       kavelo-cli --orientations[=L] [--pieces=SET] [--board=SOLID]\n"
    "\n"
    "Tiles a board of 60 cells with the twelve five-cell pieces, by default the\n"
    "window's board of 10 columns by 6 rows; or any board with other pieces.\n"
    "\n";

constexpr std::string_view usageTail =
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

// The width of the column of option names in --help.
constexpr std::size_t synopsisWidth = 20;

OptionRow const* optionNamed(std::string_view name) {
    // -h has no row of its own; mapped here, it behaves as --help everywhere, also when repeats
    // are looked for.
    if (name == "-h") name = "--help";
    // Names must match whole: a shortened option finds no row and is later refused as unknown.
    for (OptionRow const& row : options)
        if (row.name == name) return &row;
    return nullptr;
}

// One word of a command line: the option it names (nullptr for none) and
// its value, read as the option takes it. Moves i past the value when the
// value is the next word.
struct Word {
    OptionRow const* row = nullptr;
    std::string_view name;
    Given given;
};

// Every pass over the command line reads its words through this function, so they all agree on
// which words are values and which are options.
Word readWord(int argc, const char* const* argv, int& i) {
    Word w;
    w.given.arg = argv[i];
    // Accept both "--opt value" and "--opt=value".
    const auto eq = w.given.arg.find('=');
    // Without '=' the whole word is the name; "--board=6x10" splits into "--board" and "6x10", and
    // only the first '=' counts.
    w.name = w.given.arg.substr(0, eq);
    w.row = optionNamed(w.name);
    // Takes the table's spelling, so that -h and --help compare as the same name.
    if (w.row) w.name = w.row->name;
    if (eq != std::string_view::npos)
        w.given.value = w.given.arg.substr(eq + 1);
    else if (w.row && w.row->takes == Takes::value && i + 1 < argc)
        w.given.value = std::string_view(argv[++i]);
    // For "--first 5" at position 1, i is now 2 and the caller's loop goes on at 3. An option that
    // takes its value only after '=' leaves the next word alone, so "--orientations L" does not
    // join the two.
    return w;
}

// Whether the command line asks for name (--help or --version), written
// without a value, anywhere but as another option's value.
bool asksFor(int argc, const char* const* argv, std::string_view name) {
    // Starts after the program's name. Stepping by readWord keeps "--board --help" from counting
    // as a request for help, since that word is the board's value.
    for (int i = 1; i < argc; ++i) {
        const Word w = readWord(argc, argv, i);
        if (w.name == name && w.given.arg.find('=') == std::string_view::npos) return true;
    }
    return false;
}

// The options given so far, each by its name, but --fix, which may be given
// again and again; and the first that --orientations shows nothing different
// with.
struct Seen {
    std::vector<std::string_view> given;
    // Stays empty while all options so far may stand beside --orientations; otherwise it keeps the
    // first that may not, for parseArgs to name.
    std::string_view unused;
};

void take(Options& o, Word const& w, Seen& seen) {
    // Must come first, since the steps after it use the row.
    if (!w.row) throw UsageError{quote(w.given.arg) + ": unknown option (try --help)"};
    if (w.name != "--fix") {
        // Repeats are found by the name alone, so "--board=6x10 --board 5x12" is refused although
        // the two are written differently.
        if (std::find(seen.given.begin(), seen.given.end(), w.name) != seen.given.end())
            throw UsageError{quote(w.given.arg) + ": " + std::string(w.name) + " is given twice"};
        seen.given.push_back(w.name);
    }
    // Only noted here, not refused, because --orientations may still follow.
    if (!w.row->withOrientations && seen.unused.empty()) seen.unused = w.name;
    // An option without a value refuses one after '=', even an empty one: "--count=5" is reported
    // as unknown.
    if (w.row->takes == Takes::nothing && w.given.value)
        throw UsageError{quote(w.given.arg) + ": unknown option (try --help)"};
    w.row->apply(o, w.given);
}

} // namespace

// Lets other files walk the table without knowing its length; options lasts as long as the
// program, so the span stays valid.
const std::span<const OptionRow> optionTable = options;

std::string const& usageText() {
    // Built at the first call and kept, so the returned reference stays valid for later callers.
    static const std::string text = [] {
        std::string s(usageHead);
        for (OptionRow const& row : options) {
            std::string_view help = row.help;
            std::string lead = "  " + std::string(row.synopsis);
            // Pads the synopsis to 22 characters, the two spaces in front included. resize would
            // also cut a longer one, so a synopsis must stay below 20 characters to be whole with
            // a gap after it; "--orientations[=L]" has 18.
            lead.resize(2 + synopsisWidth, ' ');
            while (!help.empty()) {
                // On the last line find gives npos, which min turns into the length of what is
                // left.
                const auto end = std::min(help.find('\n'), help.size());
                s += lead + std::string(help.substr(0, end)) + '\n';
                // Skips the line break as well, but never past the end, which remove_prefix does
                // not allow; the last line thus leaves help empty and ends the loop.
                help.remove_prefix(std::min(end + 1, help.size()));
                // Further lines of the same option have blanks in place of the synopsis.
                lead.assign(2 + synopsisWidth, ' ');
            }
        }
        return s + std::string(usageTail);
    }();
    return text;
}

std::vector<std::string> completionOptions() {
    std::vector<std::string> words;
    for (OptionRow const& row : options) {
        std::string_view offered = row.offered;
        while (!offered.empty()) {
            // Splits at spaces, so one row can offer several words: --orientations is offered both
            // bare and with a '=' at its end.
            const auto end = std::min(offered.find(' '), offered.size());
            words.emplace_back(offered.substr(0, end));
            offered.remove_prefix(std::min(end + 1, offered.size()));
        }
    }
    return words;
}

std::vector<std::string> completionValues(OptionRow::Values values) {
    std::vector<std::string> words;
    switch (values) {
    case Values::boardOrFile:
        words.assign(std::begin(boardNames), std::end(boardNames));
        // Standard input, which stands beside the names because a file is accepted too.
        words.emplace_back("-");
        break;
    case Values::piece:
        // Starts at 1, since 0 stands for no piece.
        for (std::int16_t p = 1; p <= pieceCount; ++p)
            words.emplace_back(1, pieceLetter[p]);
        break;
    case Values::format:
        words = {"text", "json"};
        break;
    case Values::pieceSet:
        words.assign(std::begin(pieceSetNames), std::end(pieceSetNames));
        words.emplace_back("-");
        break;
    // These kinds have no fixed words to offer, so the list stays empty.
    case Values::none:
    case Values::number:
    case Values::file:
        break;
    }
    return words;
}

Options parseArgs(int argc, const char* const* argv) {
    Options o;
    // Looked for before anything is checked, so a request for help is met even beside a mistaken
    // option. When both are asked for, --help wins.
    if (asksFor(argc, argv, "--help") || asksFor(argc, argv, "--version")) {
        (asksFor(argc, argv, "--help") ? o.help : o.version) = true;
        return o;
    }
    // The pieces first, which the name given to --orientations is one of.
    for (int i = 1; i < argc; ++i)
        if (const Word w = readWord(argc, argv, i); w.name == "--pieces" && w.given.value) {
            // Without this pass, "--orientations=A --pieces=SET" would check A against the default
            // set, as --pieces is applied only later. The first --pieces is enough, because take
            // refuses a second.
            o.pieces = *w.given.value;
            break;
        }
    Seen seen;
    // readWord moves i past a value that is its own word, so take sees each option once, together
    // with its value.
    for (int i = 1; i < argc; ++i)
        take(o, readWord(argc, argv, i), seen);
    // This and the two checks below need the whole command line, so the order of the options makes
    // no difference to them.
    if (o.mode == Options::Mode::none)
        throw UsageError{"nothing to do: give --count, --first N or --orientations (try --help)"};
    if (o.mode == Options::Mode::orientations && !seen.unused.empty())
        throw UsageError{"'" + std::string(seen.unused) +
                         "': --orientations shows the pieces alone; it takes no other option"};
    if (o.svg && o.mode != Options::Mode::first)
        throw UsageError{"'--svg': it draws the tilings that --first N prints; give --first N"};
    return o;
}

int processors() {
    // hardware_concurrency may return 0 when the number is unknown; 1 in its place keeps the range
    // that --threads accepts from being empty.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

} // namespace kavelo::cli
