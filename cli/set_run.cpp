// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/set_run.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "cli/boards.h"
#include "cli/cli.h"
#include "cli/files.h"
#include "cli/fixes.h"
#include "cli/grids.h"
#include "cli/json.h"
#include "cli/pages.h"
#include "cli/pieces_file.h"
#include "cli/sheets.h"
#include "cli/shown.h"
#include "cli/stdout_buffer.h"
#include "cli/svg.h"
#include "cli/terminal.h"
#include "cli/words.h"
#include "core/set_tiling.h"

namespace kavelo::cli {

namespace {

// The most a pieces file is read: more than the largest drawing and the
// lines of copies of 61 pieces, so an endless one cannot hang the program.
constexpr std::size_t piecesReadLimit = std::size_t{1} << 22;

std::string where(int line, int column) {
    if (line == 0) return "";
    std::string s = "line " + std::to_string(line);
    if (column != 0) s += ", column " + std::to_string(column);
    return s + ": ";
}

// The text of a file, or of standard input for "-"; or why it cannot be read.
std::optional<std::string> readText(std::string_view source, int& why) {
    const bool fromStdin = source == "-";
    // A string_view need not end in a null character, and open needs one that does.
    const std::string path(source);
    const int fd = fromStdin ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = errno;
        return std::nullopt;
    }
    // Read a piece at a time, so that a small file costs little.
    std::string text;
    char chunk[1 << 16];
    // Each read asks for no more than the room left, so the text holds at most 4194304 bytes (1 <<
    // 22) and whatever follows them is left unread.
    while (text.size() < piecesReadLimit) {
        const ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, piecesReadLimit - text.size()));
        // 0 is the end of the input and a negative count a failure. errno is kept at once, before
        // the close below can change it.
        if (n <= 0) {
            if (n < 0) why = errno;
            break;
        }
        text.append(chunk, static_cast<std::size_t>(n));
    }
    // Standard input was not opened here, so it is left open.
    if (!fromStdin) ::close(fd);
    // A failure part way drops what was read so far. This test needs why to be 0 on entry, as
    // loadPieces sets it; an empty file is no failure and gives an empty text.
    if (why != 0) return std::nullopt;
    return text;
}

// The pieces --pieces names; throws UsageError.
std::vector<DrawnPiece> loadPieces(std::string_view source) {
    // A set's name wins over a file of the same name; such a file can still be reached with a
    // path, as in "./pentominoes".
    if (auto named = namedPieceSet(source)) return *named;
    const std::string prefix = "--pieces " + quote(source) + ": ";
    int why = 0;
    const auto text = readText(source, why);
    if (!text) {
        std::string what = source == "-" ? "cannot read the pieces from standard input"
                                         : "cannot read the pieces file";
        // A missing file with no '/' in its name may well be a misspelt set, so the message lists
        // the sets there are. With a '/', or for any other error, it speaks of the file alone.
        if (source != "-" && why == ENOENT && source.find('/') == std::string_view::npos) {
            what = "neither a set of pieces (";
            for (std::string_view name : pieceSetNames)
                what += std::string(name == pieceSetNames[0] ? "" : " ") + std::string(name);
            what += ") nor a pieces file";
        }
        throw UsageError{prefix + what + ": " + std::strerror(why)};
    }
    // The text has been read by now, so what is wrong from here on lies in its content and is told
    // with its line and column where there is one.
    auto parsed = parsePiecesText(*text);
    if (auto const* e = std::get_if<PiecesError>(&parsed))
        throw UsageError{prefix + where(e->line, e->column) + e->problem};
    return std::get<std::vector<DrawnPiece>>(std::move(parsed));
}

// Turns a piece as drawn into the engine's form, with the parser's mark for any number of copies
// (0) changed to the engine's own. The line and column are dropped, so later messages about the
// piece cannot point into the pieces file.
SetPiece setPieceOf(DrawnPiece const& d) {
    SetPiece p{d.name, {}, d.copies == anyCopies ? anyNumberOfCopies : d.copies, d.oneSided};
    for (PieceCell c : d.cells)
        p.cells.push_back({c.x, c.y, c.z});
    return p;
}

} // namespace

