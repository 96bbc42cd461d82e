// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "puzzle_fixture.h"

namespace kavelo {
namespace {

using testing::Puzzle;
using Cells = std::vector<std::pair<int, int>>; // (dcol, drow)

// The anchor cell is not stored in the table, so it is put in first and the four offsets are added
// to it.
Cells cellsOf(int orient) {
    Cells c{{0, 0}};
    for (int off : orientOffsets[orient]) {
        const auto [dcol, drow] = stepOf(off);
        c.emplace_back(dcol, drow);
    }
    return c;
}

Cells normalised(Cells c) {
    // Pairs compare by column first, so the smallest pair holds the smallest column; the smallest
    // row may sit in any cell and needs its own pass.
    const int minCol = std::min_element(c.begin(), c.end())->first;
    int minRow = c[0].second;
    for (auto& [x, y] : c)
        minRow = std::min(minRow, y);
    for (auto& [x, y] : c)
        x -= minCol, y -= minRow;
    // Sorted, two lists of the same cells compare equal whatever order they were built in.
    std::sort(c.begin(), c.end());
    return c;
}

TEST(Catalogue, TablesAgreeWithEachOther) {
    int total = 0;
    for (int p = 1; p <= pieceCount; ++p) {
        // Piece p owns orientations orientBase[p] + 1 to orientBase[p + 1], so the table needs an
        // entry past the last piece.
        EXPECT_EQ(orientBase[p + 1], orientBase[p] + orientCount[p]);
        for (int o = orientBase[p] + 1; o <= orientBase[p + 1]; ++o)
            EXPECT_EQ(pieceOfOrient[o], p);
        total += orientCount[p];
    }
    EXPECT_EQ(total, 63);
}

// Every orientation is a turn or mirror image of its piece, each appears once,
// and the anchor is the shape's first cell in scan order.
TEST(Catalogue, OrientationsAreTheDistinctShapesOfTheirPiece) {
    for (int p = 1; p <= pieceCount; ++p) {
        std::set<Cells> symmetries;
        Cells c = cellsOf(orientBase[p] + 1);
        // Four quarter turns bring the shape back to its start, so the mirror image is taken of
        // the first orientation itself; the set then drops repeats among the eight.
        for (int mirror = 0; mirror < 2; ++mirror) {
            for (int turn = 0; turn < 4; ++turn) {
                symmetries.insert(normalised(c));
                for (auto& [x, y] : c)
                    std::tie(x, y) = std::pair(-y, x);
            }
            for (auto& [x, y] : c)
                x = -x;
        }
        EXPECT_EQ(static_cast<int>(symmetries.size()), orientCount[p]) << "piece " << p;
        std::set<Cells> seen;
        for (int o = orientBase[p] + 1; o <= orientBase[p + 1]; ++o) {
            for (int j = 0; j < 4; ++j) {
                // A cell is 8 * column + row, so offsets of at least 1 put every other cell after
                // the anchor in scan order.
                EXPECT_GE(orientOffsets[o][j], 1) << "orientation " << o;
                EXPECT_LE(orientOffsets[o][j], 32) << "orientation " << o;
            }
            const Cells shape = normalised(cellsOf(o));
            EXPECT_TRUE(symmetries.count(shape)) << "orientation " << o << " is not piece " << p;
            EXPECT_TRUE(seen.insert(shape).second) << "orientation " << o << " repeats";
            EXPECT_EQ(std::set(shape.begin(), shape.end()).size(), 5u) << "orientation " << o;
        }
    }
}

// The row part runs from -3 to 4, not from 0 to 7: 12 is 8 + 4, giving (1, 4), while 13 is 16 - 3,
// giving (2, -3).
TEST(Catalogue, StepOfTakesAnOffsetApart) {
    struct Case {
        int offset, dcol, drow;
    } cases[] = {
        {1, 0, 1},  {4, 0, 4},   {5, 1, -3}, {7, 1, -1}, {8, 1, 0},
        {12, 1, 4}, {13, 2, -3}, {25, 3, 1}, {32, 4, 0},
    };
    for (auto c : cases) {
        const auto [dcol, drow] = stepOf(c.offset);
        EXPECT_EQ(dcol, c.dcol) << c.offset;
        EXPECT_EQ(drow, c.drow) << c.offset;
    }
}

// A shape c columns wide and r rows high fits in (11 - c) * (7 - r) places. The 25 orientations in
// 3 x 3 boxes give 800, the 24 in 2 x 4 boxes 744, the 12 in 2 x 3 boxes 456 and the two of I 36 +
// 20.
TEST_F(Puzzle, EmptyBoardAccepts2056Placements) {
    int fits = 0;
    for (int col = 1; col <= 10; ++col)
        for (int row = 0; row <= 5; ++row)
            for (curOrient = 1; curOrient <= 63; ++curOrient) {
                targetCell = cellOf(col, row);
                fits += fitsAt();
            }
    EXPECT_EQ(fits, 2056);
}

TEST_F(Puzzle, FitTestAtTheEdges) {
    struct Case {
        std::int16_t cell, orient;
        bool fits;
    } cases[] = {
        {13, 54, false}, // vertical I from the bottom row runs into the wall below column 1
        {85, 55, false}, // horizontal I from the last cell reaches past the array
        {8, 55, true},   {80, 54, true}, {8, 51, false}, // reaches above row 0
    };
    for (auto c : cases) {
        targetCell = c.cell;
        curOrient = c.orient;
        EXPECT_EQ(fitsAt(), c.fits) << "cell " << c.cell << " orientation " << c.orient;
    }
    // The anchor cell itself is not looked at.
    board[8] = 3;
    // The caller must therefore choose an empty anchor cell itself, as findEmptyCell does.
    targetCell = 8;
    curOrient = 1 + 1; // W
    EXPECT_TRUE(fitsAt());
}

TEST_F(Puzzle, FindEmptyCellScansDownEachColumn) {
    EXPECT_EQ(findEmptyCell(), 8);
    for (int row = 0; row <= 5; ++row)
        board[cellOf(1, row)] = 1;
    EXPECT_EQ(findEmptyCell(), 16);
    // With nothing left empty the scan still ends on 85, column 10 row 5, so that result alone
    // does not prove the cell is free.
    for (auto& c : board)
        if (c == emptyCell) c = 2;
    EXPECT_EQ(findEmptyCell(), 85);
}

// The whole array is compared, so a stray write outside the playing cells would show too.
TEST_F(Puzzle, PutThenTakeRestoresTheBoard) {
    std::vector<std::int16_t> before(board, board + boardCells);
    targetCell = cellOf(4, 2);
    curOrient = 14; // N
    curPiece = 5;
    putPiece();
    EXPECT_EQ(std::count(board, board + boardCells, 5), 5);
    EXPECT_EQ(board[targetCell], 5);
    takePiece();
    EXPECT_EQ(std::vector<std::int16_t>(board, board + boardCells), before);
}

// An orientation counts from 1 within its piece and is added to orientBase: piece 10 starts after
// 45, so its eighth is 53.
TEST_F(Puzzle, GlobalOrientJoinsPieceAndOrientation) {
    pieces[1].orient = PieceOrient{1};
    pieces[10].orient = PieceOrient{8};
    pieces[12].orient = PieceOrient{8};
    EXPECT_EQ(globalOrient(1), 1);
    EXPECT_EQ(globalOrient(10), 53);
    EXPECT_EQ(globalOrient(12), 63);
}

} // namespace
} // namespace kavelo
