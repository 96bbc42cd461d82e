// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/svg.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "cli/grids.h"
#include "core/catalog.h"

namespace kavelo::cli {

const std::string_view svgPageStart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"210mm\" height=\"297mm\" "
    "viewBox=\"0 0 210 297\" font-family=\"sans-serif\">\n";

// Twelve colours told apart easily, also side by side, and dark enough that
// a white page shows every board's edge.
const char* const pieceColour[pieceCount + 1] = {
    "#ffffff", // unused
    "#e6194b", // X red
    "#3cb44b", // W green
    "#ffe119", // T yellow
    "#4363d8", // Z blue
    "#f58231", // N orange
    "#911eb4", // F purple
    "#42d4f4", // U cyan
    "#f032e6", // Y magenta
    "#bfef45", // V lime
    "#fabed4", // L pink
    "#469990", // I teal
    "#9a6324", // P brown
};

namespace {

// column l * (columns + 1) + col.
BoardShape sideBySide(BoardShape const& board) {
    if (!board.isSolid()) return board;
    BoardShape flat;
    flat.columns = board.layers * (board.columns + 1) - 1;
    flat.rows = board.rows;
    flat.cells.assign(static_cast<std::size_t>(flat.columns * flat.rows), 0);
    for (int layer = 0; layer < board.layers; ++layer)
        for (int row = 0; row < board.rows; ++row)
            for (int col = 0; col < board.columns; ++col)
                flat.cells[flat.indexOf(layer * (board.columns + 1) + col, row)] =
                    board.cells[board.indexOf(col, row, layer)];
    return flat;
}

// The piece map of a tiling on the board drawn side by side.
std::vector<std::int16_t> sideBySideMap(BoardShape const& board, BoardShape const& flat,
                                        Tiling const& tiling) {
    std::vector<std::int16_t> map = pieceMap(board, tiling);
    if (!board.isSolid()) return map;
    std::vector<std::int16_t> out(flat.cells.size(), 0);
    for (int layer = 0; layer < board.layers; ++layer)
        for (int row = 0; row < board.rows; ++row)
            for (int col = 0; col < board.columns; ++col)
                out[flat.indexOf(layer * (board.columns + 1) + col, row)] =
                    map[board.indexOf(col, row, layer)];
    return out;
}

// A length in millimetres, as short as it reads well.
std::string mm(double v) {
    char s[32];
    std::snprintf(s, sizeof s, "%.2f", v);
    std::string t = s;
    t.erase(t.find_last_not_of('0') + 1);
    if (t.back() == '.') t.pop_back();
    return t;
}

std::string escapeXml(std::string const& s) {
    std::string t;
    for (char c : s) {
        if (c == '<')
            t += "&lt;";
        else if (c == '>')
            t += "&gt;";
        else if (c == '&')
            t += "&amp;";
        else
            t += c;
    }
    return t;
}

// An A4 page in millimetres: the header at the top, the legend at the bottom,
// the boards in between. The header's lines are lineStep apart, the first
// with its baseline at headerTop; the boards begin below the second, or
// below the last of more.
constexpr double pageW = 210, pageH = 297, margin = 12;
constexpr double headerTop = margin + 5, lineStep = 6.5;
constexpr double areaBottom = pageH - margin - 14;
constexpr double areaW = pageW - 2 * margin;

// The top of the boards under a header of so many lines, and the height
// they have.
double areaTop(std::size_t headerLines) {
    return margin + 16 + lineStep * static_cast<double>(std::max<std::size_t>(headerLines, 2) - 2);
}
double areaH(std::size_t headerLines) {
    return areaBottom - areaTop(headerLines);
}
constexpr double gap = 0.8, label = 1.6; // in cells
// The smallest cell a page draws: its number above each board is then
// 2.75 mm high, about 8 points, and each cell is still plain to see.
constexpr double smallestCell = 2.5;
constexpr double largestCell = 10;

// The rectangle of a board's cells within its drawing.
struct Crop {
    int col = 0, row = 0, columns = 1, rows = 1;
};

Crop cropOf(BoardShape const& board) {
    int left = board.columns, right = -1, top = board.rows, bottom = -1;
    for (int row = 0; row < board.rows; ++row)
        for (int col = 0; col < board.columns; ++col)
            if (board.has(col, row)) {
                left = std::min(left, col), right = std::max(right, col);
                top = std::min(top, row), bottom = std::max(bottom, row);
            }
    if (right < 0) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

// The largest cell at which n boards of the crop fit the page, and in how
// many columns.
std::pair<double, std::size_t> layoutOf(Crop const& crop, std::size_t n, double height) {
    const double w = crop.columns, h = crop.rows;
    double cell = 0;
    std::size_t columns = 1;
    n = std::max<std::size_t>(n, 1);
    for (std::size_t c = 1; c <= n; ++c) {
        const std::size_t r = (n + c - 1) / c;
        const auto cd = static_cast<double>(c), rd = static_cast<double>(r);
        const double s = std::min(areaW / (cd * w + (cd - 1) * gap),
                                  height / (rd * (h + label) + (rd - 1) * gap));
        if (s > cell) cell = s, columns = c;
    }
    return {std::min(cell, largestCell), columns};
}

} // namespace

std::size_t svgPageCapacity(BoardShape const& solid, std::size_t headerLines) {
    const Crop crop = cropOf(sideBySide(solid));
    const double cellW = (crop.columns + gap) * smallestCell;
    const double cellH = (crop.rows + label + gap) * smallestCell;
    const auto columns = static_cast<std::size_t>((areaW + gap * smallestCell) / cellW);
    const auto rows = static_cast<std::size_t>((areaH(headerLines) + gap * smallestCell) / cellH);
    return std::max<std::size_t>(columns, 1) * std::max<std::size_t>(rows, 1);
}

namespace {

// One board's cells within a page's group scaled to cells: each piece
// filled with its colour (the fixed ones hatched too), then the edges between
// two pieces and between the board and the outside. at(col, row) is the
// piece on a cell of the crop, -1 off the board.
template <typename At>
std::string boardCells(Crop const& crop, At const& at, std::uint32_t fixedPieces) {
    std::string s, hatched;
    for (std::int16_t p = 0; p <= pieceCount; ++p) {
        std::string d;
        for (int row = 0; row < crop.rows; ++row)
            for (int col = 0; col < crop.columns; ++col)
                if (at(col, row) == p)
                    d += 'M' + std::to_string(col) + ' ' + std::to_string(row) + "h1v1h-1z";
        if (d.empty()) continue;
        s += std::string("<path fill=\"") + pieceColour[p] + "\" d=\"" + d + "\"/>\n";
        if ((fixedPieces >> p & 1) != 0) hatched += d;
    }
    if (!hatched.empty()) s += "<path fill=\"url(#fixed)\" d=\"" + hatched + "\"/>\n";
    std::string d;
    for (int row = -1; row < crop.rows; ++row)
        for (int col = -1; col < crop.columns; ++col) {
            const int here = at(col, row);
            if (here != at(col + 1, row))
                d += 'M' + std::to_string(col + 1) + ' ' + std::to_string(row) + "v1";
            if (here != at(col, row + 1))
                d += 'M' + std::to_string(col) + ' ' + std::to_string(row + 1) + "h1";
        }
    return s +
           "<path fill=\"none\" stroke=\"#000000\" stroke-width=\"0.1\" "
           "stroke-linecap=\"square\" d=\"" +
           d + "\"/>\n";
}

// The legend at the foot of the page: each piece's colour and letter.
std::string legend() {
    std::string s = "<g font-size=\"5\">\n";
    for (std::int16_t p = 1; p <= pieceCount; ++p) {
        const double x = margin + (p - 1) * areaW / pieceCount;
        const double y = pageH - margin - 7;
        s += "<rect x=\"" + mm(x) + "\" y=\"" + mm(y) + "\" width=\"6\" height=\"6\" fill=\"" +
             pieceColour[p] + "\" stroke=\"#000000\" stroke-width=\"0.3\"/>";
        s += "<text x=\"" + mm(x + 7.5) + "\" y=\"" + mm(y + 5) + "\">" + pieceLetter[p] +
             "</text>\n";
    }
    return s + "</g>\n";
}

} // namespace

std::string svgPage(BoardShape const& solid, std::vector<Tiling> const& tilings, std::size_t from,
                    std::size_t to, std::uint32_t fixedPieces,
                    std::vector<std::string> const& header) {
    // A solid is drawn with its layers side by side.
    const BoardShape board = sideBySide(solid);
    const Crop crop = cropOf(board);
    const auto [cell, columns] = layoutOf(crop, to - from, areaH(header.size()));
    const double top = areaTop(header.size());
    const double w = crop.columns, h = crop.rows;
    const auto cols = static_cast<double>(columns);
    const double used = cols * w * cell + (cols - 1) * gap * cell;
    const double left = margin + (areaW - used) / 2;

    std::string s = std::string(svgPageStart) +
                    "<defs><pattern id=\"fixed\" patternUnits=\"userSpaceOnUse\" width=\"0.3\" "
                    "height=\"0.3\" patternTransform=\"rotate(45)\"><path d=\"M0 0v0.3\" "
                    "stroke=\"#000000\" stroke-width=\"0.08\"/></pattern></defs>\n"
                    "<rect width=\"210\" height=\"297\" fill=\"#ffffff\"/>\n";
    for (std::size_t line = 0; line < header.size(); ++line)
        s += "<text x=\"" + mm(margin) + "\" y=\"" +
             mm(headerTop + lineStep * static_cast<double>(line)) + "\" font-size=\"" +
             (line == 0 ? "5.5" : "4") + "\">" + escapeXml(header[line]) + "</text>\n";

    for (std::size_t i = from; i < to; ++i) {
        const std::size_t k = i - from;
        const double x = left + static_cast<double>(k % columns) * (w + gap) * cell;
        const double y = top + static_cast<double>(k / columns) * (h + label + gap) * cell;
        const auto map = sideBySideMap(solid, board, tilings[i]);
        const auto at = [&](int col, int row) -> int {
            col += crop.col, row += crop.row;
            if (!board.has(col, row)) return -1;
            return map[static_cast<std::size_t>(row * board.columns + col)];
        };
        s += "<text x=\"" + mm(x) + "\" y=\"" + mm(y + cell * 1.1) + "\" font-size=\"" +
             mm(cell * 1.1) + "\">#" + std::to_string(i + 1) + "</text>\n";
        s += "<g transform=\"translate(" + mm(x) + ' ' + mm(y + label * cell) + ") scale(" +
             mm(cell) + ")\">\n" + boardCells(crop, at, fixedPieces) + "</g>\n";
    }
    return s + legend() + "</svg>\n";
}

} // namespace kavelo::cli