namespace {

// The board's cells against what the pieces cover; throws UsageError.
void checkArea(SetTiling const& t) {
    // When each piece has a set number of copies they must fill the board exactly: twelve
    // pentominoes need 60 cells. With a piece of any number of copies the others need only fit: on
    // 20 cells, fixed copies covering 8 pass and leave 12 to the rest. Passing does not mean that
    // a tiling exists.
    const auto cells = static_cast<long long>(t.cells().size());
    const long long area = t.fixedArea();
    if (!t.anyCopies() && cells != area)
        throw UsageError{"the board has " + std::to_string(cells) + " cells and the pieces cover " +
                         std::to_string(area) + "; they must be the same"};
    if (t.anyCopies() && area > cells)
        throw UsageError{"the board has " + std::to_string(cells) +
                         " cells and the pieces of a fixed number of copies cover " +
                         std::to_string(area) + "; they must fit on it"};
}

// The most placements the engine is given room for: each cell times each
// orientation of each piece, whether it lies on the board or not.
constexpr long long mostPlacements = 1LL << 22;

// A board and pieces within what the engine holds; throws UsageError.
void checkSize(BoardShape const& board, std::vector<SetPiece> const& pieces) {
    // Counts each piece's orientations once, however many copies it has, since copies share the
    // same places. The cells of each piece are normalised first, and whether the board is solid
    // decides if turns in space count.
    long long orients = 0;
    for (SetPiece const& p : pieces)
        orients += static_cast<long long>(
            orientationsOf(normalised(p.cells), board.isSolid(), p.oneSided).size());
    const long long cells = board.cellCount();
    // A product of exactly mostPlacements still passes. On a board of 60 cells that leaves room
    // for 69905 orientations in all.
    if (cells * orients > mostPlacements)
        throw UsageError{"the board's " + std::to_string(cells) + " cells and the pieces' " +
                         std::to_string(orients) +
                         " orientations are more places to try than the search holds (" +
                         std::to_string(mostPlacements) + " of a cell and an orientation)"};
}

// The pieces drawn in the board by name, each one copy fixed where it lies;
// throws UsageError.
std::vector<SetFix> drawnFixes(SetTiling const& t, SetBoard const& board,
                               std::string_view boardName) {
    // Finds, for each drawing, the piece by its name, then the orientation by its shape, then the
    // anchor by its first cell. The fixes come out in the order of board.drawn.
    std::vector<SetFix> fixed;
    for (NamedCells const& d : board.drawn) {
        const std::string at = "--board " + quote(boardName) + ": " + where(d.line, d.column);
        // Relies on the drawn name being in the set, as the index is used below without a test;
        // setUpSet gives loadSetBoard the set's names for this.
        const auto p =
            static_cast<int>(std::find_if(t.pieces().begin(), t.pieces().end(),
                                          [&](SetPiece const& s) { return s.name == d.name; }) -
                             t.pieces().begin());
        const std::string name(1, d.name);
        const auto size = t.pieces()[static_cast<std::size_t>(p)].cells.size();
        // Checked before the shape, so that two copies drawn with one name get a message about the
        // number of cells: a pentomino drawn on 10 cells is told that one copy takes 5.
        if (d.cells.size() != size)
            throw UsageError{at + "piece " + name + " is drawn on " +
                             std::to_string(d.cells.size()) + " cells; one copy is drawn, on " +
                             std::to_string(size)};
        // Normalising takes away where the piece lies on the board, so the shape can be compared
        // with the piece's orientations; its index among them is the orientation's number.
        const Shape shape = normalised(d.cells);
        const auto& orients = t.orientations(p);
        const auto o = std::find(orients.begin(), orients.end(), shape) - orients.begin();
        if (static_cast<std::size_t>(o) == orients.size())
            throw UsageError{at + "the cells of " + name + " are not piece " + name +
                             " in any of its orientations"};
        // The place on the board comes back through the anchor, the number of the first cell in
        // d.cells, so the order of that list matters.
        fixed.push_back(
            {{p, static_cast<int>(o), t.cellNumber(d.cells.front())}, d.line, d.column});
    }
    return fixed;
}

// The cells of a tiling as one name each, '#' outside the board.
std::string gridOf(SetTiling const& t, Layout const& layout, std::uint64_t number) {
    // A cell number from cellsOf is an index into t.cells(), while letters follows board.cells.
    // The two numberings differ, so each cell goes through its column, row and layer.
    BoardShape const& board = t.board();
    std::vector<char> letters(board.cells.size(), '.');
    for (LaidPiece const& p : layout)
        for (const int c : t.cellsOf(p)) {
            CellAt const& at = t.cells()[static_cast<std::size_t>(c)];
            letters[board.indexOf(at.col, at.row, at.layer)] =
                t.pieces()[static_cast<std::size_t>(p.piece)].name;
        }
    return gridText(board, letters, number);
}

// The column is written one higher than it is held, the row and the layer as they are: column 2,
// row 3 gives [3, 3], and on layer 1 of a solid [3, 3, 1].
std::string cellJson(CellAt c, bool solid) {
    return '[' + std::to_string(c.col + 1) + ", " + std::to_string(c.row) +
           (solid ? ", " + std::to_string(c.layer) : "") + ']';
}

// The start of the JSON document: the board, the pieces, the fixed ones.
std::string jsonHead(SetTiling const& t, std::vector<LaidPiece> const& fixed, bool distinct,
                     bool listing) {
    // Leaves the document open: the tilings and the closing brace come from SetListing, whose
    // end() must follow for the JSON to be whole.
    std::string s = "{\n  " + jsonBoard(t.board()) + ",\n  \"pieces\": [";
    for (SetPiece const& p : t.pieces()) {
        // The first piece is told by its address, so the loop must take p by reference; a copy
        // would put a comma before the first one too. Names are letters or digits and need no
        // escaping.
        s += std::string(&p == &t.pieces().front() ? "\n" : ",\n") + "    {\"name\": \"" + p.name +
             "\", \"copies\": " +
             (p.copies == anyNumberOfCopies ? "\"*\"" : std::to_string(p.copies)) +
             ", \"one-sided\": " + (p.oneSided ? "true" : "false") + ", \"cells\": [";
        // These are the piece's own steps, written as held, without the 1 that cellJson adds to a
        // column on the board.
        for (SpaceStep const& c : p.cells)
            s += std::string(&c == &p.cells.front() ? "" : ", ") + '[' + std::to_string(c.dcol) +
                 ", " + std::to_string(c.drow) +
                 (t.inSpace() ? ", " + std::to_string(c.dlayer) : "") + ']';
        s += "]}";
    }
    s += "\n  ],\n  \"distinct\": " + std::string(distinct ? "true" : "false") +
         ",\n  \"fixed\": " + std::to_string(fixed.size()) + ",\n";
    // A count lists no tilings and so has no array; end() makes the same choice when it closes the
    // document.
    if (listing) s += "  \"tilings\": [";
    return s;
}

// One tiling in JSON: its pieces in the set's order, each with its
// orientation (from 1), its anchor and its cells.
std::string jsonTiling(SetTiling const& t, Layout const& layout, std::uint64_t number,
                       std::size_t fixedCount) {
    // Sorts indices, not the pieces, because the place in the layout tells which are fixed: the
    // first fixedCount of them. With pieces 3, 0, 3 and one fixed, the order is 1, 0, 2 and index
    // 0, the first copy of piece 3, is still known as the fixed one.
    std::vector<std::size_t> order(layout.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Stable, so that copies of one piece keep the layout's order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return layout[a].piece < layout[b].piece;
    });
    std::string s = std::string(number == 1 ? "\n" : ",\n") +
                    "    {\"number\": " + std::to_string(number) + ", \"pieces\": [";
    for (const std::size_t i : order) {
        LaidPiece const& p = layout[i];
        s += std::string(i == order.front() ? "\n" : ",\n") + "      {\"name\": \"" +
             t.pieces()[static_cast<std::size_t>(p.piece)].name +
             "\", \"orientation\": " + std::to_string(p.orient + 1) + ", \"anchor\": " +
             cellJson(t.cells()[static_cast<std::size_t>(p.anchor)], t.inSpace()) +
             ", \"cells\": [";
        const std::vector<int> cells = t.cellsOf(p);
        for (std::size_t j = 0; j < cells.size(); ++j)
            s += std::string(j == 0 ? "" : ", ") +
                 cellJson(t.cells()[static_cast<std::size_t>(cells[j])], t.inSpace());
        s += std::string("], \"fixed\": ") + (i < fixedCount ? "true}" : "false}");
    }
    return s + "\n    ]}";
}

