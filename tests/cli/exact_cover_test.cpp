// SPDX-License-Identifier: GPL-3.0-or-later
// The exact-cover yardstick held to what is known without it: the numbers
// of polyominoes and polycubes its turns tell apart, counts that can be
// worked out by hand, and the published counts of tilings.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "cli/pieces_file.h"
#include "tests/yardsticks/dlx.h"

namespace kavelo {
namespace {

using dlx::Cell;
using dlx::Cells;
using dlx::Piece;

// The shapes of n cells, edge- (face-) connected, one of each class under
// the turns the flags allow, grown cell by cell from those of n - 1.
std::set<Cells> polyforms(int n, bool inSpace, bool oneSided) {
    const auto canonical = [&](Cells const& c) {
        return dlx::orientations(c, inSpace, oneSided).front();
    };
    std::set<Cells> shapes = {Cells{Cell{}}};
    for (int size = 2; size <= n; ++size) {
        std::set<Cells> grown;
        for (Cells const& s : shapes)
            for (Cell c : s)
                for (Cell step : {Cell{1, 0, 0}, Cell{-1, 0, 0}, Cell{0, 1, 0}, Cell{0, -1, 0},
                                  Cell{0, 0, 1}, Cell{0, 0, -1}}) {
                    if (!inSpace && step.z != 0) continue;
                    const Cell next{c.x + step.x, c.y + step.y, c.z + step.z};
                    if (std::find(s.begin(), s.end(), next) != s.end()) continue;
                    Cells bigger = s;
                    bigger.push_back(next);
                    grown.insert(canonical(bigger));
                }
        shapes = std::move(grown);
    }
    return shapes;
}

TEST(ExactCover, TurnsTellTheKnownShapesApart) {
    struct Case {
        int cells;
        bool inSpace, oneSided;
        std::size_t shapes;
    } cases[] = {
        {4, false, false, 5},  {4, false, true, 7},  {5, false, false, 12}, {5, false, true, 18},
        {6, false, false, 35}, {6, false, true, 60}, {4, true, false, 7},   {4, true, true, 8},
        {5, true, false, 23},  {5, true, true, 29},
    };
    for (Case const& c : cases)
        EXPECT_EQ(polyforms(c.cells, c.inSpace, c.oneSided).size(), c.shapes)
            << c.cells << (c.inSpace ? " in space" : " in the plane")
            << (c.oneSided ? ", one-sided" : "");
}

// The twelve pentominoes in the window's order X W T Z N F U Y V L I P, each
// drawn in its own string.
std::vector<Piece> pentominoes(bool oneSided = false) {
    const char* drawings[] = {
        ".#.\n###\n.#.", "#..\n##.\n.##", "###\n.#.\n.#.", "##.\n.#.\n.##",
        "##..\n.###",    ".##\n##.\n.#.", "#.#\n###",      "####\n.#..",
        "#..\n#..\n###", "####\n#...",    "#####",         "##\n##\n#.",
    };
    std::vector<Piece> out;
    for (const char* d : drawings)
        out.push_back({dlx::drawnCells(d, '#'), 1, oneSided});
    return out;
}

Cells rectangle(int columns, int rows, int layers = 1) {
    Cells out;
    for (int z = 0; z < layers; ++z)
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x)
                out.push_back({x, y, z});
    return out;
}

TEST(ExactCover, OrientationsOfPiecesInThePlaneAndInSpace) {
    std::size_t plane = 0, space = 0, turnsOnly = 0;
    for (Piece const& p : pentominoes()) {
        plane += dlx::orientations(p.cells, false, false).size();
        space += dlx::orientations(p.cells, true, false).size();
        turnsOnly += dlx::orientations(p.cells, true, true).size();
    }
    EXPECT_EQ(plane, 63u);
    // Flat, each lies in any of three planes, and turning it over is a turn;
    // only I's two are the same in two planes (along x, y or z: three).
    EXPECT_EQ(space, 3 * 63u - 3);
    EXPECT_EQ(turnsOnly, 3 * 63u - 3);
    // The L tetromino one-sided: its four turns; the tripod of four cubes
    // (a corner and three arms) in space: eight corners of a cube.
    EXPECT_EQ(dlx::orientations(dlx::drawnCells("###\n#..", '#'), false, true).size(), 4u);
    EXPECT_EQ(dlx::orientations(dlx::drawnCells("##\n#.\n--\n#.", '#'), true, false).size(), 8u);
    EXPECT_TRUE(dlx::orientations(dlx::drawnCells("##\n--\n#.", '#'), false, false).empty());
}

// Small cases worked out by hand: copies are interchangeable, any number
// includes none, and a fixed number is kept exactly.
TEST(ExactCover, CopiesAreCountedAsLayouts) {
    const Cells domino = dlx::drawnCells("##", '#'), monomino = {Cell{}};
    const Cells twoByThree = rectangle(3, 2);
    struct Case {
        const char* what;
        Cells board;
        std::vector<Piece> pieces;
        std::uint64_t layouts;
    } cases[] = {
        // Fibonacci: the dominoes on 2 x 10.
        {"dominoes * on 2x10", rectangle(10, 2), {{domino, dlx::anyNumber}}, 89},
        {"10 dominoes on 2x10", rectangle(10, 2), {{domino, 10}}, 89},
        {"9 dominoes on 2x10", rectangle(10, 2), {{domino, 9}}, 0},
        // Two dominoes apart among the seven places of 2 x 3: 21 pairs less
        // the 10 that share a cell; the monominoes fill the rest one way.
        {"2 dominoes, 2 monominoes", twoByThree, {{domino, 2}, {monomino, 2}}, 11},
        {"dominoes *, 2 monominoes", twoByThree, {{domino, dlx::anyNumber}, {monomino, 2}}, 11},
        {"2 dominoes, monominoes *", twoByThree, {{domino, 2}, {monomino, dlx::anyNumber}}, 11},
        // Monomers and dimers on 2 x 3, any number of each.
        {"both *", twoByThree, {{domino, dlx::anyNumber}, {monomino, dlx::anyNumber}}, 22},
        {"one domino, monominoes *", twoByThree, {{domino, 1}, {monomino, dlx::anyNumber}}, 7},
        // The two L trominoes of a 2 x 3 rectangle: two ways, mirror images
        // of each other, both still there one-sided since the L tromino's
        // mirror image is one of its turns; the L tetromino's is not.
        {"L trominoes", twoByThree, {{dlx::drawnCells("##\n#.", '#'), 2}}, 2},
        {"one-sided L trominoes", twoByThree, {{dlx::drawnCells("##\n#.", '#'), 2, true}}, 2},
        {"one-sided L tetrominoes",
         rectangle(4, 2),
         {{dlx::drawnCells("###\n#..", '#'), 2, true}},
         1},
        {"L tetrominoes", rectangle(4, 2), {{dlx::drawnCells("###\n#..", '#'), 2}}, 2},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(dlx::countLayouts(c.board, c.pieces), c.layouts) << c.what;
        // The search dealt out in parts, solutions above the dealing depth
        // included, adds up to the same.
        for (int parts : {2, 3}) {
            std::uint64_t sum = 0;
            for (int part = 0; part < parts; ++part)
                sum += dlx::layoutProblem(c.board, c.pieces).count(part, parts);
            EXPECT_EQ(sum, c.layouts) << c.what << " in " << parts << " parts";
        }
    }
}

Cells cellsOf(cli::DrawnPiece const& p) {
    Cells out;
    for (cli::PieceCell c : p.cells)
        out.push_back({c.x, c.y, c.z});
    return out;
}

// Each named set is every shape of its kind once, distinct under the set's
// turns: each piece that may be turned over has no mirror image of its own
// there. The window's twelve come in its order, each its own shape.
TEST(NamedSets, EachIsEveryShapeOfItsKindOnce) {
    struct Case {
        const char* name;
        int cells;
        bool inSpace, oneSided;
        std::size_t pieces;
    } cases[] = {
        {"pentominoes", 5, false, false, 12}, {"one-sided-pentominoes", 5, false, true, 18},
        {"tetrominoes", 4, false, false, 5},  {"one-sided-tetrominoes", 4, false, true, 7},
        {"hexominoes", 6, false, false, 35},  {"pentacubes", 5, true, true, 29},
    };
    for (Case const& c : cases) {
        const auto set = cli::namedPieceSet(c.name);
        ASSERT_TRUE(set) << c.name;
        EXPECT_EQ(set->size(), c.pieces) << c.name;
        std::set<Cells> shapes;
        for (cli::DrawnPiece const& p : *set) {
            const Cells cells = cellsOf(p);
            EXPECT_EQ(cells.size(), static_cast<std::size_t>(c.cells)) << c.name << ' ' << p.name;
            EXPECT_EQ(p.copies, 1);
            EXPECT_EQ(dlx::orientations(cells, c.inSpace, p.oneSided).size(),
                      dlx::orientations(cells, c.inSpace, c.oneSided).size())
                << c.name << ' ' << p.name;
            shapes.insert(dlx::orientations(cells, c.inSpace, c.oneSided).front());
        }
        EXPECT_EQ(shapes, polyforms(c.cells, c.inSpace, c.oneSided)) << c.name;
    }
    const auto window = *cli::namedPieceSet("pentominoes");
    const std::vector<Piece> drawn = pentominoes();
    ASSERT_EQ(window.size(), drawn.size());
    for (std::size_t i = 0; i < window.size(); ++i) {
        EXPECT_EQ(window[i].name, "XWTZNFUYVLIP"[i]);
        EXPECT_EQ(dlx::orientations(cellsOf(window[i]), false, false),
                  dlx::orientations(drawn[i].cells, false, false))
            << window[i].name;
    }
    EXPECT_FALSE(cli::namedPieceSet("heptominoes"));
}

// The published counts: the classic boards and boxes, with every tiling
// counted (turns and reflections of the board apart), and the tables of 5 x n
// rectangles tiled by copies of a few shapes.
TEST(ExactCover, PublishedCounts) {
    const Cells hole = dlx::drawnCells("........\n........\n........\n...##...\n"
                                       "...##...\n........\n........\n........",
                                       '.');
    const Cells L = dlx::drawnCells("####\n#...", '#'), X = dlx::drawnCells(".#.\n###\n.#.", '#'),
                I = dlx::drawnCells("#####", '#'), U = dlx::drawnCells("#.#\n###", '#');
    std::vector<Piece> oneSided = pentominoes(true);
    for (const char* chiral : {".##\n##.\n.#.", "####\n#...", "##..\n.###", "##\n##\n#.",
                               "####\n.#..", "##.\n.#.\n.##"}) {
        Cells mirrored = dlx::drawnCells(chiral, '#');
        for (Cell& c : mirrored)
            c.x = -c.x;
        oneSided.push_back({dlx::normalised(mirrored), 1, true});
    }
    ASSERT_EQ(oneSided.size(), 18u);
    struct Case {
        const char* what;
        Cells board;
        std::vector<Piece> pieces;
        std::uint64_t layouts;
    } cases[] = {
        {"6 x 10", rectangle(10, 6), pentominoes(), 9356},
        {"5 x 12", rectangle(12, 5), pentominoes(), 4040},
        {"3 x 20", rectangle(20, 3), pentominoes(), 8},
        {"8 x 8 with the hole in the centre", hole, pentominoes(), 520},
        {"2 x 3 x 10", rectangle(10, 3, 2), pentominoes(), 96},
        {"5 x 10 by L and X", rectangle(10, 5), {{L, dlx::anyNumber}, {X, dlx::anyNumber}}, 36},
        {"5 x 10 by I, U and X",
         rectangle(10, 5),
         {{I, dlx::anyNumber}, {U, dlx::anyNumber}, {X, dlx::anyNumber}},
         122},
        // Published as 46 up to the rectangle's turns and reflections (which
        // map the set onto itself, a mirror image swapping two pieces): none
        // of the four keeps a tiling, since W would have to map onto itself
        // and W's only mirror axes are diagonal, so each class has four.
        {"3 x 30 by the one-sided pentominoes", rectangle(30, 3), oneSided, 4 * 46},
    };
    for (auto const& c : cases)
        EXPECT_EQ(dlx::countLayouts(c.board, c.pieces), c.layouts) << c.what;
}

} // namespace
} // namespace kavelo
