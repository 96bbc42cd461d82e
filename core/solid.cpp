// SPDX-License-Identifier: GPL-3.0-or-later
#include "solid.h"

#include <algorithm>

namespace kavelo {

CubeBox cubeBoxOf(const BoardShape& b) {
    std::array<int, 3> low{b.columns, b.rows, b.layers}, high{-1, -1, -1};
    for (int layer = 0; layer < b.layers; ++layer)
        for (int row = 0; row < b.rows; ++row)
            for (int col = 0; col < b.columns; ++col) {
                if (!b.has(col, row, layer)) continue;
                const std::array<int, 3> c{col, row, layer};
                for (std::size_t i = 0; i < 3; ++i) {
                    low[i] = std::min(low[i], c[i]);
                    high[i] = std::max(high[i], c[i]);
                }
            }
    if (high[0] < 0) return {};
    CubeBox box;
    for (std::size_t i = 0; i < 3; ++i) {
        box.first[i] = low[i];
        box.size[i] = high[i] - low[i] + 1;
    }
    return box;
}

bool SpaceIsometry::isTurn() const {
    // The sign of the permutation of the axes, times one sign per reversal.
    int inversions = 0;
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = i + 1; j < 3; ++j)
            inversions += from[i] > from[j];
    const int reversals = reversed[0] + reversed[1] + reversed[2];
    return (inversions + reversals) % 2 == 0;
}

const std::array<SpaceIsometry, 48>& allSpaceIsometries() {
    static const std::array<SpaceIsometry, 48> all = [] {
        std::array<SpaceIsometry, 48> out{};
        std::array<std::int8_t, 3> from{0, 1, 2};
        std::size_t n = 0;
        do {
            for (int bits = 0; bits < 8; ++bits)
                out[n++] = {from, {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0}};
        } while (std::next_permutation(from.begin(), from.end()));
        return out;
    }();
    return all;
}

std::array<int, 3> mapCube(const SpaceIsometry& s, const CubeBox& box, std::array<int, 3> c) {
    std::array<int, 3> out{};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto a = static_cast<std::size_t>(s.from[i]);
        const int x = c[a] - box.first[a];
        out[i] = box.first[i] + (s.reversed[i] ? box.size[a] - 1 - x : x);
    }
    return out;
}

std::vector<SpaceIsometry> solidSymmetries(const BoardShape& b) {
    const CubeBox box = cubeBoxOf(b);
    std::vector<SpaceIsometry> out;
    for (const SpaceIsometry& s : allSpaceIsometries()) {
        bool onto = true;
        for (std::size_t i = 0; i < 3; ++i)
            onto = onto && box.size[i] == box.size[static_cast<std::size_t>(s.from[i])];
        for (int layer = 0; layer < b.layers && onto; ++layer)
            for (int row = 0; row < b.rows && onto; ++row)
                for (int col = 0; col < b.columns && onto; ++col) {
                    if (!b.has(col, row, layer)) continue;
                    const auto [c, r, l] = mapCube(s, box, {col, row, layer});
                    onto = b.has(c, r, l);
                }
        if (onto) out.push_back(s);
    }
    return out;
}

SpaceIsometry quickestTurn(const BoardShape& b) {
    const std::array<int, 3> size{b.columns, b.rows, b.layers};
    std::array<std::int8_t, 3> bySize{2, 1, 0};
    std::stable_sort(bySize.begin(), bySize.end(), [&](std::int8_t x, std::int8_t y) {
        return size[static_cast<std::size_t>(x)] < size[static_cast<std::size_t>(y)];
    });
    SpaceIsometry s;
    if (size[static_cast<std::size_t>(bySize[0])] == 2)
        s.from = {bySize[2], bySize[1], bySize[0]};
    else
        s.from = {bySize[1], bySize[0], bySize[2]};
    return s;
}

CubeBox drawingOf(const BoardShape& b) {
    return {{0, 0, 0}, {b.columns, b.rows, b.layers}};
}

BoardShape turned(const BoardShape& b, const SpaceIsometry& s) {
    const CubeBox box = drawingOf(b);
    BoardShape t;
    t.columns = box.size[static_cast<std::size_t>(s.from[0])];
    t.rows = box.size[static_cast<std::size_t>(s.from[1])];
    t.layers = box.size[static_cast<std::size_t>(s.from[2])];
    t.cells.assign(b.cells.size(), 0);
    for (int layer = 0; layer < b.layers; ++layer)
        for (int row = 0; row < b.rows; ++row)
            for (int col = 0; col < b.columns; ++col)
                if (b.has(col, row, layer)) {
                    const auto [c, r, l] = mapCube(s, box, {col, row, layer});
                    t.cells[t.indexOf(c, r, l)] = 1;
                }
    return t;
}

} // namespace kavelo