// Where the listed tilings go, each written whole: text or JSON.
class SetListing {
  public:
    // Keeps references to the stream, the tiling and the options, which must outlive it. With JSON
    // the head is written here, so making a listing already starts the output.
    SetListing(std::ostream& to, SetTiling const& t, Options const& o,
               std::vector<LaidPiece> const& fixed)
        : out(to), tiling_(t), opts(o), fixedCount(fixed.size()) {
        if (auto const* fd = dynamic_cast<FdOutput const*>(out.rdbuf()))
            flushEach = fd->interactive();
        if (opts.json) put(jsonHead(t, fixed, opts.distinct, opts.mode == Options::Mode::first));
    }
    // The search's callback for each tiling; false asks it to stop, after Ctrl+C or a failed
    // write. The interrupt is looked at first, so a tiling that comes after it is neither counted
    // nor written.
    bool tiling(Layout const& layout) {
        if (interrupted.load(std::memory_order_relaxed)) return false;
        ++listed;
        if (opts.json)
            put(jsonTiling(tiling_, layout, listed, fixedCount));
        else
            put((listed > 1 ? "\n" : "") + gridOf(tiling_, layout, listed));
        // Taken before the next tiling adds its separator, so it marks the last byte this tiling
        // needs.
        endOf.push_back(bytesPut);
        if (flushEach) out.flush();
        if (opts.svg) drawn.push_back(layout);
        return static_cast<bool>(out);
    }
    // Closes the output. JSON gets its count and flags however the search ended; text gets a
    // closing line when the search was complete and nothing otherwise.
    void end(std::uint64_t count, bool complete, bool stopped) {
        std::ostringstream s;
        if (opts.json) {
            // With no tilings the bracket closes at once, giving "[],"; after some it goes on a
            // line of its own.
            if (opts.mode == Options::Mode::first) s << (listed == 0 ? "],\n" : "\n  ],\n");
            s << "  \"count\": " << count << ",\n  \"complete\": " << (complete ? "true" : "false")
              << ",\n  \"stopped\": " << (stopped ? "true" : "false") << "\n}\n";
        } else if (complete) {
            if (listed > 0) s << '\n';
            printComplete(s, count);
        }
        put(s.str());
    }
    // How many listed tilings reached the output whole. With ends at 100, 201 and 302 bytes and
    // 250 delivered, upper_bound stops at the third, so the answer is 2; at exactly 201 it is 2 as
    // well.
    std::uint64_t written() const {
        std::uint64_t reached = bytesPut;
        if (auto const* fd = dynamic_cast<FdOutput const*>(out.rdbuf()))
            reached = fd->delivered();
        else if (!out)
            return listed == 0 ? 0 : listed - 1;
        return static_cast<std::uint64_t>(std::upper_bound(endOf.begin(), endOf.end(), reached) -
                                          endOf.begin());
    }
    std::uint64_t listed = 0;
    std::vector<Layout> drawn; // for the pages

