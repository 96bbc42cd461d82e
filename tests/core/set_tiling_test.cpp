// SPDX-License-Identifier: GPL-3.0-or-later
// The engine for any set of pieces held to the exact-cover yardstick on
// random small boards and sets, to published counts, to its documented order
// and to the default set's own engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/catalog.h"
#include "core/set_symmetries.h"
#include "core/set_tiling.h"
#include "core/solid.h"
#include "core/tiling.h"
#include "tests/yardsticks/classic_counts.h"
#include "tests/yardsticks/dlx.h"

namespace kavelo {
namespace {

Shape shapeOf(const dlx::Cells& cells) {
    Shape s;
    for (const dlx::Cell c : cells)
        s.push_back({c.x, c.y, c.z});
    return s;
}

dlx::Cells drawn(const char* drawing) {
    return dlx::drawnCells(drawing, '#');
}

BoardShape boardOf(const dlx::Cells& cells) {
    BoardShape b;
    for (const dlx::Cell c : cells) {
        b.columns = std::max(b.columns, c.x + 1);
        b.rows = std::max(b.rows, c.y + 1);
        b.layers = std::max(b.layers, c.z + 1);
    }
    b.cells.assign(static_cast<std::size_t>(b.columns * b.rows * b.layers), 0);
    for (const dlx::Cell c : cells)
        b.cells[b.indexOf(c.x, c.y, c.z)] = 1;
    return b;
}

dlx::Cells box(int columns, int rows, int layers = 1) {
    dlx::Cells out;
    for (int z = 0; z < layers; ++z)
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x)
                out.push_back({x, y, z});
    return out;
}

SetTiling tilingOf(const dlx::Cells& board, const std::vector<dlx::Piece>& pieces) {
    std::vector<SetPiece> set;
    char name = 'A';
    for (const dlx::Piece& p : pieces)
        set.push_back(
            {name++, shapeOf(p.cells), p.copies == dlx::anyNumber ? 0 : p.copies, p.oneSided});
    return SetTiling(boardOf(board), set);
}

std::vector<Layout> layoutsOf(const SetTiling& t, std::uint64_t limit = 0) {
    std::vector<Layout> out;
    SetQuery q;
    q.limit = limit;
    const TilingResult r = solveSet(t, q, [&](const Layout& l) {
        out.push_back(l);
        return true;
    });
    EXPECT_EQ(r.count, out.size());
    return out;
}

// The twelve pentominoes once each, two-sided.
std::vector<SetPiece> theTwelve() {
    std::vector<SetPiece> twelve;
    for (const PieceDrawing& d : defaultPieces)
        twelve.push_back({d.letter, shapeOfDrawing(d.rows), 1, false});
    return twelve;
}

// The 18 one-sided pentominoes: the twelve one-sided, and the mirror image of
// each that is not one of its turns.
std::vector<SetPiece> oneSidedPentominoes() {
    std::vector<SetPiece> oneSided;
    for (const SetPiece& p : theTwelve()) {
        oneSided.push_back({p.name, p.cells, 1, true});
        const auto& turns = orientationsOf(normalised(p.cells), false, true);
        const Shape mirror = imageOf(SpaceIsometry{{0, 1, 2}, {true, false, false}}, p.cells);
        if (std::find(turns.begin(), turns.end(), mirror) == turns.end())
            oneSided.push_back({static_cast<char>(p.name + 32), mirror, 1, true});
    }
    return oneSided;
}

// A random piece of `cells` cells, grown a face at a time.
dlx::Cells randomPiece(std::mt19937& rng, int cells, bool inSpace) {
    dlx::Cells piece = {dlx::Cell{}};
    while (static_cast<int>(piece.size()) < cells) {
        const dlx::Cell from = piece[rng() % piece.size()];
        const int dir = static_cast<int>(rng() % (inSpace ? 6 : 4));
        dlx::Cell next = from;
        (dir < 2 ? next.x : dir < 4 ? next.y : next.z) += dir % 2 == 0 ? 1 : -1;
        if (std::find(piece.begin(), piece.end(), next) == piece.end()) piece.push_back(next);
    }
    return dlx::normalised(piece);
}

// Random boards (a box less a few cells) and sets of one to three random
// pieces, each with one or two copies or any number, some one-sided; a few
// solids among them. Every count agrees with the yardstick's.
TEST(SetTiling, RandomSetsCountAsTheYardstick) {
    std::mt19937 rng(20261218);
    int nonzero = 0;
    for (int round = 0; round < 160; ++round) {
        const bool solid = round % 5 == 4;
        dlx::Cells board =
            solid ? box(2 + static_cast<int>(rng() % 2), 2, 2 + static_cast<int>(rng() % 2))
                  : box(2 + static_cast<int>(rng() % 4), 2 + static_cast<int>(rng() % 3));
        for (int holes = static_cast<int>(rng() % 3); holes > 0 && board.size() > 4; --holes)
            board.erase(board.begin() + static_cast<long>(rng() % board.size()));
        std::vector<dlx::Piece> pieces;
        const int kinds = 1 + static_cast<int>(rng() % 3);
        for (int k = 0; k < kinds; ++k) {
            const int copies[] = {1, 2, dlx::anyNumber, dlx::anyNumber};
            pieces.push_back({randomPiece(rng, 1 + static_cast<int>(rng() % 4), solid),
                              copies[rng() % 4], rng() % 3 == 0});
        }
        const std::uint64_t expected = dlx::countLayouts(board, pieces, solid);
        nonzero += expected != 0;
        SetQuery counting;
        const SetTiling t = tilingOf(board, pieces);
        EXPECT_EQ(solveSet(t, counting, {}).count, expected) << "round " << round;
        // Counted on threads, the parts a few slots deep dealt out: the same.
        if (round % 4 != 0) continue;
        counting.threads = 3;
        EXPECT_EQ(solveSet(t, counting, {}).count, expected) << "round " << round << " threaded";
    }
    EXPECT_GT(nonzero, 40); // the cases are not all empty ones
}

// --distinct's count, made of the classes of places of a piece each
// symmetry keeps, is the number of tilings the listing finds first of their
// classes: on random squares, rectangles and boxes, with a piece of one copy
// (one-sided now and then, its mirror image in the set now and then) among
// pieces of any number of copies; on one thread and on three.
TEST(SetTiling, DistinctCountsAreTheListingsFirstsOfTheirClasses) {
    std::mt19937 rng(20261219);
    int fewerClasses = 0;
    for (int round = 0; round < 48; ++round) {
        const bool solid = round % 4 == 3;
        const dlx::Cells board = solid            ? box(3, 2, 2)
                                 : round % 2 == 0 ? box(4, 4)
                                                  : box(3 + static_cast<int>(rng() % 2), 3);
        const dlx::Cells one = randomPiece(rng, 2 + static_cast<int>(rng() % 3), solid);
        const bool oneSided = rng() % 3 == 0;
        std::vector<dlx::Piece> pieces{{one, 1, oneSided}};
        if (oneSided && rng() % 2 == 0) {
            dlx::Cells mirrored = one;
            for (dlx::Cell& c : mirrored)
                c.x = -c.x;
            pieces.push_back({dlx::normalised(mirrored), 1, true});
        }
        pieces.push_back({randomPiece(rng, 2, solid), dlx::anyNumber, false});
        if (rng() % 2 == 0) pieces.push_back({randomPiece(rng, 3, solid), dlx::anyNumber, false});
        const SetTiling t = tilingOf(board, pieces);
        SetQuery q;
        q.distinct = true;
        std::uint64_t listed = 0;
        solveSet(t, q, [&](const Layout&) { return ++listed, true; });
        EXPECT_EQ(solveSet(t, q, {}).count, listed) << "round " << round;
        q.threads = 3;
        EXPECT_EQ(solveSet(t, q, {}).count, listed) << "round " << round << " threaded";
        fewerClasses += listed < solveSet(t, {}, {}).count;
    }
    EXPECT_GT(fewerClasses, 30); // most boards have symmetries that make classes
}

// Counts worked out by hand or published: copies as layouts, any number
// including none, a fixed number kept exactly, one-sided pieces, a solid.
TEST(SetTiling, KnownCounts) {
    const dlx::Cells domino = drawn("##"), monomino = {dlx::Cell{}};
    const dlx::Cells L = drawn("####\n#..."), X = drawn(".#.\n###\n.#."), I = drawn("#####"),
                     U = drawn("#.#\n###");
    struct Case {
        const char* what;
        dlx::Cells board;
        std::vector<dlx::Piece> pieces;
        std::uint64_t layouts;
    } cases[] = {
        {"dominoes * on 2x10", box(10, 2), {{domino, dlx::anyNumber}}, 89},
        {"10 dominoes on 2x10", box(10, 2), {{domino, 10}}, 89},
        {"9 dominoes on 2x10", box(10, 2), {{domino, 9}}, 0},
        {"2 dominoes, monominoes *", box(3, 2), {{domino, 2}, {monomino, dlx::anyNumber}}, 11},
        {"both *", box(3, 2), {{domino, dlx::anyNumber}, {monomino, dlx::anyNumber}}, 22},
        {"one-sided L tetrominoes", box(4, 2), {{drawn("###\n#.."), 2, true}}, 1},
        {"L tetrominoes", box(4, 2), {{drawn("###\n#.."), 2}}, 2},
        {"5x10 by L and X", box(10, 5), {{L, dlx::anyNumber}, {X, dlx::anyNumber}}, 36},
        {"5x10 by I, U and X",
         box(10, 5),
         {{I, dlx::anyNumber}, {U, dlx::anyNumber}, {X, dlx::anyNumber}},
         122},
        // Dominoes in a 2 x 2 x 2 cube: the three ways of two slabs, and
        // the three of a slab and its other half in the other direction.
        {"dominoes in a cube", box(2, 2, 2), {{domino, dlx::anyNumber}}, 9},
        // Two columns of 65: a domino lying across them has its second cell
        // 65 cells after its first in scan order, further than the window
        // of 64 cells the search looks at; it lies in one of 65 rows, or
        // stands in one of 2 x 64 places.
        {"a domino far apart", box(2, 65), {{domino, 1}, {monomino, dlx::anyNumber}}, 193},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(solveSet(tilingOf(c.board, c.pieces), {}, {}).count, c.layouts) << c.what;
        EXPECT_EQ(dlx::countLayouts(c.board, c.pieces), c.layouts) << c.what;
    }
}

// On 2 x 2 the domino (drawn lying) first lies as drawn, then stands: two
// lying, then two standing, each with its anchor on the first empty cell.
TEST(SetTiling, TheOrderIsTheDocumentedOne) {
    const SetTiling t = tilingOf(box(2, 2), {{drawn("##"), dlx::anyNumber}});
    ASSERT_EQ(t.orientations(0).size(), 2u);
    EXPECT_EQ(t.orientations(0)[0], (Shape{{0, 0, 0}, {1, 0, 0}}));
    // Cells in scan order: (0,0), (0,1), (1,0), (1,1).
    const std::vector<Layout> expected = {{{0, 0, 0}, {0, 0, 1}}, {{0, 1, 0}, {0, 1, 2}}};
    EXPECT_EQ(layoutsOf(t), expected);

    // Every tiling of a larger case comes after the one before it: the
    // (piece, orientation) choices of their slots in increasing order.
    const SetTiling lx = tilingOf(box(10, 5), {{drawn("####\n#..."), dlx::anyNumber},
                                               {drawn(".#.\n###\n.#."), dlx::anyNumber}});
    const auto all = layoutsOf(lx);
    ASSERT_EQ(all.size(), 36u);
    const auto key = [](const Layout& l) {
        std::vector<std::pair<int, int>> k;
        for (const LaidPiece& p : l)
            k.emplace_back(p.piece, p.orient);
        return k;
    };
    for (std::size_t i = 1; i < all.size(); ++i)
        EXPECT_LT(key(all[i - 1]), key(all[i])) << i;
    // --first N: the first N of them, and only they.
    EXPECT_EQ(layoutsOf(lx, 5), std::vector<Layout>(all.begin(), all.begin() + 5));
}

// The walk stops at a poll that says so and goes on from there as if it
// never stopped; a fixed piece is laid first and kept.
TEST(SetTiling, WalkResumesAndKeepsFixedPieces) {
    const SetTiling t = tilingOf(box(10, 5), {{drawn("#####"), dlx::anyNumber},
                                              {drawn("#.#\n###"), dlx::anyNumber},
                                              {drawn(".#.\n###\n.#."), dlx::anyNumber}});
    const auto all = layoutsOf(t);
    ASSERT_EQ(all.size(), 122u);
    // Enough placements for the walk to poll a few times: dominoes on 6 x 6.
    const SetTiling dominoes = tilingOf(box(6, 6), {{drawn("##"), dlx::anyNumber}});
    const auto every = layoutsOf(dominoes);
    ASSERT_EQ(every.size(), 6728u);
    SetWalk walk(dominoes);
    int polls = 0;
    walk.onPoll = [&] { return ++polls % 2 == 0; };
    std::vector<Layout> resumed;
    int interruptions = 0;
    for (SetWalk::Step s; (s = walk.next()) != SetWalk::Step::end;)
        if (s == SetWalk::Step::tiling)
            resumed.push_back(walk.layout());
        else
            ++interruptions;
    EXPECT_GT(interruptions, 0);
    EXPECT_EQ(resumed, every);

    // I standing in the first column: the tilings that have it there.
    const LaidPiece standing{0, 1, 0};
    ASSERT_EQ(t.cellsOf(standing), (std::vector<int>{0, 1, 2, 3, 4}));
    SetQuery q;
    q.fixed = {standing};
    std::vector<Layout> fixed;
    solveSet(t, q, [&](const Layout& l) {
        fixed.push_back(l);
        return true;
    });
    const auto withIt = std::count_if(all.begin(), all.end(),
                                      [&](const Layout& l) { return l.front() == standing; });
    EXPECT_EQ(fixed.size(), static_cast<std::size_t>(withIt));
    for (const Layout& l : fixed)
        EXPECT_EQ(l.front(), standing);
    // Counted on threads, the fixed piece kept.
    q.threads = 2;
    EXPECT_EQ(solveSet(t, q, {}).count, fixed.size());
    q.threads = 0;
    // Fixed pieces that overlap leave nothing.
    q.fixed = {standing, {0, 1, 0}};
    EXPECT_EQ(solveSet(t, q, {}).count, 0u);
}

// The twelve pieces on the window's board: the same 9356 tilings as the
// default engine finds, as grids of letters. The orders differ: that engine
// tries the window's catalogue of orientations, this one the generator's.
TEST(SetTiling, TheTwelveOnTheWindowsBoardAreTheDefaultEnginesTilings) {
    const std::vector<SetPiece> twelve = theTwelve();
    const SetTiling t(*namedBoard("6x10"), twelve);
    std::vector<std::string> mine, theirs;
    solveSet(t, {}, [&](const Layout& l) {
        std::string grid(60, '.');
        for (const LaidPiece& p : l)
            for (const int c : t.cellsOf(p))
                grid[static_cast<std::size_t>(c)] = twelve[static_cast<std::size_t>(p.piece)].name;
        mine.push_back(grid);
        return true;
    });
    TilingQuery q;
    q.board = *namedBoard("6x10");
    solveBoard(q, [&](const Tiling& tiling) {
        std::string grid(60, '.');
        for (const Placed& p : tiling)
            for (const CellAt c : cellsOf(p))
                grid[static_cast<std::size_t>(t.cellNumber(c))] = pieceLetter[p.piece];
        theirs.push_back(grid);
        return true;
    });
    ASSERT_EQ(mine.size(), 9356u);
    std::sort(mine.begin(), mine.end());
    std::sort(theirs.begin(), theirs.end());
    EXPECT_EQ(mine, theirs);
}

// Counting takes its short cuts (one piece kept to a place of each class
// under the board's symmetries, the board turned, states kept where copies
// come back): the twelve once each count as the default engine counts, on
// the classic boards, on 4 x 15 standing up, and in the 2 x 3 x 10 box, on
// one thread and on three.
TEST(SetTiling, CountingShortCutsKeepTheCounts) {
    const std::vector<SetPiece> twelve = theTwelve();
    const auto defaultCount = [](const BoardShape& b) {
        TilingQuery q;
        q.board = b;
        return solveBoard(q, {}).count;
    };
    std::vector<std::pair<std::string, BoardShape>> boards;
    for (const ClassicCount& c : classicCounts)
        boards.emplace_back(c.board, *namedBoard(c.board));
    boards.emplace_back("15 rows by 4", turned(*namedBoard("4x15"), {{1, 0, 2}, {}}));
    boards.emplace_back("2x3x10", *namedBoard("2x3x10"));
    for (const auto& [name, board] : boards) {
        const SetTiling t(board, twelve);
        const std::uint64_t expected = defaultCount(board);
        SetQuery q;
        EXPECT_EQ(solveSet(t, q, {}).count, expected) << name;
        q.threads = 3;
        EXPECT_EQ(solveSet(t, q, {}).count, expected) << name << " on threads";
    }
    // The 18 one-sided pentominoes on 3 x 30: 46 tilings up to the board's
    // turns and reflections, four of each.
    const std::vector<SetPiece> oneSided = oneSidedPentominoes();
    ASSERT_EQ(oneSided.size(), 18u);
    EXPECT_EQ(solveSet(SetTiling(boardOf(box(30, 3)), oneSided), {}, {}).count, 184u);
}

// The default set's count of a solid no box of 64 cells holds, two layers of
// an irregular shape with two packings: the engine for any set counts it,
// with the choice of fewest ways first, in 3 polls of a few thousand
// placements. The default set's engine, which tries every orientation at a
// cell one at a time there, takes 117 cut by the fewest ways (and 0.7 s of
// CPU, some 1,000, before it was); its search in order 6,750.
TEST(SetTiling, AnIrregularSolidIsCountedQuickly) {
    const char* layer = ".....##\n"
                        "....###\n"
                        ".......\n"
                        ".....##\n"
                        "....###\n"
                        "....###\n"
                        "###.###\n";
    dlx::Cells cells = dlx::drawnCells(layer, '.');
    const std::size_t one = cells.size();
    for (std::size_t i = 0; i < one; ++i)
        cells.push_back({cells[i].x, cells[i].y, 1});
    TilingQuery q;
    q.board = boardOf(cells);
    q.threads = 1;
    int polls = 0;
    q.progress = [&](std::uint64_t) { ++polls; };
    EXPECT_EQ(countDefaultSet(q).count, 2u);
    EXPECT_LT(polls, 20);
}

// The symmetries counting keeps a piece to one place of each class by: those
// of the board under which every piece stays itself. The mirrors that
// exchange a one-sided piece and its mirror image are --distinct's but not
// these; a mirror is among them where each piece is its own mirror image;
// with pieces fixed, only those that keep them.
TEST(SetTiling, SymmetriesThatKeepEachPiece) {
    const Shape l{{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {1, 2, 0}};
    const Shape i{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    const Shape x{{1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {1, 2, 0}};
    const Shape domino{{0, 0, 0}, {0, 1, 0}};
    using Keeps = bool (*)(const SpaceIsometry&);
    const Keeps all = [](const SpaceIsometry&) { return true; };
    const Keeps turns = [](const SpaceIsometry& g) { return g.isTurn(); };
    const Keeps columns = [](const SpaceIsometry& g) { return g.from[0] == 0 && !g.reversed[0]; };
    struct Case {
        const char* what;
        dlx::Cells board;
        std::vector<SetPiece> pieces;
        std::vector<LaidPiece> fixed;
        std::size_t distinct; // --distinct's symmetries besides the identity
        Keeps keeps;          // which of the board's keep each piece
    };
    const Case cases[] = {
        {"the twelve on 6 x 10", box(10, 6), theTwelve(), {}, 3, all},
        {"the 18 one-sided on 3 x 30", box(30, 3), oneSidedPentominoes(), {}, 3, turns},
        {"a one-sided L of no mirror image on 2 x 4", box(4, 2), {{'L', l, 2, true}}, {}, 1, turns},
        {"one-sided I and X on 5 x 5",
         box(5, 5),
         {{'I', i, 1, true}, {'X', x, 1, true}},
         {},
         7,
         all},
        {"dominoes on 2 x 2, one down the left column",
         box(2, 2),
         {{'D', domino, 2, false}},
         {{0, 0, 0}},
         1,
         columns},
    };
    for (const Case& c : cases) {
        const SetTiling t(boardOf(c.board), c.pieces);
        for (const LaidPiece& f : c.fixed)
            ASSERT_EQ(t.cellsOf(f), (std::vector<int>{0, 1})) << c.what;
        const SetSymmetries s(t, c.fixed);
        std::vector<SpaceIsometry> expected = boardSymmetries(t.board());
        std::erase_if(expected, [&](const SpaceIsometry& g) { return !c.keeps(g); });
        EXPECT_EQ(s.size(), c.distinct) << c.what;
        EXPECT_EQ(s.keepingEachPiece(), expected) << c.what;
    }
}

// Boards no search could tile are answered before searching: the walk never
// polls. Dominoes on a chessboard less two opposite corners (31 copies, or
// any number): one colour has two cells more. Dominoes of any number on a
// chessboard whose last corner is cut off by two cells left out.
TEST(SetTiling, HopelessBoardsAreAnsweredAtOnce) {
    dlx::Cells chess = box(8, 8);
    dlx::Cells corners(chess.begin() + 1, chess.end() - 1);
    dlx::Cells cutOff = chess;
    std::erase_if(cutOff,
                  [](dlx::Cell c) { return (c.x == 7 && c.y == 6) || (c.x == 6 && c.y == 7); });
    const dlx::Cells domino = drawn("##");
    struct Case {
        const char* what;
        dlx::Cells board;
        int copies;
    } cases[] = {
        {"31 dominoes, two corners less", corners, 31},
        {"dominoes, two corners less", corners, dlx::anyNumber},
        {"dominoes, a corner cut off", cutOff, dlx::anyNumber},
    };
    for (const Case& c : cases) {
        const SetTiling t = tilingOf(c.board, {{domino, c.copies}});
        SetWalk walk(t);
        int polls = 0;
        walk.onPoll = [&] { return ++polls, true; };
        EXPECT_EQ(walk.next(), SetWalk::Step::end) << c.what;
        EXPECT_EQ(polls, 0) << c.what;
        SetQuery q;
        q.progress = [&](std::uint64_t) { ++polls; };
        EXPECT_EQ(solveSet(t, q, {}).count, 0u) << c.what;
        EXPECT_EQ(polls, 0) << c.what;
    }
}

} // namespace
} // namespace kavelo
