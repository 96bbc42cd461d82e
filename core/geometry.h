// SPDX-License-Identifier: GPL-3.0-or-later
// Pieces as sets of cells, in the plane or in space, and what the turns and
// reflections of space make of them: the one geometry every table of
// orientations is derived from and checked against.
//
// A cell is a column, a row and a layer (0 in the plane). Scan order runs down
// each column, then on to the next column, then on to the next layer. A shape
// is a set of cells given as steps from its anchor, its first cell in scan
// order (in the plane: the topmost cell of its leftmost column). A piece set
// is data: each piece a letter and a drawing of its cells; nothing here knows
// how many pieces a set has or how many cells a piece.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kavelo {

// A step from an anchor to a cell of its shape.
struct SpaceStep {
    int dcol = 0, drow = 0, dlayer = 0;
    friend constexpr bool operator==(const SpaceStep&, const SpaceStep&) = default;
};

// A cell of a board: columns and rows counted as the caller counts them; a
// flat board's layer is 0.
struct CellAt {
    int col = 0;
    int row = 0;
    int layer = 0;
    friend constexpr bool operator==(const CellAt&, const CellAt&) = default;
};

// Column, row and layer as three numbers, for the maps below.
using Coords = std::array<int, 3>;
constexpr Coords coordsOf(const SpaceStep& s) {
    return {s.dcol, s.drow, s.dlayer};
}
constexpr Coords coordsOf(const CellAt& c) {
    return {c.col, c.row, c.layer};
}

// Whether a comes before b in scan order.
constexpr bool scansBefore(const Coords& a, const Coords& b) {
    if (a[2] != b[2]) return a[2] < b[2];
    if (a[0] != b[0]) return a[0] < b[0];
    return a[1] < b[1];
}
constexpr bool scansBefore(const SpaceStep& a, const SpaceStep& b) {
    return scansBefore(coordsOf(a), coordsOf(b));
}

// The box around a set of cells: its first column, row and layer and its size
// along each; all 0 for no cells.
struct CubeBox {
    Coords first{}; // column, row, layer
    Coords size{};
    friend constexpr bool operator==(const CubeBox&, const CubeBox&) = default;
};
template <class Cells> constexpr CubeBox boxOf(const Cells& cells) {
    Coords low{}, high{};
    bool any = false;
    for (const auto& cell : cells) {
        const Coords c = coordsOf(cell);
        for (std::size_t i = 0; i < 3; ++i) {
            low[i] = any ? std::min(low[i], c[i]) : c[i];
            high[i] = any ? std::max(high[i], c[i]) : c[i];
        }
        any = true;
    }
    if (!any) return {};
    return {low, {high[0] - low[0] + 1, high[1] - low[1] + 1, high[2] - low[2] + 1}};
}

// A turn or reflection of space acting on a box: the image's coordinate i
// (0 column, 1 row, 2 layer) is the cell's coordinate from[i], counted from
// the far end of the box when reversed[i].
struct SpaceIsometry {
    std::array<std::int8_t, 3> from{0, 1, 2};
    std::array<bool, 3> reversed{};
    friend constexpr bool operator==(const SpaceIsometry&, const SpaceIsometry&) = default;

    // Whether it turns space (keeps its handedness) rather than mirroring it.
    constexpr bool isTurn() const {
        // The sign of the permutation of the axes, times one sign per reversal.
        int inversions = 0;
        for (std::size_t i = 0; i < 3; ++i)
            for (std::size_t j = i + 1; j < 3; ++j)
                inversions += from[i] > from[j];
        return (inversions + reversed[0] + reversed[1] + reversed[2]) % 2 == 0;
    }
    // Whether it keeps every cell in its layer: the turns and reflections of
    // the plane, eight of them.
    constexpr bool keepsLayer() const { return from[2] == 2 && !reversed[2]; }
};

// All 48, identity first: the six orders of the axes (lexicographic in from),
// each with the eight choices of reversals (column, then row, then layer
// reversed counting as bits 1, 2 and 4).
constexpr std::array<SpaceIsometry, 48> allSpaceIsometries() {
    std::array<SpaceIsometry, 48> out{};
    std::array<std::int8_t, 3> from{0, 1, 2};
    std::size_t n = 0;
    do {
        for (int bits = 0; bits < 8; ++bits)
            out[n++] = {from, {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0}};
    } while (std::next_permutation(from.begin(), from.end()));
    return out;
}