  private:
    // All of the listing's output must pass through here, the JSON head included, or bytesPut
    // would no longer match the bytes delivered. It grows even when the write fails.
    void put(std::string const& s) {
        out << s;
        bytesPut += s.size();
    }
    std::ostream& out;
    SetTiling const& tiling_;
    Options const& opts;
    std::size_t fixedCount;
    bool flushEach = false;
    std::uint64_t bytesPut = 0;
    // bytesPut after each tiling, in rising order as upper_bound needs.
    std::vector<std::uint64_t> endOf;
};

// The search, counting or listing; the tilings counted or listed, and
// whether Ctrl+C stopped it.
std::pair<std::uint64_t, bool> searchSet(Options const& opts, SetTiling const& t,
                                         std::vector<LaidPiece> const& fixed, SetListing& listing,
                                         bool showLive) {
    SetQuery query;
    query.fixed = fixed;
    query.interrupt = &interrupted;
    // 0 threads stands for as many as there are processors.
    query.threads = opts.threads == 0 ? processors() : opts.threads;
    query.distinct = opts.distinct;
    // Ctrl+C may have come while the pieces or the board were read. The listing is still ended, so
    // that JSON already begun is closed.
    if (interrupted.load(std::memory_order_relaxed)) {
        listing.end(0, false, true);
        return {0, true};
    }
    if (opts.mode == Options::Mode::count) {
        // Written by the search's progress callback and read for the live line. Relaxed order is
        // enough, as no other data depends on the number.
        std::atomic<std::uint64_t> found{0};
        TilingResult r;
        {
            // The inner block destroys live before clearProgress runs, so the line is cleared once
            // what shows it is gone.
            std::optional<ProgressThread> live;
            if (showLive) live.emplace(found);
            query.progress = [&](std::uint64_t n) { found.store(n, std::memory_order_relaxed); };
            r = solveSet(t, query, {});
        }
        clearProgress();
        const bool stopped = r.end == TilingEnd::interrupted;
        listing.end(r.count, !stopped, stopped);
        return {r.count, stopped};
    }
    query.limit = static_cast<std::uint64_t>(opts.firstN);
    const TilingResult r = solveSet(t, query, [&](Layout const& l) { return listing.tiling(l); });
    // When listing.tiling refuses a tiling because of Ctrl+C, the search may end as stopped by its
    // callback, not as interrupted, so the flag itself is read too.
    const bool stopped = r.end == TilingEnd::interrupted || interrupted.load();
    // A search the callback stopped without Ctrl+C means that a write failed, and then no ending
    // is written. The listing is called complete only below the limit: 7 found with a limit of 10
    // is complete, while 10 found leaves open whether there are more.
    if (r.end != TilingEnd::stopped || stopped)
        listing.end(listing.listed,
                    r.end == TilingEnd::complete && !stopped && r.count < query.limit, stopped);
    return {listing.listed, stopped};
}

