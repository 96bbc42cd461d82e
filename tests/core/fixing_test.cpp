// SPDX-License-Identifier: GPL-3.0-or-later
// The fixing rule over cells, on boards laid out by hand.
#include <gtest/gtest.h>

#include <vector>

#include "core/fixing.h"
#include "model/window_table.h"

namespace kavelo {
namespace {

struct Put {
    std::int16_t piece, orient; // orient within the piece
    int col, row;               // col 1..10 as the window numbers them
    Placed placed() const {
        return {piece, globalOrient(piece, PieceOrient(orient)), static_cast<std::int16_t>(col - 1),
                static_cast<std::int16_t>(row)};
    }
};

const char* nameOf(Fit f) {
    switch (f) {
    case Fit::fits:
        return "fits";
    case Fit::offBoard:
        return "off the board";
    case Fit::overlaps:
        return "overlaps";
    }
    return "?";
}

TEST(FixingRule, TableOfCells) {
    constexpr std::int16_t X = 1, W = 2, L = 10, I = 11;
    struct Case {
        const char* what;
        std::vector<Put> board; // the pieces already lying there
        Put put;
        Fit want;
    } cases[] = {
        {"I upright in the last column", {}, {I, 1, 10, 0}, Fit::fits},
        {"I upright from row 2 runs below the board", {}, {I, 1, 10, 2}, Fit::offBoard},
        {"I lying from the last column reaches past the array", {}, {I, 2, 10, 5}, Fit::offBoard},
        {"X anchored in row 0 reaches above the board", {}, {X, 1, 1, 0}, Fit::offBoard},
        {"X anchored in row 1 lies on it", {}, {X, 1, 1, 1}, Fit::fits},
        // L's fifth orientation, O# / .# / .# / .#, not the catalogue's fifth.
        {"L:5 in the last two columns", {}, {L, 5, 9, 0}, Fit::fits},
        {"L:5 one column further", {}, {L, 5, 10, 0}, Fit::offBoard},
        {"beside a piece, sharing an edge", {{I, 1, 1, 0}}, {L, 1, 2, 0}, Fit::fits},
        // W O#. / .## / ..# at (5,0) has only its anchor on I's cells.
        {"the anchor cell taken", {{I, 2, 1, 0}}, {W, 1, 5, 0}, Fit::overlaps},
        // W at (2,0) has only (3,0), the last of its cells looked at, on I's cells.
        {"one other cell taken", {{I, 2, 3, 0}}, {W, 1, 2, 0}, Fit::overlaps},
        {"off the board counts before a piece", {{I, 2, 1, 2}}, {I, 1, 1, 2}, Fit::offBoard},
        {"on its own earlier place", {{L, 1, 4, 1}}, {L, 1, 4, 1}, Fit::overlaps},
    };
    const BoardShape window = *namedBoard("6x10");
    for (const Case& c : cases) {
        std::int16_t cells[boardCells];
        clearBoard(cells);
        for (const Put& p : c.board)
            writePlacement(cells, cellOf(p.col, p.row),
                           globalOrient(p.piece, PieceOrient(p.orient)), p.piece);
        const Fit got =
            fixingFit(cells, c.put.piece, PieceOrient(c.put.orient), cellOf(c.put.col, c.put.row));
        EXPECT_STREQ(nameOf(got), nameOf(c.want)) << c.what;
        // The same rule asked with the board's shape, as the command line asks it.
        std::vector<Placed> lying;
        for (const Put& p : c.board)
            lying.push_back(p.placed());
        EXPECT_STREQ(nameOf(fixingFit(window, lying, c.put.placed())), nameOf(c.want)) << c.what;
    }
}

TEST(FixingRule, AnyBoardShape) {
    // 8 x 8 with the 2 x 2 hole in its centre (columns and rows 3 and 4).
    const BoardShape square = *namedBoard("8x8");
    const auto at = [](std::int16_t piece, std::int16_t orient, int col, int row) {
        return Placed{piece, globalOrient(piece, PieceOrient(orient)),
                      static_cast<std::int16_t>(col), static_cast<std::int16_t>(row)};
    };
    constexpr std::int16_t X = 1, I = 11;
    EXPECT_EQ(fixingFit(square, {}, at(I, 2, 0, 2)), Fit::fits);     // lying along row 2
    EXPECT_EQ(fixingFit(square, {}, at(I, 2, 0, 3)), Fit::offBoard); // across the hole
    EXPECT_EQ(fixingFit(square, {}, at(X, 1, 3, 3)), Fit::offBoard); // anchored in the hole
    EXPECT_EQ(fixingFit(square, {}, at(I, 2, 4, 0)), Fit::offBoard); // past the right edge
    EXPECT_EQ(fixingFit(square, {at(I, 2, 0, 2)}, at(X, 1, 0, 1)), Fit::overlaps);
    EXPECT_EQ(fixingFit(square, {at(I, 2, 0, 2)}, at(X, 1, 0, 5)), Fit::fits);
}

} // namespace
} // namespace kavelo
