// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces fixed by --fix: their piece, orientation and place on the
// board, and the one line each mistake in them is refused with.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/boards.h"
#include "cli/options.h"
#include "core/board_shape.h"
#include "core/set_tiling.h"
#include "core/tiling.h"

namespace kavelo::cli {

// The piece and place of one --fix argument on board, checked against the
// pieces fixed before it; throws UsageError.
Fix parseFix(std::string_view arg, std::vector<Fix> const& earlier, BoardShape const& board);

// A --fix argument taken apart: its orientation within the piece (from 1)
// and its anchor's column, row and layer, all from 0 (a column or row below
// zero, or very far, off the board).
struct FixWords {
    int orient = 1;
    int col = 0, row = 0, layer = 0;
};

// What the messages of a malformed --fix call the piece ("L"), with an
// example of the argument on a flat board and in a solid.
struct FixNaming {
    std::string word, flatExample, solidExample;
};

// The piece a --fix names: its name as the messages show it and how many
// orientations it has.
struct FixPiece {
    std::string name;
    int orientations = 0;
};

// Takes a --fix argument apart, NAME[:O]@C,R (and ,Z in a solid): `piece`
// is given the part before ':' or '@' and returns the piece, or throws
// UsageError when it is none or cannot be fixed again. Throws UsageError
// with the line's problem alone, without the argument.
FixWords readFix(std::string_view arg, bool solid, FixNaming const& naming,
                 std::function<FixPiece(std::string_view name)> const& piece);

// "the cell is off the board (columns 1 to C, ...)" when the cell lies off
// the board's columns, rows or layers; "" when on them.
std::string offBoard(BoardShape const& board, int col, int row, int layer);

// What keeps fix from being fixed on board beside the pieces fixed before it,
// or "" when nothing does: its anchor on the board's rectangle, every cell on
// the board, none on an earlier piece.
std::string fixCheck(BoardShape const& board, Fix const& fix, std::vector<Fix> const& earlier);

// The fixed piece as the tiling engine takes it.
Placed placedOf(Fix const& f);

// A copy of a piece of another set fixed before the search: by --fix (line
// 0), or drawn in the board file at line, column.
struct SetFix {
    LaidPiece laid;
    int line = 0, column = 0;
};

// The copy of one --fix argument NAME[:O]@C,R[,Z] on the tiling's board,
// checked against the copies fixed before it: a piece of the set, an
// orientation in the order --orientations shows, the anchor on the board,
// every cell on a cell, none on an earlier copy, no more copies than the
// piece has; throws UsageError.
SetFix parseSetFix(std::string_view arg, SetTiling const& t, std::vector<SetFix> const& earlier);

} // namespace kavelo::cli