// The pieces and the board, checked; throws UsageError.
struct SetSetup {
    // Optional because the tiling can be built only after the pieces and the board are read and
    // their size is checked.
    std::optional<SetTiling> tiling;
    std::vector<LaidPiece> fixed;
};
SetSetup setUpSet(Options const& opts) {
    // Standard input can be read once, so it cannot give both.
    if (opts.pieces == "-" && opts.board == "-")
        throw UsageError{"'--board -': the pieces are read from standard input; give the board "
                         "as a file"};
    const std::vector<DrawnPiece> drawn = loadPieces(opts.pieces);
    std::string names;
    std::vector<SetPiece> pieces;
    for (DrawnPiece const& d : drawn) {
        names += d.name;
        pieces.push_back(setPieceOf(d));
    }
    auto loaded = loadSetBoard(opts.board, names);
    if (auto const* problem = std::get_if<std::string>(&loaded)) throw UsageError{*problem};
    SetBoard board = std::get<SetBoard>(std::move(loaded));
    // Must come before the tiling is built, which keeps a board and pieces too large for the
    // engine out of it, and before pieces is moved away.
    checkSize(board.shape, pieces);
    SetSetup s;
    s.tiling.emplace(board.shape, std::move(pieces));
    checkArea(*s.tiling);
    // The drawn pieces come first, then each --fix, which is parsed with all the fixes before it
    // at hand.
    std::vector<SetFix> fixes = drawnFixes(*s.tiling, board, opts.board);
    for (std::string_view arg : opts.fixArgs)
        fixes.push_back(parseSetFix(arg, *s.tiling, fixes));
    for (SetFix const& f : fixes)
        s.fixed.push_back(f.laid);
    return s;
}

// The pages of --svg: each laid piece a region of its piece's colour with
// its name on it, so that two copies side by side show the edge between
// them; the fixed ones hatched.
int writeSetPages(Options const& opts, SetTiling const& t, std::size_t fixedCount,
                  std::vector<Layout> const& drawn, bool stopped, WholeFile& firstPage,
                  std::ostream& err) {
    // Colours, legend entries and pieces share one index, the piece's place in the set, so copies
    // of a piece have the same colour.
    const std::vector<std::string> colours = paletteOf(t.pieces().size());
    std::vector<SvgLegendEntry> legend;
    for (std::size_t p = 0; p < colours.size(); ++p)
        legend.push_back({colours[p], t.pieces()[p].name});
    const auto picture = [&](std::size_t i) {
        SvgPicture pic;
        // Region 0 is the white ground, and cells that no piece covers stay in it.
        pic.region.assign(t.board().cells.size(), 0);
        pic.regions.push_back({"#ffffff", false, 0});
        for (LaidPiece const& laid : drawn[i]) {
            for (const int c : t.cellsOf(laid)) {
                CellAt const& at = t.cells()[static_cast<std::size_t>(c)];
                // The number the piece's region will have once it is added below, so the cells
                // must be marked before the push.
                pic.region[t.board().indexOf(at.col, at.row, at.layer)] =
                    static_cast<int>(pic.regions.size());
            }
            const auto p = static_cast<std::size_t>(laid.piece);
            // The size is read before the push and equals this piece's region number, counted from
            // 1. With two fixed pieces regions 1 and 2 are hatched and 3 is not, which needs the
            // fixed ones to lead the layout.
            pic.regions.push_back(
                {colours[p], pic.regions.size() <= fixedCount, t.pieces()[p].name});
        }
        return pic;
    };
    return writePages(opts, t.board(), drawn.size(), picture, legend, fixedCount != 0, stopped,
                      firstPage, err);
}

