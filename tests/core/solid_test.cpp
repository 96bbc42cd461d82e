// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces as flat cubes in space, the turns and reflections of a solid,
// and the tilings of solids: the three boxes' counts, a box drawn turned, and
// random solids against the plain steps with their classes adding up.
#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "core/solid.h"
#include "core/space_pieces.h"
#include "core/tiling.h"
#include "tests/yardsticks/plain_tiling.h"

namespace kavelo {
namespace {

using Cubes = std::vector<std::array<int, 3>>;

Cubes cubesOf(int o) {
    Cubes c;
    for (const SpaceStep& s : spaceCatalogue.shape[static_cast<std::size_t>(o)])
        c.push_back({s.dlayer, s.dcol, s.drow}); // sorts in scan order
    return c;
}

Cubes normalised(Cubes c) {
    std::sort(c.begin(), c.end());
    const auto first = c.front();
    for (auto& x : c)
        for (std::size_t i = 0; i < 3; ++i)
            x[i] -= first[i];
    return c;
}

// The 24 turns of space as signed permutations of three coordinates.
std::vector<Cubes> turnsOf(const Cubes& c) {
    std::vector<Cubes> out;
    for (const SpaceIsometry& s : allSpaceIsometries()) {
        if (!s.isTurn()) continue;
        Cubes t;
        for (const auto& x : c) {
            std::array<int, 3> y{};
            for (std::size_t i = 0; i < 3; ++i)
                y[i] = (s.reversed[i] ? -1 : 1) * x[static_cast<std::size_t>(s.from[i])];
            t.push_back(y);
        }
        out.push_back(normalised(t));
    }
    return out;
}

TEST(SpacePieces, EachPieceInEveryOrientationOfSpaceOnceInTheDocumentedOrder) {
    const int expected[pieceCount + 1] = {0, 3, 12, 12, 12, 24, 24, 12, 24, 12, 24, 3, 24};
    int total = 0;
    for (int p = 1; p <= pieceCount; ++p) {
        EXPECT_EQ(spaceCatalogue.count[static_cast<std::size_t>(p)], expected[p]) << p;
        total += spaceCatalogue.count[static_cast<std::size_t>(p)];
        std::set<Cubes> shapes;
        for (int k = 1; k <= spaceCatalogue.count[static_cast<std::size_t>(p)]; ++k) {
            const int o = spaceOrient(p, k);
            EXPECT_EQ(spaceCatalogue.pieceOf[static_cast<std::size_t>(o)], p);
            EXPECT_EQ(spaceCatalogue.numberOf[static_cast<std::size_t>(o)], k);
            // The flat ones first, with their catalogue numbers.
            EXPECT_EQ(liesFlat(o), k <= orientCount[p]) << p << ":" << k;
            if (k <= orientCount[p]) {
                EXPECT_EQ(o, orientBase[p] + k);
            }
            // The anchor first and the first in scan order.
            const auto& shape = spaceCatalogue.shape[static_cast<std::size_t>(o)];
            EXPECT_EQ(shape[0], SpaceStep{});
            for (std::size_t j = 1; j < 5; ++j)
                EXPECT_TRUE(scansBefore(shape[0], shape[j])) << p << ":" << k;
            EXPECT_TRUE(shapes.insert(normalised(cubesOf(o))).second) << "twice: " << p << ":" << k;
        }
        // Every turn of every orientation is one of them: they are all there.
        for (const Cubes& c : std::set<Cubes>(shapes))
            for (const Cubes& t : turnsOf(c))
                EXPECT_TRUE(shapes.count(t)) << "missing a turn of piece " << p;
    }
    EXPECT_EQ(total, spaceOrientTotal);
    // The flat ones are the catalogue's cells in its order.
    for (int o = 1; o <= orientTotal; ++o)
        for (std::size_t j = 0; j < 4; ++j) {
            const Step d = stepOf(orientOffsets[o][j]);
            EXPECT_EQ(spaceCatalogue.shape[static_cast<std::size_t>(o)][j + 1],
                      (SpaceStep{d.dcol, d.drow, 0}));
        }
    // L:9 is L:1 with its rows turned into layers; L:17 with its columns.
    const auto cubes = [](int p, int k) { return normalised(cubesOf(spaceOrient(p, k))); };
    Cubes rowsUp, columnsUp;
    for (const auto& [layer, col, row] : cubesOf(spaceOrient(10, 1))) {
        rowsUp.push_back({row, col, 0});
        columnsUp.push_back({col, 0, row});
    }
    EXPECT_EQ(cubes(10, 9), normalised(rowsUp));
    EXPECT_EQ(cubes(10, 17), normalised(columnsUp));
    // I lies along the rows, the columns and the layers.
    EXPECT_EQ(cubes(11, 3), (Cubes{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}));
}

BoardShape box(int layers, int rows, int columns) {
    return BoardShape{
        columns, rows,
        std::vector<std::uint8_t>(static_cast<std::size_t>(layers * rows * columns), 1), layers};
}

TEST(Solid, IsometriesOfSpaceAndThoseOfASolid) {
    const auto& all = allSpaceIsometries();
    EXPECT_EQ(all[0], SpaceIsometry{});
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const auto& s) { return s.isTurn(); }), 24);
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(all[i] == all[j]);
    struct Row {
        BoardShape board;
        std::size_t symmetries;
    };
    BoardShape notched = box(3, 4, 5);
    notched.cells[notched.indexOf(0, 0, 0)] = 0;
    BoardShape twoNotches = notched;
    twoNotches.cells[twoNotches.indexOf(4, 3, 2)] = 0;
    const Row table[] = {{box(3, 4, 5), 8},   {box(2, 5, 6), 8},  {box(2, 3, 10), 8},
                         {box(2, 2, 15), 16}, {box(4, 4, 4), 48}, {box(1, 6, 10), 4},
                         {notched, 1},        {twoNotches, 2},    {box(5, 3, 4), 8}};
    for (const Row& row : table) {
        const auto syms = boardSymmetries(row.board);
        EXPECT_EQ(syms.size(), row.symmetries);
        EXPECT_EQ(syms.front(), SpaceIsometry{});
    }
}

