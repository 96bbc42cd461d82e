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

Placed placedOf(Fix const& f) {
    return Placed{f.piece, spaceOrient(f.piece, f.orient), f.col, f.row, f.layer};
}

std::string fixCheck(BoardShape const& board, Fix const& fix, std::vector<Fix> const& earlier) {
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

namespace {

// The piece of --fix and its orientation, from the part before '@'.
std::pair<std::int16_t, int> pieceAndOrient(std::string_view head, std::vector<Fix> const& earlier,
                                            BoardShape const& board) {
    const std::string_view letter = head.substr(0, head.find(':'));
    const std::int16_t p = letter.size() == 1 ? pieceOfLetter(letter[0]) : 0;
    if (p == 0) throw UsageError{notAPiece(letter)};
    for (Fix const& f : earlier)
        if (f.piece == p)
            throw UsageError{std::string("piece ") + pieceLetter[p] +
                             (f.line == 0 ? " is already fixed"
                                          : " is already drawn in the board file at line " +
                                                std::to_string(f.line) + ", column " +
                                                std::to_string(f.column))};
    if (head.size() == 1) return {p, 1};
    const int o = (head[1] == ':' ? parseNumber(head.substr(2)) : std::nullopt).value_or(0);
    const int most = orientationCount(board, p);
    if (o < 1 || o > most)
        throw UsageError{std::string("piece ") + pieceLetter[p] + " has orientations 1 to " +
                         std::to_string(most) + (board.isSolid() ? " in space" : "")};
    return {p, o};
}

// A number of a cell's place: a count from 0 (or 1), or below zero, which
// is off the board like a place past the other edges.
std::optional<int> coordinate(std::string_view text) {
    return negativeNumber(text) ? std::optional<int>(-1) : parseNumber(text);
}

struct Place {
    int col = 0, row = 0, layer = 0;
};

// The anchor's place of --fix, from the part after '@': C,R, and ,Z in a
// solid, as the user counts them.
Place placeOf(std::string_view where, BoardShape const& board) {
    const std::string expected =
        board.isSolid() ? "expected the cube as C,R,Z (column, row, layer), for example 2,1,0"
                        : "expected the cell as C,R, for example 2,1";
    std::string_view cell = where;
    std::optional<int> layer = 0;
    if (board.isSolid()) {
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
    return {*col, *row, *layer};
}

} // namespace

Fix parseFix(std::string_view arg, std::vector<Fix> const& earlier, BoardShape const& board) {
    try {
        const auto at = arg.find('@');
        if (arg.empty() || at == std::string_view::npos)
            throw UsageError{board.isSolid()
                                 ? "expected L[:O]@C,R,Z, for example X@2,1,0 or L:3@5,0,1"
                                 : "expected L[:O]@C,R, for example X@2,1 or L:3@5,0"};
        const auto [p, orient] = pieceAndOrient(arg.substr(0, at), earlier, board);
        const Place place = placeOf(arg.substr(at + 1), board);
        // Far off the board stays off it as a 16-bit number; column 0 and
        // below are off it too.
        const auto clamp = [](int v) { return static_cast<std::int16_t>(std::min(v, 10000)); };
        const Fix fix{p,
                      static_cast<std::int16_t>(orient),
                      clamp(place.col - 1),
                      clamp(place.row),
                      0,
                      0,
                      clamp(place.layer)};
        if (const std::string problem = fixCheck(board, fix, earlier); !problem.empty())
            throw UsageError{problem};
        return fix;
    } catch (UsageError const& e) {
        throw UsageError{"--fix " + quote(arg) + ": " + e.message};
    }
}

} // namespace kavelo::cli