// --orientations with the pieces of another set: each piece's orientations
// in the generator's order, in the plane, or in space when a piece is solid
// or the board given is; throws UsageError.
void showSetOrientations(Options const& opts, std::ostream& out) {
    const std::vector<DrawnPiece> drawn = loadPieces(opts.pieces);
    std::string names;
    // Decided over the whole set before a single piece is picked, so one solid piece has flat ones
    // shown in space too.
    bool inSpace = false;
    for (DrawnPiece const& d : drawn) {
        names += d.name;
        for (PieceCell const& c : d.cells)
            inSpace = inSpace || c.z != 0;
    }
    if (opts.boardGiven) {
        auto loaded = loadSetBoard(opts.board, names);
        if (auto const* problem = std::get_if<std::string>(&loaded)) throw UsageError{*problem};
        // Throws for a flat board, so past this point the board is solid.
        checkOrientationsBoard(std::get<SetBoard>(loaded).shape);
        inSpace = true;
    }
    std::vector<SheetPiece> sheet;
    for (DrawnPiece const& d : drawn) {
        // Without a name all pieces are shown. A value longer than one character matches none and
        // ends in the error below.
        if (opts.orientationsName && opts.orientationsName->value != std::string_view(&d.name, 1))
            continue;
        SetPiece const p = setPieceOf(d);
        sheet.push_back({d.name, orientationsOf(normalised(p.cells), inSpace, p.oneSided)});
    }
    if (sheet.empty())
        throw UsageError{quote(opts.orientationsName->arg) + ": " +
                         notAPiece(*opts.orientationsName->value, names)};
    printSetOrientations(out, sheet, inSpace);
}

} // namespace

// Everything that can throw UsageError runs inside the try, before any tiling is written, so a
// mistake in the arguments leaves the output empty.
int runSet(Options const& opts, std::ostream& out, std::ostream& err, bool showLive,
           std::chrono::steady_clock::time_point start) {
    SetSetup setup;
    try {
        if (opts.mode == Options::Mode::orientations) {
            showSetOrientations(opts, out);
            return finishRun(out, err, start);
        }
        setup = setUpSet(opts);
    } catch (UsageError const& e) {
        // An input cut short by Ctrl+C can look like a mistake, so the interrupt is told in place
        // of the message.
        if (interrupted.load(std::memory_order_relaxed)) return finishRun(out, err, start);
        err << "kavelo-cli: " << e.message << '\n';
        return exitUsage;
    }
    // The first page's file is made before the search, so that a file that
    // cannot be written is told at once.
    WholeFile firstPage;
    if (opts.svg)
        if (const int why = firstPage.begin(std::string(*opts.svg)))
            return cannotWrite(err, std::string(*opts.svg), why);
    // Made after the page's file, so that a file that cannot be begun is reported before any JSON
    // is written.
    SetListing listing(out, *setup.tiling, opts, setup.fixed);
    const auto [found, stopped] = searchSet(opts, *setup.tiling, setup.fixed, listing, showLive);
    // Brings out a write failure still waiting in the buffer, before out is tested and written()
    // asks what was delivered.
    out.flush();
    // After a failed write the pages are skipped, unless Ctrl+C stopped the run. A failure of the
    // pages decides the exit status ahead of finishRun.
    if (opts.svg && (out || stopped))
        if (const int status = writeSetPages(opts, *setup.tiling, setup.fixed.size(), listing.drawn,
                                             stopped, firstPage, err))
            return status;
    return opts.mode == Options::Mode::count
               ? finishRun(out, err, start, "solutions found so far", found)
               : finishRun(out, err, start, "solutions written", listing.written());
}

} // namespace kavelo::cli