std::uint64_t countOf(const BoardShape& b, bool distinct,
                      TilingEngine e = TilingEngine::automatic) {
    TilingQuery q;
    q.board = b;
    q.distinct = distinct;
    q.engine = e;
    return solveBoard(q, {}).count;
}

TEST(Solid, TheThreeBoxesCountAsPublished) {
    struct Row {
        const char* name;
        std::uint64_t distinct, all;
        BoardShape turned; // the same box drawn another way round
    };
    const Row table[] = {{"2x3x10", 12, 96, box(10, 2, 3)},
                         {"2x5x6", 264, 2112, box(6, 2, 5)},
                         {"3x4x5", 3940, 31520, box(5, 4, 3)}};
    for (const Row& row : table) {
#if defined(__SANITIZE_ADDRESS__)
        // Minutes under the sanitizers: the release build counts it.
        if (row.all > 10000) continue;
#endif
        const BoardShape b = *namedBoard(row.name);
        EXPECT_EQ(countOf(b, true), row.distinct) << row.name;
        EXPECT_EQ(countOf(b, false), row.all) << row.name;
        EXPECT_EQ(countOf(row.turned, true), row.distinct) << row.name << " turned";
    }
}

// The tiling as the piece on each cube of the board.
std::vector<std::int16_t> cubeMap(const BoardShape& b, const Tiling& t) {
    std::vector<std::int16_t> m(b.cells.size(), 0);
    for (const Placed& p : t)
        for (CellAt c : cellsOf(p)) {
            EXPECT_TRUE(b.has(c.col, c.row, c.layer));
            EXPECT_EQ(m[b.indexOf(c.col, c.row, c.layer)], 0);
            m[b.indexOf(c.col, c.row, c.layer)] = p.piece;
        }
    return m;
}

// The number of different tilings among the images of t under the solid's
// turns and reflections, cube by cube.
int classSizeInSpace(const BoardShape& b, const Tiling& t) {
    const CubeBox cb = cubeBoxOf(b);
    const std::vector<std::int16_t> m = cubeMap(b, t);
    std::set<std::vector<std::int16_t>> images;
    for (const SpaceIsometry& s : boardSymmetries(b)) {
        std::vector<std::int16_t> image(m.size(), 0);
        for (int layer = 0; layer < b.layers; ++layer)
            for (int row = 0; row < b.rows; ++row)
                for (int col = 0; col < b.columns; ++col) {
                    if (!b.has(col, row, layer)) continue;
                    const auto [c, r, l] = mapCube(s, cb, {col, row, layer});
                    image[b.indexOf(c, r, l)] = m[b.indexOf(col, row, layer)];
                }
        images.insert(image);
    }
    return static_cast<int>(images.size());
}

// Random solids of 60 cubes: a box with cubes taken out, for most in pairs
// that one of its turns or reflections exchanges, so that it keeps that one;
// every other one then drawn turned, so that the engine searches it turned
// back.
std::vector<BoardShape> randomSolids(unsigned seed, int n) {
    std::mt19937 rng(seed), turns(seed + 1);
    const std::array<int, 3> sizes[] = {{2, 4, 8}, {2, 5, 7}, {2, 3, 11}, {2, 2, 16}};
    std::vector<BoardShape> out;
    while (static_cast<int>(out.size()) < n) {
        const auto [layers, rows, cols] = sizes[rng() % std::size(sizes)];
        BoardShape b = box(layers, rows, cols);
        const CubeBox cb = cubeBoxOf(b);
        const auto syms = boardSymmetries(b);
        const SpaceIsometry kept = rng() % 4 != 0 ? syms[1 + rng() % (syms.size() - 1)] : syms[0];
        for (int tries = 0; b.cellCount() > 60; ++tries) {
            const std::array<int, 3> c{static_cast<int>(rng() % static_cast<unsigned>(cols)),
                                       static_cast<int>(rng() % static_cast<unsigned>(rows)),
                                       static_cast<int>(rng() % static_cast<unsigned>(layers))};
            BoardShape t = b;
            t.cells[t.indexOf(c[0], c[1], c[2])] = 0;
            const auto [x, y, z] = tries < 200 ? mapCube(kept, cb, c) : c;
            t.cells[t.indexOf(x, y, z)] = 0;
            if (t.cellCount() >= 60) b = t;
        }
        if (out.size() % 2 == 1) b = turned(b, allSpaceIsometries()[turns() % 48]);
        out.push_back(b);
    }
    return out;
}

