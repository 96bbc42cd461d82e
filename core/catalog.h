// SPDX-License-Identifier: GPL-3.0-or-later
// The default piece set, the twelve five-cell pieces, and the window's
// catalogue of their 63 orientations in the plane: the order in which the
// search tries them at a cell and a double-click turns a piece. The set and
// the catalogue are data, stated once below; the tables the search and the
// drawing read (orientCount, orientBase, pieceOfOrient, orientOffsets) are
// derived from them, and checked against the orientations the geometry
// generates, when this is compiled.
#pragma once

#include <array>
#include <cstdint>
#include <iterator>

#include "geometry.h"

namespace kavelo {

// The pieces, numbered from 1 in this order.
inline constexpr PieceDrawing defaultPieces[] = {
    {'X', ".#./###/.#."}, {'W', "#../##./.##"}, {'T', "###/.#./.#."}, {'Z', "##./.#./.##"},
    {'N', "##../.###"},   {'F', ".##/##./.#."}, {'U', "#.#/###"},     {'Y', "..#./####"},
    {'V', "#../#../###"}, {'L', "...#/####"},   {'I', "#####"},       {'P', "##/##/#."},
};
constexpr std::int16_t pieceCount = std::size(defaultPieces);
// The cells of each piece, the same for all.
constexpr int pieceCells = static_cast<int>(shapeOfDrawing(defaultPieces[0].rows).size());

// The column and row steps from an anchor to the cell at index difference
// offset = dcol * 8 + drow, for a cell below the anchor in its column or in a
// column to its right, from 3 rows above the anchor to 4 below it.
struct Step {
    int dcol, drow;
};
constexpr Step stepOf(int offset) {
    const int dcol = (offset + 3) / 8;
    return {dcol, offset - dcol * 8};
}

// One orientation of the window's catalogue: its piece's letter, and its
// cells other than the anchor as offsets (see stepOf). The order of the rows
// is the catalogue's order; the order within a row is the order in which
// fitsAt looks at the cells.
struct CatalogueRow {
    char letter;
    std::array<std::int16_t, 4> offsets;
};

// The window's catalogue. Drawn as rows from the top: O the anchor, # another
// cell, . none.
inline constexpr CatalogueRow windowCatalogue[] = {
    {'X', {7, 9, 16, 8}},   //  1  .#. / O## / .#.
    {'W', {18, 17, 9, 8}},  //  2  O#. / .## / ..#
    {'W', {18, 1, 10, 9}},  //  3  O.. / ##. / .##
    {'W', {14, 15, 7, 8}},  //  4  ..# / .## / O#.
    {'W', {15, 7, 1, 8}},   //  5  .## / O#. / #..
    {'T', {2, 17, 1, 9}},   //  6  O.. / ### / #..
    {'T', {6, 7, 16, 8}},   //  7  .#. / .#. / O##
    {'T', {10, 16, 9, 8}},  //  8  O## / .#. / .#.
    {'T', {15, 17, 8, 16}}, //  9  ..# / O## / ..#
    {'Z', {1, 15, 8, 16}},  // 10  ..# / O## / #..
    {'Z', {1, 18, 9, 17}},  // 11  O.. / ### / ..#
    {'Z', {10, 18, 9, 8}},  // 12  O#. / .#. / .##
    {'Z', {6, 14, 7, 8}},   // 13  .## / .#. / O#.
    {'N', {2, 11, 1, 10}},  // 14  O. / #. / ## / .#
    {'N', {1, 11, 10, 9}},  // 15  O. / ## / .# / .#
    {'N', {25, 17, 8, 16}}, // 16  O##. / ..##
    {'N', {25, 9, 8, 17}},  // 17  O#.. / .###
    {'N', {23, 7, 8, 15}},  // 18  .### / O#..
    {'N', {23, 15, 8, 16}}, // 19  ..## / O##.
    {'N', {2, 7, 1, 8}},    // 20  .# / O# / #. / #.
    {'N', {6, 1, 7, 8}},    // 21  .# / .# / O# / #.
    {'F', {1, 7, 16, 8}},   // 22  .#. / O## / #..
    {'F', {1, 10, 17, 9}},  // 23  O.. / ### / .#.
    {'F', {6, 15, 7, 8}},   // 24  .#. / .## / O#.
    {'F', {10, 17, 9, 8}},  // 25  O#. / .## / .#.
    {'F', {9, 15, 8, 16}},  // 26  ..# / O## / .#.
    {'F', {7, 17, 8, 16}},  // 27  .#. / O## / ..#
    {'F', {7, 17, 9, 8}},   // 28  .#. / O#. / .##
    {'F', {7, 15, 9, 8}},   // 29  .## / O#. / .#.
    {'U', {2, 10, 1, 8}},   // 30  O# / #. / ##
    {'U', {2, 10, 8, 9}},   // 31  O# / .# / ##
    {'U', {1, 17, 16, 8}},  // 32  O## / #.#
    {'U', {1, 17, 16, 9}},  // 33  O.# / ###
    {'Y', {3, 2, 1, 9}},    // 34  O. / ## / #. / #.
    {'Y', {3, 2, 1, 10}},   // 35  O. / #. / ## / #.
    {'Y', {24, 17, 8, 16}}, // 36  O### / ..#.
    {'Y', {24, 9, 8, 16}},  // 37  O### / .#..
    {'Y', {7, 24, 8, 16}},  // 38  .#.. / O###
    {'Y', {15, 24, 8, 16}}, // 39  ..#. / O###
    {'Y', {7, 10, 9, 8}},   // 40  .# / O# / .# / .#
    {'Y', {6, 9, 7, 8}},    // 41  .# / .# / O# / .#
    {'V', {2, 16, 1, 8}},   // 42  O## / #.. / #..
    {'V', {2, 18, 1, 10}},  // 43  O.. / #.. / ###
    {'V', {14, 8, 15, 16}}, // 44  ..# / ..# / O##
    {'V', {18, 8, 16, 17}}, // 45  O## / ..# / ..#
    {'L', {3, 2, 1, 8}},    // 46  O# / #. / #. / #.
    {'L', {3, 11, 2, 1}},   // 47  O. / #. / #. / ##
    {'L', {1, 24, 8, 16}},  // 48  O### / #...
    {'L', {25, 24, 8, 16}}, // 49  O### / ...#
    {'L', {11, 10, 8, 9}},  // 50  O# / .# / .# / .#
    {'L', {5, 6, 7, 8}},    // 51  .# / .# / .# / O#
    {'L', {1, 25, 9, 17}},  // 52  O... / ####
    {'L', {23, 24, 8, 16}}, // 53  ...# / O###
    {'I', {4, 3, 2, 1}},    // 54  O / # / # / # / #
    {'I', {32, 8, 16, 24}}, // 55  O####
    {'P', {2, 10, 1, 9}},   // 56  O. / ## / ##
    {'P', {2, 1, 8, 9}},    // 57  O# / ## / #.
    {'P', {1, 16, 8, 9}},   // 58  O## / ##.
    {'P', {9, 17, 16, 8}},  // 59  O## / .##
    {'P', {7, 15, 16, 8}},  // 60  .## / O##
    {'P', {1, 10, 8, 9}},   // 61  O# / ## / .#
    {'P', {1, 7, 9, 8}},    // 62  .# / O# / ##
    {'P', {1, 17, 8, 9}},   // 63  O#. / ###
};
constexpr std::int16_t orientTotal = std::size(windowCatalogue);

namespace detail {

// The tables the catalogue's rows give, 1-based (entry 0 unused).
struct FlatTables {
    std::int16_t offsets[orientTotal + 1][4]{};
    std::int16_t pieceOf[orientTotal + 1]{}; // the piece of each orientation
    std::int16_t count[pieceCount + 1]{};    // orientations of each piece
    std::int16_t base[pieceCount + 2]{};     // orientations before piece p
    char letter[pieceCount + 1]{'.'};        // each piece's letter; '.' for none
};

constexpr FlatTables flatTablesOf() {
    FlatTables t{};
    for (std::int16_t p = 1; p <= pieceCount; ++p)
        t.letter[p] = defaultPieces[p - 1].letter;
    for (std::int16_t o = 1; o <= orientTotal; ++o) {
        const CatalogueRow& r = windowCatalogue[o - 1];
        const auto p = static_cast<std::int16_t>(pieceOfLetter(defaultPieces, r.letter));
        t.pieceOf[o] = p;
        ++t.count[p];
        for (std::size_t j = 0; j < 4; ++j)
            t.offsets[o][j] = r.offsets[j];
    }
    for (int p = 1; p <= pieceCount; ++p)
        t.base[p + 1] = static_cast<std::int16_t>(t.base[p] + t.count[p]);
    return t;
}

} // namespace detail

namespace detail {

// One derived table as an object of its own, so that the search reads each
// as a plain array.
template <class T> struct Table { T v; };
template <class T, class Fill> constexpr Table<T> tableOf(Fill fill) {
    Table<T> t{};
    fill(t.v, flatTablesOf());
    return t;
}
constexpr auto copyTo = [](auto& to, const auto& from) {
    for (std::size_t i = 0; i < std::size(from); ++i)
        to[i] = from[i];
};

inline constexpr auto countTable =
    tableOf<std::int16_t[pieceCount + 1]>([](auto& v, const FlatTables& f) { copyTo(v, f.count); });
inline constexpr auto baseTable =
    tableOf<std::int16_t[pieceCount + 2]>([](auto& v, const FlatTables& f) { copyTo(v, f.base); });
inline constexpr auto pieceOfTable = tableOf<std::int16_t[orientTotal + 1]>(
    [](auto& v, const FlatTables& f) { copyTo(v, f.pieceOf); });
inline constexpr auto offsetsTable =
    tableOf<std::int16_t[orientTotal + 1][4]>([](auto& v, const FlatTables& f) {
        for (std::size_t o = 0; o < std::size(f.offsets); ++o)
            copyTo(v[o], f.offsets[o]);
    });
inline constexpr auto letterTable =
    tableOf<char[pieceCount + 1]>([](auto& v, const FlatTables& f) { copyTo(v, f.letter); });

} // namespace detail

inline constexpr auto& orientCount = detail::countTable.v;     // [1..12]
inline constexpr auto& orientBase = detail::baseTable.v;       // [1..13]
inline constexpr auto& pieceOfOrient = detail::pieceOfTable.v; // [1..63]
inline constexpr auto& orientOffsets = detail::offsetsTable.v; // [1..63][4]
inline constexpr auto& pieceLetter = detail::letterTable.v;    // [0..12]

// The cells of orientation o in stored order as steps from its anchor, the
// anchor first.
constexpr std::array<SpaceStep, 5> flatShape(int o) {
    std::array<SpaceStep, 5> s{};
    for (std::size_t j = 0; j < 4; ++j) {
        const Step d = stepOf(orientOffsets[o][j]);
        s[j + 1] = {d.dcol, d.drow, 0};
    }
    return s;
}

namespace detail {

// Every row names a piece of the set, the rows of one piece come together
// and the pieces in the set's order, each with every orientation the plane's
// turns and reflections give it exactly once; every cell other than the
// anchor comes after it in scan order, by an offset of 1 to 32.
constexpr bool catalogueIsTheGeneratorsOrientations() {
    for (int o = 1; o <= orientTotal; ++o) {
        const int p = pieceOfOrient[o];
        if (p == 0 || o <= orientBase[p] || o > orientBase[p + 1]) return false;
        for (const std::int16_t off : orientOffsets[o])
            if (off < 1 || off > 32) return false;
    }
    for (int p = 1; p <= pieceCount; ++p) {
        const auto all = orientationsOf(shapeOfDrawing(defaultPieces[p - 1].rows), false);
        if (static_cast<int>(all.size()) != orientCount[p]) return false;
        for (int o = orientBase[p] + 1; o <= orientBase[p + 1]; ++o) {
            const auto key = normalised(flatShape(o));
            if (std::find(all.begin(), all.end(), Shape(key.begin(), key.end())) == all.end())
                return false;
        }
        for (int o = orientBase[p] + 1; o <= orientBase[p + 1]; ++o)
            for (int q = o + 1; q <= orientBase[p + 1]; ++q)
                if (normalised(flatShape(o)) == normalised(flatShape(q))) return false;
    }
    return orientBase[pieceCount + 1] == orientTotal;
}
static_assert(catalogueIsTheGeneratorsOrientations());

} // namespace detail

// An orientation within a piece, 1..orientCount[p]: what a piece record
// keeps and a double-click turns through. A global orientation, the
// catalogue's own number 1..orientTotal (orientOffsets, pieceOfOrient, the
// search's stacks), is a plain number; the two are different types, so one
// is never passed for the other without saying which piece it belongs to.
enum class PieceOrient : std::int16_t {};

// The global orientation of piece p's orientation o, and back.
constexpr std::int16_t globalOrient(std::int16_t p, PieceOrient o) {
    return static_cast<std::int16_t>(orientBase[p] + static_cast<std::int16_t>(o));
}
constexpr PieceOrient pieceOrientOf(int global) {
    return PieceOrient(global - orientBase[pieceOfOrient[global]]);
}

// The piece whose capital letter c is, or 0.
constexpr std::int16_t pieceOfLetter(char c) {
    return static_cast<std::int16_t>(pieceOfLetter(defaultPieces, c));
}

} // namespace kavelo
