// SPDX-License-Identifier: GPL-3.0-or-later
// The tiling engine on boards of any shape: the window's search order on the
// window's board, the classic counts, and counting up to symmetry.
#include <atomic>
#include <random>
#include <string>
#include <vector>

#include "core/solid.h"
#include "core/tiling.h"
#include "puzzle_fixture.h"
#include "tests/yardsticks/classic_counts.h"
#include "tests/yardsticks/plain_tiling.h"
#include "tests/yardsticks/symmetry_oracle.h"

namespace kavelo {
namespace {

using testing::fixPiece;
using testing::Puzzle;

std::vector<Tiling> tilingsOf(TilingQuery q, TilingEngine engine) {
    q.engine = engine;
    std::vector<Tiling> out;
    const TilingResult r = solveBoard(q, [&](const Tiling& t) {
        out.push_back(t);
        return true;
    });
    EXPECT_EQ(r.count, out.size());
    EXPECT_EQ(r.end, TilingEnd::complete);
    return out;
}

std::vector<Tiling> plainOf(const TilingQuery& q) {
    std::vector<Tiling> out;
    plainTilings(q, [&](const Tiling& t) {
        out.push_back(t);
        return true;
    });
    return out;
}

std::uint64_t countOf(TilingQuery q, TilingEngine engine, bool distinct) {
    q.engine = engine;
    q.distinct = distinct;
    return solveBoard(q, {}).count;
}

TilingQuery queryOn(const BoardShape& b) {
    TilingQuery q;
    q.board = b;
    return q;
}

TilingQuery boardNamed(const char* name) {
    return queryOn(*namedBoard(name));
}

// The window's search with Pause on, one tiling per step.
std::vector<Tiling> windowTilings(SolveState (*next)(), std::size_t most) {
    setDefaultSettings();
    pauseOn = true;
    animeOn = false;
    resetPuzzle();
    std::vector<Tiling> out;
    while (out.size() < most && next() == stFound)
        out.push_back(tilingOfSearch());
    return out;
}

const TilingEngine engines[] = {TilingEngine::searchOrder, TilingEngine::symmetric,
                                TilingEngine::automatic};

TEST_F(Puzzle, WindowBoardGivesTheWindowSearchsTilingsInItsOrder) {
    // Straight against the plain steps for the first few hundred; against the
    // fast engine, which the engine tests hold to the plain steps, for all.
    const std::vector<Tiling> plain = windowTilings(plainSearchNext, 300);
    ASSERT_EQ(plain.size(), 300u);
    const std::vector<Tiling> all = windowTilings(searchNext, 10000);
    ASSERT_EQ(all.size(), 9356u);
    ASSERT_TRUE(std::equal(plain.begin(), plain.end(), all.begin()));
    for (int threads : {1, 3}) {
        TilingQuery q = boardNamed("6x10");
        q.threads = threads;
        EXPECT_EQ(tilingsOf(q, TilingEngine::symmetric), all) << threads << " threads";
    }
    for (TilingEngine e : engines) {
        EXPECT_EQ(tilingsOf(boardNamed("6x10"), e), all) << static_cast<int>(e);
        TilingQuery first = boardNamed("6x10");
        // 300 found in order after a second start, 1000 there given up and
        // the rest harvested, 2000 harvested after the first short while.
        for (std::uint64_t limit : {1u, 5u, 300u, 1000u, 2000u}) {
            first.limit = limit;
            const std::vector<Tiling> some = tilingsOf(first, e);
            EXPECT_TRUE(some.size() == limit && std::equal(some.begin(), some.end(), all.begin()))
                << static_cast<int>(e) << " " << limit;
        }
    }
}

TEST_F(Puzzle, FixedPiecesComeFirstAsTheWindowLaysThem) {
    struct Case {
        std::int16_t piece, orient, col, row; // col 1..10 as the window numbers them
    };
    const std::vector<std::vector<Case>> cases = {
        {{1, 1, 2, 1}},
        {{12, 3, 2, 0}, {11, 1, 1, 0}},
        {{11, 2, 1, 5}, {1, 1, 6, 2}},
    };
    for (const auto& fixes : cases) {
        testing::resetPuzzleWorld();
        TilingQuery q = boardNamed("6x10");
        for (auto it = fixes.rbegin(); it != fixes.rend(); ++it) {
            fixPiece(it->piece, PieceOrient(it->orient), cellOf(it->col, it->row));
            const std::int16_t global = globalOrient(it->piece, PieceOrient(it->orient));
            q.fixed.push_back({it->piece, global, static_cast<std::int16_t>(it->col - 1), it->row});
        }
        const std::vector<Tiling> window = windowTilings(plainSearchNext, 100000);
        ASSERT_FALSE(window.empty());
        for (TilingEngine e : engines)
            EXPECT_EQ(tilingsOf(q, e), window) << fixes.size() << " fixed";
    }
}

TEST(Tiling, ClassicBoardsCountAsTheTableSays) {
    for (const ClassicCount& row : classicCounts) {
        const TilingQuery q = boardNamed(row.board);
        EXPECT_EQ(boardSymmetries(q.board).size(), row.symmetries) << row.board;
        for (TilingEngine e : engines) {
            EXPECT_EQ(countOf(q, e, false), row.all) << row.board << " " << static_cast<int>(e);
            EXPECT_EQ(countOf(q, e, true), row.distinct) << row.board << " " << static_cast<int>(e);
        }
    }
}

// A board of rows x columns with the cells of holes (row, col) left out.
BoardShape boardWithHoles(int rows, int columns, const std::vector<std::pair<int, int>>& holes) {
    BoardShape b{columns, rows,
                 std::vector<std::uint8_t>(static_cast<std::size_t>(rows * columns), 1)};
    for (auto [r, c] : holes)
        b.cells[static_cast<std::size_t>(r * columns + c)] = 0;
    return b;
}

// Small boards of 60 cells with holes, many of them symmetric: a rectangle
// with cells taken out in whole orbits of its symmetries until 60 are left.
std::vector<BoardShape> randomBoards(unsigned seed, int n) {
    std::mt19937 rng(seed);
    const std::pair<int, int> sizes[] = {{8, 8}, {7, 9}, {6, 11}, {5, 13}, {4, 16}, {7, 10}};
    std::vector<BoardShape> out;
    while (static_cast<int>(out.size()) < n) {
        const auto [rows, cols] = sizes[rng() % std::size(sizes)];
        BoardShape b = boardWithHoles(rows, cols, {});
        const int kind = static_cast<int>(rng() % 3); // 0: no symmetry sought, 1: half turn, 2: all
        while (b.cellCount() > 60) {
            const int r = static_cast<int>(rng() % static_cast<unsigned>(rows));
            const int c = static_cast<int>(rng() % static_cast<unsigned>(cols));
            std::vector<std::pair<int, int>> orbit = {{r, c}};
            if (kind >= 1) orbit.push_back({rows - 1 - r, cols - 1 - c});
            if (kind == 2) {
                orbit.push_back({rows - 1 - r, c});
                orbit.push_back({r, cols - 1 - c});
                if (rows == cols)
                    for (auto [y, x] : std::vector(orbit))
                        orbit.push_back({x, y});
            }
            BoardShape t = b;
            for (auto [y, x] : orbit)
                t.cells[static_cast<std::size_t>(y * cols + x)] = 0;
            if (t.cellCount() >= 60) b = t;
            if (t.cellCount() < 60) b = boardWithHoles(rows, cols, {}); // start again
        }
        out.push_back(b);
    }
    return out;
}

TEST(Tiling, RandomBoardsMatchThePlainStepsAndTheirClassesAddUp) {
    int symmetric = 0, tiled = 0;
    for (const BoardShape& b : randomBoards(16, 16)) {
        TilingQuery q = queryOn(b);
        const std::vector<Tiling> all = tilingsOf(q, TilingEngine::searchOrder);
        tiled += !all.empty();
        symmetric += boardSymmetries(b).size() > 1 && !all.empty();
        // The plain steps are slow on some of these: the first hundred.
        q.limit = 100;
        const std::vector<Tiling> plain = plainOf(q);
        q.limit = 0;
        ASSERT_EQ(plain.size(), std::min<std::size_t>(all.size(), 100));
        ASSERT_TRUE(std::equal(plain.begin(), plain.end(), all.begin()));
        for (TilingEngine e : {TilingEngine::symmetric, TilingEngine::automatic})
            ASSERT_EQ(tilingsOf(q, e), all) << static_cast<int>(e);
        TilingQuery d = q;
        d.distinct = true;
        std::vector<Tiling> firsts = tilingsOf(d, TilingEngine::searchOrder);
        std::uint64_t classes = 0;
        for (const Tiling& t : firsts) {
            classes += static_cast<std::uint64_t>(classSize(q, t));
            for (const SpaceIsometry& s : boardSymmetries(b))
                EXPECT_FALSE(searchOrderBefore(imageOf(q, s, t), t));
        }
        EXPECT_EQ(classes, all.size());
        EXPECT_EQ(tilingsOf(d, TilingEngine::symmetric), firsts);
        EXPECT_EQ(countOf(q, TilingEngine::symmetric, true), firsts.size());
        EXPECT_EQ(countOf(q, TilingEngine::symmetric, false), all.size());
    }
    EXPECT_GE(symmetric, 8); // the property was put to the test
    EXPECT_GE(tiled, 12);
}

TEST(Tiling, SymmetriesKeepingAFixedPieceCountClasses) {
    // A T across the middle row of 5 x 12 is kept by the reflection
    // exchanging top and bottom, and by no other.
    TilingQuery q = boardNamed("5x12");
    q.fixed = {{3, 9, 9, 2}};
    EXPECT_EQ(querySymmetries(q),
              (std::vector<SpaceIsometry>{{}, {{0, 1, 2}, {false, true, false}}}));
    const std::vector<Tiling> all = plainOf(q);
    ASSERT_FALSE(all.empty());
    for (TilingEngine e : engines)
        EXPECT_EQ(tilingsOf(q, e), all) << static_cast<int>(e);
    q.distinct = true;
    for (TilingEngine e : engines) {
        std::uint64_t classes = 0;
        for (const Tiling& t : tilingsOf(q, e))
            classes += static_cast<std::uint64_t>(classSize(q, t));
        EXPECT_EQ(classes, all.size()) << static_cast<int>(e);
    }
}

TEST(Tiling, BoardsWithoutTilingsAndStops) {
    // Not 60 cells; a fixed piece off the board; two pieces on one cell.
    TilingQuery q = queryOn(boardWithHoles(6, 11, {}));
    EXPECT_EQ(solveBoard(q, {}).count, 0u);
    q = boardNamed("6x10");
    q.fixed = {{1, 1, 9, 0}};
    EXPECT_EQ(solveBoard(q, {}).count, 0u);
    q.fixed = {{11, 54, 0, 0}, {10, 46, 0, 1}};
    EXPECT_EQ(solveBoard(q, {}).count, 0u);

    for (TilingEngine e : engines) {
        q = boardNamed("6x10");
        q.engine = e;
        int seen = 0;
        TilingResult r = solveBoard(q, [&](const Tiling&) { return ++seen < 3; });
        EXPECT_EQ(r.end, TilingEnd::stopped);
        EXPECT_EQ(r.count, 3u);
        std::atomic<bool> stop{true};
        q.interrupt = &stop;
        r = solveBoard(q, {});
        EXPECT_EQ(r.end, TilingEnd::interrupted);
        EXPECT_LT(r.count, 9356u);
    }
}

// A board, or fixed pieces, leaving an empty area whose size is not a
// multiple of five have no tiling, told before any search; an area that
// comes apart on the way ends that placement, and the tilings stay those of
// the plain steps.
TEST(Tiling, DeadAreasEndTheSearchAtOnce) {
    // The 6 x 10 board's top right cell cut off from the rest (a 6 x 11 box,
    // the cell at column 10 of row 0 and the rest of column 9 taken out); 53
    // cells beside 7; every piece but one fixed, leaving a corner cell apart.
    std::vector<std::pair<int, int>> cut{{0, 9}};
    for (int r = 1; r < 6; ++r)
        cut.push_back({r, 10});
    std::vector<std::pair<int, int>> apart{{5, 8}};
    for (int c = 0; c < 9; ++c)
        apart.push_back({6, c});
    for (int c = 7; c < 9; ++c)
        apart.push_back({7, c});
    TilingQuery corner = boardNamed("6x10");
    corner.fixed = {{1, 1, 0, 1}}; // X with its left arm on column 0, row 1: (0, 0) apart
    for (TilingQuery q :
         {queryOn(boardWithHoles(6, 11, cut)), queryOn(boardWithHoles(8, 9, apart)), corner}) {
        ASSERT_EQ(q.board.cellCount(), 60);
        for (TilingEngine e : engines) {
            q.engine = e;
            int polls = 0;
            q.progress = [&](std::uint64_t) { ++polls; };
            const TilingResult r = solveBoard(q, {});
            EXPECT_EQ(r.count, 0u);
            EXPECT_EQ(r.end, TilingEnd::complete);
            EXPECT_EQ(polls, 0) << "the search ran";
        }
    }
    // Three pieces fixed round the board's left part: its areas come apart
    // early on the way.
    TilingQuery three = boardNamed("6x10");
    three.fixed = {{1, 1, 1, 1}, {11, 54, 9, 0}, {10, 52, 0, 4}}; // X@2,1 I@10,0 L:7@1,4
    const std::vector<Tiling> plain = plainOf(three);
    EXPECT_EQ(plain.size(), 5u);
    for (TilingEngine e : engines)
        EXPECT_EQ(tilingsOf(three, e), plain);
}

TEST(Tiling, ProgressIsToldAndAnInterruptOnTheWayStops) {
    for (TilingEngine e : engines)
        for (bool list : {false, true}) {
            TilingQuery q = boardNamed("8x8");
            q.engine = e;
            std::atomic<bool> stop{false};
            int told = 0;
            q.interrupt = &stop;
            q.progress = [&](std::uint64_t) {
                if (++told == 2) stop = true;
            };
            const TilingResult r =
                list ? solveBoard(q, [](const Tiling&) { return true; }) : solveBoard(q, {});
            EXPECT_EQ(told, 2) << static_cast<int>(e);
            EXPECT_EQ(r.end, TilingEnd::interrupted) << static_cast<int>(e);
            EXPECT_LT(r.count, 520u);
        }
}

// A short list of a solid whose harvest is long comes from the search in
// its own order: the first 7 of 3 x 4 x 5 take a few hundred polls, where
// the harvest of every tiling takes some 60,000.
TEST(Tiling, AShortListCostsNoMoreThanFindingItInOrder) {
    for (bool distinct : {false, true}) {
        TilingQuery q = boardNamed("3x4x5");
        q.limit = 7;
        q.distinct = distinct;
        q.threads = 1;
        int polls = 0;
        q.progress = [&](std::uint64_t) { ++polls; };
        std::vector<Tiling> got;
        const TilingResult r = solveBoard(q, [&](const Tiling& t) {
            got.push_back(t);
            return true;
        });
        EXPECT_EQ(r.count, 7u);
        EXPECT_LT(polls, 2000) << distinct;
        q.progress = {};
        EXPECT_EQ(got, tilingsOf(q, TilingEngine::searchOrder)) << distinct;
    }
}

TEST(Tiling, NamedBoards) {
    for (std::string_view name : boardNames) {
        const auto b = namedBoard(name);
        ASSERT_TRUE(b.has_value()) << name;
        EXPECT_EQ(b->cellCount(), 60) << name;
        EXPECT_EQ((b->isSolid() ? std::to_string(b->layers) + "x" : "") + std::to_string(b->rows) +
                      "x" + std::to_string(b->columns),
                  name);
    }
    EXPECT_FALSE(namedBoard("10x6").has_value());
    EXPECT_FALSE(namedBoard("8x8").value().has(3, 4));
}

} // namespace
} // namespace kavelo