TEST(Solid, RandomSolidsMatchThePlainStepsAndTheirClassesAddUp) {
    int tiled = 0, symmetric = 0;
    for (const BoardShape& b : randomSolids(23, 12)) {
        TilingQuery q;
        q.board = b;
        std::vector<Tiling> all;
        q.engine = TilingEngine::searchOrder;
        solveBoard(q, [&](const Tiling& t) {
            all.push_back(t);
            return true;
        });
        tiled += !all.empty();
        symmetric += !all.empty() && boardSymmetries(b).size() > 1;
        if (!all.empty()) {
            // The plain steps, slow in space, to the first tiling.
            q.limit = 1;
            std::vector<Tiling> plain;
            plainTilings(q, [&](const Tiling& t) {
                plain.push_back(t);
                return true;
            });
            q.limit = 0;
            ASSERT_EQ(plain.size(), 1u);
            EXPECT_EQ(plain[0], all[0]);
        }
        // The automatic engine on one thread too, which takes a solid's
        // quickest turn even where it keeps no X.
        for (const auto& [e, threads] :
             {std::pair{TilingEngine::symmetric, 0}, std::pair{TilingEngine::automatic, 0},
              std::pair{TilingEngine::automatic, 1}}) {
            q.engine = e;
            q.threads = threads;
            std::vector<Tiling> other;
            solveBoard(q, [&](const Tiling& t) {
                other.push_back(t);
                return true;
            });
            ASSERT_EQ(other, all) << static_cast<int>(e) << " on " << threads;
            EXPECT_EQ(solveBoard(q, {}).count, all.size());
        }
        q.threads = 0;
        TilingQuery d = q;
        d.distinct = true;
        std::uint64_t classes = 0, firsts = 0;
        solveBoard(d, [&](const Tiling& t) {
            classes += static_cast<std::uint64_t>(classSizeInSpace(b, t));
            ++firsts;
            return true;
        });
        EXPECT_EQ(classes, all.size());
        EXPECT_EQ(countOf(b, true, TilingEngine::symmetric), firsts);
        // Each tiling covers the solid: 12 pieces, each once.
        for (const Tiling& t : all) {
            const auto m = cubeMap(b, t);
            EXPECT_EQ(std::count_if(m.begin(), m.end(), [](std::int16_t p) { return p != 0; }), 60);
        }
    }
    EXPECT_GE(tiled, 4); // most random solids have no tiling
    EXPECT_GE(symmetric, 2);
}

TEST(Solid, FixedPiecesInSpaceAndAFlatBoardDrawnWithAnEmptyLayer) {
    // A piece standing up in the first tiling of 2 x 3 x 10, fixed there.
    TilingQuery q;
    q.board = *namedBoard("2x3x10");
    q.limit = 1;
    Tiling first{};
    solveBoard(q, [&](const Tiling& t) {
        first = t;
        return true;
    });
    q.limit = 0;
    const auto upright = std::find_if(first.begin(), first.end(),
                                      [](const Placed& p) { return !liesFlat(p.orient); });
    ASSERT_NE(upright, first.end());
    q.fixed = {*upright};
    std::vector<Tiling> withIt;
    solveBoard(q, [&](const Tiling& t) {
        withIt.push_back(t);
        return true;
    });
    ASSERT_FALSE(withIt.empty());
    for (const Tiling& t : withIt)
        EXPECT_EQ(t[0], *upright);
    q.engine = TilingEngine::searchOrder;
    EXPECT_EQ(solveBoard(q, {}).count, withIt.size());
    q.fixed[0].layer = 1; // standing up from the top layer: out of the box
    EXPECT_EQ(solveBoard(q, {}).count, 0u);

    // 3 x 20 with a second layer that has no cube: its tilings, in its order.
    TilingQuery flat;
    flat.board = *namedBoard("3x20");
    TilingQuery solid = flat;
    solid.board.layers = 2;
    solid.board.cells.resize(solid.board.cells.size() * 2, 0);
    std::vector<Tiling> a, b;
    solveBoard(flat, [&](const Tiling& t) {
        a.push_back(t);
        return true;
    });
    solveBoard(solid, [&](const Tiling& t) {
        b.push_back(t);
        return true;
    });
    EXPECT_EQ(a.size(), 8u);
    EXPECT_EQ(a, b);
    solid.distinct = true;
    EXPECT_EQ(solveBoard(solid, {}).count, 2u);
}

} // namespace
} // namespace kavelo
