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
                const SpaceShape& shape =
                    spaceCatalogue.shape[static_cast<std::size_t>(spaceOrient(p, k))];
                int left = 0, top = 0, width = 0, rows = 0, layers = 0;
                for (const SpaceStep& c : shape) {
                    left = std::min(left, c.dcol);
                    top = std::min(top, c.drow);
                }
                for (const SpaceStep& c : shape) {
                    width = std::max(width, c.dcol - left + 1);
                    rows = std::max(rows, c.drow - top + 1);
                    layers = std::max(layers, c.dlayer + 1);
                }
                const auto w = static_cast<std::size_t>(width);
                std::vector<std::string> grid{pieceLetter[p] + (':' + std::to_string(k))};
                for (int layer = 0; layer < layers; ++layer) {
                    if (layer > 0) grid.push_back(std::string(w, '-'));
                    for (int row = 0; row < rows; ++row)
                        grid.push_back(std::string(w, '.'));
                }
                for (std::size_t j = 0; j < shape.size(); ++j) {
                    const SpaceStep& c = shape[j];
                    grid[static_cast<std::size_t>(1 + c.dlayer * (rows + 1) + c.drow - top)]
                        [static_cast<std::size_t>(c.dcol - left)] = j == 0 ? '@' : pieceLetter[p];
                }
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
            // An offset is dcol * 8 + drow with drow in -3..4 (the anchor is the
            // top of its column), so with the anchor at row 3 of column 0 colOf
            // and rowOf read every cell back.
            constexpr std::int16_t anchor = cellOf(0, 3);
            int cols[5] = {colOf(anchor)}, rows[5] = {rowOf(anchor)};
            for (int j = 0; j < 4; ++j) {
                const auto c =
                    static_cast<std::int16_t>(anchor + orientOffsets[orientBase[p] + o][j]);
                cols[j + 1] = colOf(c);
                rows[j + 1] = rowOf(c);
            }
            const int top = *std::min_element(rows, rows + 5);
            const int bottom = *std::max_element(rows, rows + 5);
            const int width = *std::max_element(cols, cols + 5) + 1;
            std::vector<std::string> grid(static_cast<std::size_t>(bottom - top + 2),
                                          std::string(static_cast<std::size_t>(width), '.'));
            grid[0] = pieceLetter[p] + (':' + std::to_string(o));
            for (int j = 0; j < 5; ++j)
                grid[static_cast<std::size_t>(rows[j] - top + 1)]
                    [static_cast<std::size_t>(cols[j])] = j == 0 ? '@' : pieceLetter[p];
            height = std::max(height, grid.size());
            grids.push_back(std::move(grid));
        }
        printSideBySide(out, grids, height);
    }
}

} // namespace kavelo::cli
