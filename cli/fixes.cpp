// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/fixes.h"

#include <algorithm>
#include <optional>

#include "cli/boards.h"
#include "cli/shown.h"
#include "cli/words.h"
#include "core/catalog.h"
#include "core/fixing.h"
#include "core/tiling.h"

namespace kavelo::cli {

namespace {

// Turns --fix arguments into placed pieces and refuses with a one-line message those that cannot
// lie where they are put. parseFix, for the twelve pieces, and parseSetFix, for another set, each
// give readFix a callback that resolves the piece's name; readFix takes the text apart, and the
// caller then tests the place against the board and the earlier fixes. A problem travels as a
// UsageError with the bare message, and those two functions rethrow it with the quoted argument in
// front. The earlier list must hold what was accepted before, since overlaps and repeats are found
// only against it.
const std::string stickingOut = "the piece would stick out of the board";

// The piece a fixed piece would overlap: piece `name` drawn in the board file
// at line, column, or (line 0) another fixed piece.
std::string overlapping(char name, int line, int column) {
    if (line == 0) return "the piece would overlap another fixed piece";
    return std::string("the piece would overlap piece ") + name +
           " drawn in the board file at line " + std::to_string(line) + ", column " +
           std::to_string(column);
}

// A piece of `copies` copies fixed as often as that, the last of them drawn
// in the board file at line, column (or given by --fix, line 0).
std::string alreadyFixed(char name, int copies, int line, int column) {
    // Several copies have no single place to name, so only their number is given: with 3 copies of
    // A, "the 3 copies of piece A are already fixed".
    if (copies > 1)
        return "the " + std::to_string(copies) + " copies of piece " + name + " are already fixed";
    return std::string("piece ") + name +
           (line == 0 ? " is already fixed"
                      : " is already drawn in the board file at line " + std::to_string(line) +
                            ", column " + std::to_string(column));
}

} // namespace

Placed placedOf(Fix const& f) {
    // Orientations change numbering here: a Fix counts them within its piece from 1, while the
    // engine's number runs over the catalogue; the JSON listing goes back through
    // spaceCatalogue.numberOf.
    return Placed{f.piece, spaceOrient(f.piece, f.orient), f.col, f.row, f.layer};
}

std::string offBoard(BoardShape const& board, int col, int row, int layer) {
    // Only the rectangle (or box) is tested, so a cell that is a hole within it passes here and is
    // left to the later checks of the whole piece.
    if (col >= 0 && col < board.columns && row >= 0 && row < board.rows && layer >= 0 &&
        layer < board.layers)
        return "";
    // The arguments count columns from 0 but the message counts them from 1: a board of 10 columns
    // and 6 rows reads "columns 1 to 10, rows 0 to 5".
    return "the cell is off the board (columns 1 to " + std::to_string(board.columns) +
           ", rows 0 to " + std::to_string(board.rows - 1) +
           (board.isSolid() ? ", layers 0 to " + std::to_string(board.layers - 1) : "") + ")";
}

std::string fixCheck(BoardShape const& board, Fix const& fix, std::vector<Fix> const& earlier) {
    // The anchor is tested first, so a mistyped place gets the message with the valid ranges
    // rather than the one about sticking out.
    if (std::string off = offBoard(board, fix.col, fix.row, fix.layer); !off.empty()) return off;
    std::vector<Placed> lying;
    for (Fix const& f : earlier)
        lying.push_back(placedOf(f));
    const Placed put = placedOf(fix);
    // All earlier pieces are tested at once; only an overlap needs the second pass below, which
    // tries them one by one to find the piece to name.
    switch (fixingFit(board, lying, put)) {
    case Fit::fits:
        return "";
    case Fit::offBoard:
        return stickingOut;
    case Fit::overlaps:
        break;
    }
    // Which piece it would overlap, when that one is drawn in the board file.
    for (Fix const& f : earlier)
        if (f.line != 0 && fixingFit(board, {placedOf(f)}, put) == Fit::overlaps)
            return overlapping(pieceLetter[f.piece], f.line, f.column);
    return overlapping(0, 0, 0);
}

namespace {

// A number of a cell's place: a count from 0 (or 1), or below zero, which
// is off the board like a place past the other edges.
std::optional<int> coordinate(std::string_view text) {
    // Each negative number becomes -1, however large, while text that is no number gives nothing
    // and so a different message.
    return negativeNumber(text) ? std::optional<int>(-1) : parseNumber(text);
}

// The anchor's place of --fix, from the part after '@': C,R, and ,Z in a
// solid, as the user counts them; column and row from 0 here.
void readPlace(std::string_view where, bool solid, std::string const& expected, FixWords& w) {
    std::string_view cell = where;
    // On a flat board the layer keeps this 0, so the test for unreadable numbers below passes it.
    std::optional<int> layer = 0;
    if (solid) {
        // Splitting at the last comma leaves C,R for the common code: "2,1,0" gives the cell "2,1"
        // and layer 0, while "2,1" leaves "2", which is refused for want of a comma.
        const auto last = where.rfind(',');
        if (last == std::string_view::npos) throw UsageError{expected};
        cell = where.substr(0, last);
        layer = coordinate(where.substr(last + 1));
    }
    const auto comma = cell.find(',');
    if (comma == std::string_view::npos) throw UsageError{expected};
    const auto col = coordinate(cell.substr(0, comma));
    const auto row = coordinate(cell.substr(comma + 1));
    if (!col || !row || !layer) throw UsageError{expected};
    // Far off the board stays off it; column 0 and below are off it too.
    const auto clamp = [](int v) { return std::min(v, 10000); };
    // Only the column shifts, from 1-based to 0-based: "2,1" becomes column 1, row 1. The upper
    // bound of 10000 also fits in 16 bits, which parseFix relies on when it narrows these values.
    w.col = clamp(*col - 1), w.row = clamp(*row), w.layer = clamp(*layer);
}

} // namespace

FixWords readFix(std::string_view arg, bool solid, FixNaming const& naming,
                 std::function<FixPiece(std::string_view name)> const& piece) {
    const auto at = arg.find('@');
    if (arg.empty() || at == std::string_view::npos)
        throw UsageError{"expected " + naming.word +
                         (solid ? "[:O]@C,R,Z, for example " + naming.solidExample
                                : "[:O]@C,R, for example " + naming.flatExample)};
    // For "L:3@5,0" the head is "L:3". The piece is looked up before its orientation is read,
    // because the valid range depends on the piece; an unknown piece is thus reported before a bad
    // orientation or place.
    const std::string_view head = arg.substr(0, at);
    const FixPiece p = piece(head.substr(0, head.find(':')));
    FixWords w;
    if (const auto colon = head.find(':'); colon != std::string_view::npos) {
        // Text that is no number becomes 0, below the range, and so gets the same message as an
        // orientation too high.
        w.orient = parseNumber(head.substr(colon + 1)).value_or(0);
        if (w.orient < 1 || w.orient > p.orientations)
            throw UsageError{"piece " + p.name + " has orientations 1 to " +
                             std::to_string(p.orientations) + (solid ? " in space" : "")};
    }
    readPlace(arg.substr(at + 1), solid,
              solid ? "expected the cube as C,R,Z (column, row, layer), for example 2,1,0"
                    : "expected the cell as C,R, for example 2,1",
              w);
    return w;
}

Fix parseFix(std::string_view arg, std::vector<Fix> const& earlier, BoardShape const& board) {
    try {
        // Set by the callback as a side effect, because readFix returns only the orientation and
        // place; it is valid once readFix has returned.
        std::int16_t p = 0;
        const auto piece = [&](std::string_view letter) {
            // Pieces count from 1, so 0 stands for no piece, and a name that is empty or longer
            // than one character gives 0 as well.
            p = letter.size() == 1 ? pieceOfLetter(letter[0]) : 0;
            if (p == 0) throw UsageError{notAPiece(letter)};
            for (Fix const& f : earlier)
                if (f.piece == p)
                    throw UsageError{alreadyFixed(pieceLetter[p], 1, f.line, f.column)};
            return FixPiece{std::string(1, pieceLetter[p]), orientationCount(board, p)};
        };
        const FixWords w =
            readFix(arg, board.isSolid(), {"L", "X@2,1 or L:3@5,0", "X@2,1,0 or L:3@5,0,1"}, piece);
        const auto small = [](int v) { return static_cast<std::int16_t>(v); };
        // The two zeros are the line and column, which mark the piece as given by --fix and not
        // drawn in a board file.
        const Fix fix{p, small(w.orient), small(w.col), small(w.row), 0, 0, small(w.layer)};
        if (const std::string problem = fixCheck(board, fix, earlier); !problem.empty())
            throw UsageError{problem};
        return fix;
    } catch (UsageError const& e) {
        throw UsageError{"--fix " + quote(arg) + ": " + e.message};
    }
}

SetFix parseSetFix(std::string_view arg, SetTiling const& t, std::vector<SetFix> const& earlier) {
    try {
        // The piece's index in t.pieces(), from 0, filled in by the callback as in parseFix.
        int p = -1;
        // One character per piece in the set's order, so a position in the string is the piece's
        // index: with pieces A, B and C, "B" is found at 1.
        std::string names;
        for (SetPiece const& piece : t.pieces())
            names += piece.name;
        const auto piece = [&](std::string_view name) {
            const auto at = name.size() == 1 ? names.find(name[0]) : std::string::npos;
            if (at == std::string::npos) throw UsageError{notAPiece(name, names)};
            p = static_cast<int>(at);
            SetPiece const& sp = t.pieces()[at];
            // Counts the copies fixed so far and keeps the latest for the message. With 2 copies,
            // the second passes with a count of 1 and a third is refused at 2; a piece with any
            // number of copies has no limit.
            int fixed = 0;
            SetFix const* last = nullptr;
            for (SetFix const& f : earlier)
                if (f.laid.piece == p) ++fixed, last = &f;
            if (sp.copies != anyNumberOfCopies && fixed >= sp.copies)
                throw UsageError{alreadyFixed(sp.name, sp.copies, last->line, last->column)};
            return FixPiece{std::string(1, sp.name), static_cast<int>(t.orientations(p).size())};
        };
        // Built from the set's first piece so that the example names one that exists; the set must
        // hold at least one.
        const std::string example = std::string(1, t.pieces().front().name) + "@2,1";
        const FixWords w = readFix(arg, t.inSpace(), {"NAME", example, example + ",0"}, piece);
        if (std::string off = offBoard(t.board(), w.col, w.row, w.layer); !off.empty())
            throw UsageError{off};
        // The orientation goes from 1-based, as typed, to the 0-based index used by LaidPiece.
        const SetFix fix{{p, w.orient - 1, t.cellNumber({w.col, w.row, w.layer})}, 0, 0};
        // A negative anchor means that the place has no cell on the board; cellsOf is not asked
        // then, and the empty list takes the same refusal as a piece that sticks out.
        const std::vector<int> cells =
            fix.laid.anchor < 0 ? std::vector<int>{} : t.cellsOf(fix.laid);
        if (cells.empty()) throw UsageError{stickingOut};
        // Two copies overlap when they share a cell number; the first such copy in earlier is the
        // one named.
        for (SetFix const& f : earlier) {
            const std::vector<int> theirs = t.cellsOf(f.laid);
            for (const int c : cells)
                if (std::find(theirs.begin(), theirs.end(), c) != theirs.end())
                    throw UsageError{overlapping(
                        t.pieces()[static_cast<std::size_t>(f.laid.piece)].name, f.line, f.column)};
        }
        return fix;
    } catch (UsageError const& e) {
        throw UsageError{"--fix " + quote(arg) + ": " + e.message};
    }
}

} // namespace kavelo::cli
