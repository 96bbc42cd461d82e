// SPDX-License-Identifier: GPL-3.0-or-later
// The placement table of a board: its cells numbered in scan order (at most
// 64 of them), the cells every orientation covers with its anchor on every
// cell, and the one rule of what fits there. The window's fast engine, the
// tiling engine and the fixing rule all stand on it.
//
// The table knows nothing of columns and rows: a board is a numbering of
// cells, each one to fill or a wall, and an orientation is the set of cells
// it covers from each anchor, as the board's own geometry gives them (see
// columnTable for a board drawn in columns and rows).
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "catalog.h"

namespace kavelo {

// A set of cells of a table, bit b for the cell numbered b.
using CellSet = std::uint64_t;
// A set of orientations, bit o for orientation o (1..63).
using OrientSet = std::uint64_t;

constexpr int maxTableCells = 64;
constexpr OrientSet everyOrient = ~OrientSet{1}; // 1..63

// The orientations of each piece, and of every piece but orientation o's own.
inline constexpr auto orientsOfPiece = [] {
    std::array<OrientSet, pieceCount + 1> t{};
    for (int o = 1; o <= orientTotal; ++o)
        t[static_cast<std::size_t>(pieceOfOrient[o])] |= OrientSet{1} << o;
    return t;
}();
inline constexpr auto ofOtherPieces = [] {
    std::array<OrientSet, orientTotal + 1> t{};
    for (int o = 1; o <= orientTotal; ++o)
        t[static_cast<std::size_t>(o)] =
            everyOrient & ~orientsOfPiece[static_cast<std::size_t>(pieceOfOrient[o])];
    return t;
}();

struct PlacementTable {
    int size = 0;      // cells numbered, 0..size - 1 in scan order
    CellSet walls = 0; // numbered cells not to fill, and every bit from size up
    // The five cells of orientation o anchored on cell b, when all five are
    // cells to fill; 0 when one of them is a wall or has no number.
    std::array<std::array<CellSet, orientTotal + 1>, maxTableCells> at{};
    // The orientations o with at[b][o] != 0.
    std::array<OrientSet, maxTableCells> onBoard{};

    // When every orientation covers the same cells relative to its anchor
    // wherever it lies (as on a box of cells numbered column by column): its
    // cells anchored on cell 0, and for byte k of the board after an anchor
    // the orientations none of whose cells is set there. bytes is how many
    // bytes after an anchor a piece reaches, or 0 when the cells do not shift.
    int bytes = 0;
    std::array<CellSet, orientTotal + 1> shape{};
    std::array<std::array<OrientSet, 256>, 8> clearOf{};

    // What fits: orientation o anchored on cell b covers five cells to fill,
    // none of them in covered.
    constexpr bool fits(int b, int o, CellSet covered) const {
        const CellSet c = at[static_cast<std::size_t>(b)][static_cast<std::size_t>(o)];
        return c != 0 && (c & covered) == 0;
    }

    // Every orientation that fits with its anchor on cell b, an empty cell
    // to fill: the same answer as fits for each, from Bytes + 1 look-ups
    // (Bytes == bytes, not 0).
    template <int Bytes> OrientSet fitting(int b, CellSet covered) const {
        const CellSet after = covered >> b >> 1;
        OrientSet r = onBoard[static_cast<std::size_t>(b)];
        for (int k = 0; k < Bytes; ++k)
            r &= clearOf[static_cast<std::size_t>(k)][after >> (8 * k) & 255];
        return r;
    }
    // The same on any table, one orientation at a time.
    OrientSet fittingByCells(int b, CellSet covered) const {
        OrientSet r = 0;
        for (OrientSet s = onBoard[static_cast<std::size_t>(b)]; s != 0; s &= s - 1)
            if ((at[static_cast<std::size_t>(b)][static_cast<std::size_t>(std::countr_zero(s))] &
                 covered) == 0)
                r |= s & -s;
        return r;
    }
};

// The table of size cells, those in toFill the cells to fill, where
// cellsAt(b, o) gives the numbers of the five cells (the anchor first) of
// orientation o anchored on cell b, -1 for a cell that has none.
template <class CellsAt>
constexpr PlacementTable makePlacementTable(int size, CellSet toFill, CellsAt cellsAt) {
    PlacementTable t{};
    t.size = size;
    const CellSet numbered = size >= maxTableCells ? ~CellSet{0} : (CellSet{1} << size) - 1;
    t.walls = ~(toFill & numbered);
    bool shifts = true;
    int reach = 0;
    for (int b = 0; b < size; ++b)
        for (int o = 1; o <= orientTotal; ++o) {
            CellSet m = 0;
            for (const int c : cellsAt(b, o)) {
                if (c < 0 || (t.walls >> c & 1) != 0) {
                    m = 0;
                    break;
                }
                m |= CellSet{1} << c;
            }
            if (m == 0) continue;
            t.at[static_cast<std::size_t>(b)][static_cast<std::size_t>(o)] = m;
            t.onBoard[static_cast<std::size_t>(b)] |= OrientSet{1} << o;
            // Every cell comes after the anchor in scan order.
            CellSet& shape = t.shape[static_cast<std::size_t>(o)];
            if (shape == 0) shape = m >> b;
            shifts = shifts && std::countr_zero(m) == b && shape << b == m;
            reach = std::max(reach, 63 - std::countl_zero(shape));
        }
    if (!shifts || reach == 0) {
        t.shape = {};
        return t;
    }
    t.bytes = (reach + 7) / 8;
    for (int k = 0; k < t.bytes; ++k) {
        // Each table from the orientations clear of each single bit.
        std::array<OrientSet, 8> clearOfBit{};
        for (int o = 1; o <= orientTotal; ++o)
            for (int i = 0; i < 8; ++i)
                if ((t.shape[static_cast<std::size_t>(o)] >> (1 + 8 * k + i) & 1) == 0)
                    clearOfBit[static_cast<std::size_t>(i)] |= OrientSet{1} << o;
        auto& table = t.clearOf[static_cast<std::size_t>(k)];
        table[0] = ~OrientSet{0};
        for (std::size_t byte = 1; byte < 256; ++byte)
            table[byte] = table[byte & (byte - 1)] &
                          clearOfBit[static_cast<std::size_t>(std::countr_zero(byte))];
    }
    return t;
}

// The table of a box of columns x rows cells (at most 64) numbered column by
// column, top to bottom: cell col * rows + row. toFill(col, row) says which
// are cells to fill.
template <class ToFill> constexpr PlacementTable columnTable(int columns, int rows, ToFill toFill) {
    CellSet fill = 0;
    for (int col = 0; col < columns; ++col)
        for (int row = 0; row < rows; ++row)
            if (toFill(col, row)) fill |= CellSet{1} << (col * rows + row);
    return makePlacementTable(columns * rows, fill, [&](int b, int o) {
        std::array<int, 5> at{b, 0, 0, 0, 0};
        for (std::size_t j = 1; j < 5; ++j) {
            const Step d = stepOf(orientOffsets[o][j - 1]);
            const int col = b / rows + d.dcol, row = b % rows + d.drow;
            at[j] = col < columns && row >= 0 && row < rows ? col * rows + row : -1;
        }
        return at;
    });
}

} // namespace kavelo