// The cell that s takes the cell c to, within box.
constexpr Coords mapCube(const SpaceIsometry& s, const CubeBox& box, const Coords& c) {
    Coords out{};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto a = static_cast<std::size_t>(s.from[i]);
        const int x = c[a] - box.first[a];
        out[i] = box.first[i] + (s.reversed[i] ? box.size[a] - 1 - x : x);
    }
    return out;
}
constexpr CellAt mapCell(const SpaceIsometry& s, const CubeBox& box, const CellAt& c) {
    const Coords m = mapCube(s, box, coordsOf(c));
    return {m[0], m[1], m[2]};
}

// A shape: steps from its anchor, the anchor ({0, 0, 0}) among them.
using Shape = std::vector<SpaceStep>;

// Puts steps in scan order and makes them steps from the first: the same
// cells as a shape anchored on its first cell in scan order.
template <class Steps> constexpr void normalise(Steps& s) {
    for (std::size_t i = 1; i < s.size(); ++i) // insertion sort: constexpr and a few cells
        for (std::size_t j = i; j > 0 && scansBefore(s[j], s[j - 1]); --j) {
            const SpaceStep t = s[j];
            s[j] = s[j - 1];
            s[j - 1] = t;
        }
    if (s.size() == 0) return;
    const SpaceStep a = s[0];
    for (SpaceStep& c : s)
        c = {c.dcol - a.dcol, c.drow - a.drow, c.dlayer - a.dlayer};
}
template <class Cells> constexpr Shape normalised(const Cells& cells) {
    Shape s;
    for (const auto& cell : cells) {
        const Coords c = coordsOf(cell);
        s.push_back({c[0], c[1], c[2]});
    }
    normalise(s);
    return s;
}
template <std::size_t N> constexpr std::array<SpaceStep, N> normalised(std::array<SpaceStep, N> s) {
    normalise(s);
    return s;
}

// What s makes of a shape, as a shape.
template <class Steps> constexpr Steps imageOf(const SpaceIsometry& s, Steps shape) {
    const CubeBox box = boxOf(shape);
    for (SpaceStep& c : shape) {
        const Coords m = mapCube(s, box, coordsOf(c));
        c = {m[0], m[1], m[2]};
    }
    normalise(shape);
    return shape;
}

// The orientations of a piece: the distinct shapes the turns and reflections
// make of it, in the order of allSpaceIsometries; in the plane only those
// that keep the layer. A piece that is never turned over (turnsOnly) takes
// only the turns: in the plane its four rotations, in space the 24 that keep
// the handedness of space.
constexpr std::vector<Shape> orientationsOf(const Shape& piece, bool inSpace,
                                            bool turnsOnly = false) {
    std::vector<Shape> out;
    for (const SpaceIsometry& s : allSpaceIsometries()) {
        if (!inSpace && !s.keepsLayer()) continue;
        if (turnsOnly && !s.isTurn()) continue;
        const Shape image = imageOf(s, piece);
        if (std::find(out.begin(), out.end(), image) == out.end()) out.push_back(image);
    }
    return out;
}

// The cells a shape (steps from its anchor, in any order) covers with its
// anchor on `at`, in the shape's order.
template <std::size_t N>
constexpr std::array<CellAt, N> cellsOf(const std::array<SpaceStep, N>& shape, const CellAt& at) {
    std::array<CellAt, N> cells{};
    for (std::size_t j = 0; j < N; ++j)
        cells[j] = {at.col + shape[j].dcol, at.row + shape[j].drow, at.layer + shape[j].dlayer};
    return cells;
}

// A piece of a set: its letter and a drawing of its cells, rows from the top
// separated by '/', '#' a cell and '.' none.
struct PieceDrawing {
    char letter;
    std::string_view rows;
};

// The cells a drawing shows, as a shape.
constexpr Shape shapeOfDrawing(std::string_view rows) {
    Shape cells;
    int row = 0, col = 0;
    for (const char c : rows) {
        if (c == '/') {
            ++row;
            col = 0;
            continue;
        }
        if (c == '#') cells.push_back({col, row, 0});
        ++col;
    }
    return normalised(cells);
}

// The number (1-based) of the piece of a set with capital letter c, or 0.
template <class Set> constexpr int pieceOfLetter(const Set& pieces, char c) {
    int p = 0;
    for (const PieceDrawing& d : pieces) {
        ++p;
        if (d.letter == c) return p;
    }
    return 0;
}

} // namespace kavelo
