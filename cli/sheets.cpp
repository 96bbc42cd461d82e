// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/sheets.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "core/catalog.h"
#include "core/space_pieces.h"

namespace kavelo::cli {

namespace {

// Grids side by side after an empty line, each a label and its rows, three
// spaces apart; height is the tallest one's.
void printSideBySide(std::ostream& out, std::vector<std::vector<std::string>> const& grids,
                     std::size_t height) {
    out << '\n';
    for (std::size_t line = 0; line < height; ++line) {
        std::string text;
        std::size_t column = 0;
        for (auto const& grid : grids) {
            if (line < grid.size()) {
                text.resize(column, ' ');
                text += grid[line];
            }
            column += std::max(grid[0].size(), grid[1].size()) + 3;
        }
        out << text << '\n';
    }
}

// Orientation number of piece p, whose cells (the anchor first) are `cells`,
// as its label and its layers one after another, a line of '-' between two.
template <class Cells>
std::vector<std::string> gridOf(std::int16_t p, int number, const Cells& cells) {
    const CubeBox box = boxOf(cells);
    const auto [width, rows, layers] = box.size;
    const auto w = static_cast<std::size_t>(width);
    std::vector<std::string> grid{pieceLetter[p] + (':' + std::to_string(number))};
    for (int layer = 0; layer < layers; ++layer) {
        if (layer > 0) grid.push_back(std::string(w, '-'));
        for (int row = 0; row < rows; ++row)
            grid.push_back(std::string(w, '.'));
    }
    bool anchor = true;
    for (const auto& cell : cells) {
        const Coords c = coordsOf(cell);
        const int line = 1 + (c[2] - box.first[2]) * (rows + 1) + c[1] - box.first[1];
        grid[static_cast<std::size_t>(line)][static_cast<std::size_t>(c[0] - box.first[0])] =
            anchor ? '@' : pieceLetter[p];
        anchor = false;
    }
    return grid;
}

// The orientations of each piece in space, each as its layers one after
// another, eight of them side by side in a band.
void printOrientationsInSpace(std::ostream& out, std::int16_t only) {
    out << "Orientation O of piece L in a solid as --fix L:O@C,R,Z takes it: its layers\n"
           "one after another, a line of '-' between two; '@' marks the anchor, the cube\n"
           "that goes to column C, row R, layer Z. 1 to 8 (or 4, 2, 1) lie flat in a layer;\n"
           "the others stand up across the layers.\n";
    constexpr std::size_t perBand = 8;
    for (std::int16_t p = 1; p <= pieceCount; ++p) {
        if (only != 0 && p != only) continue;
        const int count = spaceCatalogue.count[static_cast<std::size_t>(p)];
        for (int bandFirst = 1; bandFirst <= count; bandFirst += static_cast<int>(perBand)) {
            std::vector<std::vector<std::string>> grids; // each its label, then its lines
            std::size_t height = 0;
            for (int k = bandFirst; k < bandFirst + static_cast<int>(perBand) && k <= count; ++k) {
                std::vector<std::string> grid =
                    gridOf(p, k, spaceCatalogue.shape[static_cast<std::size_t>(spaceOrient(p, k))]);
                height = std::max(height, grid.size());
                grids.push_back(std::move(grid));
            }
            printSideBySide(out, grids, height);
        }
    }
}

} // namespace

void printOrientations(std::ostream& out, std::int16_t only, bool inSpace) {
    if (inSpace) return printOrientationsInSpace(out, only);
    out << "Orientation O of piece L as --fix L:O@C,R takes it; '@' marks the anchor,\n"
           "the cell that goes to column C, row R.\n";
    for (std::int16_t p = 1; p <= pieceCount; ++p) {
        if (only != 0 && p != only) continue;
        std::vector<std::vector<std::string>> grids; // each its label, then its rows
        std::size_t height = 0;
        for (int o = 1; o <= orientCount[p]; ++o) {
            std::vector<std::string> grid = gridOf(p, o, cellsOf(orientBase[p] + o, CellAt{}));
            height = std::max(height, grid.size());
            grids.push_back(std::move(grid));
        }
        printSideBySide(out, grids, height);
    }
}

} // namespace kavelo::cli
