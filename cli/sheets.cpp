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
                // Pads up to this grid's column. A grid with no line left adds nothing, yet its
                // column is still counted below, so those to its right stay in place.
                text.resize(column, ' ');
                text += grid[line];
            }
            // The wider of label and rows sets the step: a grid one cell wide under a
            // three-character label such as "L:1" moves the next one by 3 + 3 = 6. Both grid[0]
            // and grid[1] are read, so a grid must have its label and at least one row.
            column += std::max(grid[0].size(), grid[1].size()) + 3;
        }
        out << text << '\n';
    }
}

// Orientation `number` of the piece `name`, whose cells (the anchor first)
// are `cells`, as its label and its layers one after another, a line of '-'
// between two.
std::vector<std::string> gridOf(char name, int number, Shape const& cells) {
    const CubeBox box = boxOf(cells);
    const auto [width, rows, layers] = box.size;
    const auto w = static_cast<std::size_t>(width);
    // The inner brackets join ':' to the string first; name + ':' alone would add two chars as
    // integers.
    std::vector<std::string> grid{name + (':' + std::to_string(number))};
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
            anchor ? '@' : name;
        anchor = false;
    }
    return grid;
}

// Cells as a shape, in their order.
template <class Cells> Shape shapeOf(Cells const& cells) {
    Shape s;
    for (const auto& cell : cells) {
        const Coords c = coordsOf(cell);
        s.push_back({c[0], c[1], c[2]});
    }
    return s;
}

// Each piece's orientations, eight of them side by side in a band.
void printBands(std::ostream& out, std::vector<SheetPiece> const& pieces) {
    constexpr std::size_t perBand = 8;
    for (SheetPiece const& p : pieces)
        for (std::size_t bandFirst = 0; bandFirst < p.orientations.size(); bandFirst += perBand) {
            std::vector<std::vector<std::string>> grids; // each its label, then its lines
            std::size_t height = 0;
            for (std::size_t k = bandFirst; k < bandFirst + perBand && k < p.orientations.size();
                 ++k) {
                std::vector<std::string> grid =
                    gridOf(p.name, static_cast<int>(k + 1), p.orientations[k]);
                // The size must be read before the grid is moved from below.
                height = std::max(height, grid.size());
                grids.push_back(std::move(grid));
            }
            printSideBySide(out, grids, height);
        }
}

constexpr std::string_view flatHead =
    "Orientation O of piece L as --fix L:O@C,R takes it; '@' marks the anchor,\n"
    "the cell that goes to column C, row R.\n";
// Ends without a newline, unlike flatHead: printOrientations goes on writing on its last line,
// printSetOrientations closes it.
constexpr std::string_view spaceHead =
    "Orientation O of piece L in a solid as --fix L:O@C,R,Z takes it: its layers\n"
    "one after another, a line of '-' between two; '@' marks the anchor, the cube\n"
    "that goes to column C, row R, layer Z.";

} // namespace

void printOrientations(std::ostream& out, std::int16_t only, bool inSpace) {
    std::vector<SheetPiece> pieces;
    for (std::int16_t p = 1; p <= pieceCount; ++p) {
        if (only != 0 && p != only) continue;
        // The reference holds only until the next emplace_back, which may move the vector's
        // elements, so it is not kept past this round.
        SheetPiece& sheet = pieces.emplace_back(SheetPiece{pieceLetter[p], {}});
        const int count =
            inSpace ? spaceCatalogue.count[static_cast<std::size_t>(p)] : orientCount[p];
        // Appended in order from 1, so orientation o sits at index o - 1, and printBands, which
        // labels index k as k + 1, shows the same number again.
        for (int o = 1; o <= count; ++o)
            sheet.orientations.push_back(
                inSpace ? shapeOf(spaceCatalogue.shape[static_cast<std::size_t>(spaceOrient(p, o))])
                        : shapeOf(cellsOf(orientBase[p] + o, CellAt{})));
    }
    if (inSpace)
        out << spaceHead << " 1 to 8 (or 4, 2, 1) lie flat in a layer;\n"
            << "the others stand up across the layers.\n";
    else
        out << flatHead;
    printBands(out, pieces);
}

void printSetOrientations(std::ostream& out, std::vector<SheetPiece> const& pieces, bool inSpace) {
    if (inSpace)
        out << spaceHead << '\n';
    else
        out << flatHead;
    printBands(out, pieces);
}

} // namespace kavelo::cli
