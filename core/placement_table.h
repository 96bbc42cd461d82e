// SPDX-License-Identifier: GPL-3.0-or-later
// The placement table of a board: its cells numbered in scan order (at most
// 64 of them), the cells every orientation covers with its anchor on every
// cell, and the one rule of what fits there (fitOf). The window's fast
// engine, the tiling engine and the fixing of pieces by hand all stand on it.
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

#include "space_pieces.h"

namespace kavelo {

// A set of cells of a table, bit b for the cell numbered b.
using CellSet = std::uint64_t;
// A set of the catalogue's orientations, bit o for orientation o (1..63).
using OrientSet = std::uint64_t;

constexpr int maxTableCells = 64;

// A set of orientations in space, bit o for orientation o (1..186).
struct SpaceOrientSet {
    std::array<std::uint64_t, 3> w{};

    constexpr SpaceOrientSet& operator&=(const SpaceOrientSet& o) {
        for (std::size_t i = 0; i < w.size(); ++i)
            w[i] &= o.w[i];
        return *this;
    }
    constexpr SpaceOrientSet& operator|=(const SpaceOrientSet& o) {
        for (std::size_t i = 0; i < w.size(); ++i)
            w[i] |= o.w[i];
        return *this;
    }
    friend constexpr SpaceOrientSet operator&(SpaceOrientSet a, const SpaceOrientSet& b) {
        return a &= b;
    }
    friend constexpr SpaceOrientSet operator~(SpaceOrientSet a) {
        for (std::uint64_t& x : a.w)
            x = ~x;
        return a;
    }
    friend constexpr bool operator==(const SpaceOrientSet&, const SpaceOrientSet&) = default;
};

// What the walks ask of a set of orientations, the same for both kinds.
constexpr bool isEmpty(OrientSet s) {
    return s == 0;
}
constexpr int firstOf(OrientSet s) {
    return std::countr_zero(s);
}
constexpr void dropFirst(OrientSet& s) {
    s &= s - 1;
}
constexpr void add(OrientSet& s, int o) {
    s |= OrientSet{1} << o;
}
constexpr bool isEmpty(const SpaceOrientSet& s) {
    return (s.w[0] | s.w[1] | s.w[2]) == 0;
}
constexpr int firstOf(const SpaceOrientSet& s) {
    return s.w[0] != 0   ? std::countr_zero(s.w[0])
           : s.w[1] != 0 ? 64 + std::countr_zero(s.w[1])
                         : 128 + std::countr_zero(s.w[2]);
}
constexpr void dropFirst(SpaceOrientSet& s) {
    for (std::uint64_t& x : s.w)
        if (x != 0) {
            x &= x - 1;
            return;
        }
}
constexpr void add(SpaceOrientSet& s, int o) {
    s.w[static_cast<std::size_t>(o / 64)] |= std::uint64_t{1} << (o % 64);
}

// The two sets of orientations a board takes: the catalogue's, lying in the
// plane, on a board of one layer; all those in space in a solid.
struct FlatOrients {
    using Set = OrientSet;
    static constexpr int total = orientTotal;
    static constexpr int pieceOf(int o) { return pieceOfOrient[o]; }
};
struct SpaceOrients {
    using Set = SpaceOrientSet;
    static constexpr int total = spaceOrientTotal;
    static constexpr int pieceOf(int o) {
        return spaceCatalogue.pieceOf[static_cast<std::size_t>(o)];
    }
};

// The orientations of each piece, and of every piece but orientation o's own.
template <class Orients>
inline constexpr auto orientsOfPieceIn = [] {
    std::array<typename Orients::Set, pieceCount + 1> t{};
    for (int o = 1; o <= Orients::total; ++o)
        add(t[static_cast<std::size_t>(Orients::pieceOf(o))], o);
    return t;
}();
template <class Orients>
inline constexpr auto ofOtherPiecesIn = [] {
    std::array<typename Orients::Set, Orients::total + 1> t{};
    for (int o = 1; o <= Orients::total; ++o)
        for (int p = 1; p <= pieceCount; ++p)
            if (p != Orients::pieceOf(o))
                t[static_cast<std::size_t>(o)] |=
                    orientsOfPieceIn<Orients>[static_cast<std::size_t>(p)];
    return t;
}();
// The orientations of the pieces in freePieces (bit p for piece p).
template <class Orients> constexpr typename Orients::Set orientsOf(std::uint32_t freePieces) {
    typename Orients::Set s{};
    for (int p = 1; p <= pieceCount; ++p)
        if ((freePieces >> p & 1) != 0) s |= orientsOfPieceIn<Orients>[static_cast<std::size_t>(p)];
    return s;
}
// The pieces with an orientation in s.
template <class Orients> constexpr std::uint32_t piecesOf(const typename Orients::Set& s) {
    std::uint32_t found = 0;
    for (int p = 1; p <= pieceCount; ++p)
        if (!isEmpty(s & orientsOfPieceIn<Orients>[static_cast<std::size_t>(p)])) found |= 1u << p;
    return found;
}

inline constexpr auto& orientsOfPiece = orientsOfPieceIn<FlatOrients>;
inline constexpr auto& ofOtherPieces = ofOtherPiecesIn<FlatOrients>;
constexpr OrientSet everyOrient = ~OrientSet{1}; // 1..63

// What the rule says of a placement.
enum class Fit : std::uint8_t {
    fits,     // all its cells are empty cells to fill
    offBoard, // a cell lies on a wall or off the board
    overlaps, // all lie on the board, and a piece holds one of them
};

template <class Orients> struct PlacementTableOf {
    using Set = typename Orients::Set;
    static constexpr std::size_t total = Orients::total;

    int size = 0;      // cells numbered, 0..size - 1 in scan order
    CellSet walls = 0; // numbered cells not to fill, and every bit from size up
    // The cells of orientation o anchored on cell b, when all of them are
    // cells to fill; 0 when one of them is a wall or has no number.
    std::array<std::array<CellSet, total + 1>, maxTableCells> at{};
    // The orientations o with at[b][o] != 0.
    std::array<Set, maxTableCells> onBoard{};

    // When every orientation covers the same cells relative to its anchor
    // wherever it lies (as on a box of cells numbered column by column): its
    // cells anchored on cell 0, and for byte k of the board after an anchor
    // the orientations none of whose cells is set there. bytes is how many
    // bytes after an anchor a piece reaches, or 0 when the cells do not shift.
    int bytes = 0;
    std::array<CellSet, total + 1> shape{};
    std::array<std::array<Set, 256>, 8> clearOf{};

    // What fits: orientation o anchored on cell b (-1 for a cell that has no
    // number) covers cells to fill only, none of them in covered. A wall
    // counts before a piece: a placement that is both off the board and over
    // a piece is off it, and so is one in an orientation the table does not have.
    constexpr Fit fitOf(int b, int o, CellSet covered) const {
        if (b < 0 || b >= size || o < 1 || o > Orients::total) return Fit::offBoard;
        const CellSet c = at[static_cast<std::size_t>(b)][static_cast<std::size_t>(o)];
        if (c == 0) return Fit::offBoard;
        return (c & covered) != 0 ? Fit::overlaps : Fit::fits;
    }

    // Every orientation that fits with its anchor on cell b, an empty cell
    // to fill: the same answer as fits for each, from Bytes + 1 look-ups
    // (Bytes == bytes, not 0).
    template <int Bytes> Set fitting(int b, CellSet covered) const {
        const CellSet after = covered >> b >> 1;
        Set r = onBoard[static_cast<std::size_t>(b)];
        for (int k = 0; k < Bytes; ++k)
            r &= clearOf[static_cast<std::size_t>(k)][after >> (8 * k) & 255];
        return r;
    }
    // The same on any table, one orientation at a time.
    Set fittingByCells(int b, CellSet covered) const {
        Set r{};
        for (Set s = onBoard[static_cast<std::size_t>(b)]; !isEmpty(s); dropFirst(s))
            if ((at[static_cast<std::size_t>(b)][static_cast<std::size_t>(firstOf(s))] & covered) ==
                0)
                add(r, firstOf(s));
        return r;
    }
};

// The table of a board of one layer, and of a solid.
using PlacementTable = PlacementTableOf<FlatOrients>;
using SpaceTable = PlacementTableOf<SpaceOrients>;

// The table of size cells, those in toFill the cells to fill, where
// cellsAt(b, o) gives the numbers of the cells (the anchor first) of
// orientation o anchored on cell b, -1 for a cell that has none.
template <class Orients = FlatOrients, class CellsAt>
constexpr PlacementTableOf<Orients> makePlacementTable(int size, CellSet toFill, CellsAt cellsAt) {
    using Set = typename Orients::Set;
    PlacementTableOf<Orients> t{};
    t.size = size;
    const CellSet numbered = size >= maxTableCells ? ~CellSet{0} : (CellSet{1} << size) - 1;
    t.walls = ~(toFill & numbered);
    bool shifts = true;
    int reach = 0;
    for (int b = 0; b < size; ++b)
        for (int o = 1; o <= Orients::total; ++o) {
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
            add(t.onBoard[static_cast<std::size_t>(b)], o);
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
        std::array<Set, 8> clearOfBit{};
        for (int o = 1; o <= Orients::total; ++o)
            for (int i = 0; i < 8; ++i)
                if ((t.shape[static_cast<std::size_t>(o)] >> (1 + 8 * k + i) & 1) == 0)
                    add(clearOfBit[static_cast<std::size_t>(i)], o);
        auto& table = t.clearOf[static_cast<std::size_t>(k)];
        table[0] = ~Set{};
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
        std::array<int, pieceCells> at{};
        std::size_t j = 0;
        for (const CellAt c : cellsOf(o, CellAt{b / rows, b % rows}))
            at[j++] = c.col < columns && c.row >= 0 && c.row < rows ? c.col * rows + c.row : -1;
        return at;
    });
}

} // namespace kavelo
