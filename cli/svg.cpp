// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/svg.h"

#include <algorithm>
#include <cmath>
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

// The regions of a picture on the board drawn side by side.
std::vector<int> sideBySideMap(BoardShape const& board, BoardShape const& flat,
                               std::vector<int> const& map) {
    if (!board.isSolid()) return map;
    std::vector<int> out(flat.cells.size(), 0);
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
constexpr double areaW = pageW - 2 * margin;

// The font size of a header line: as given, or smaller for a line too long
// for the page's width (a long board file's name, a set's), whose glyphs,
// about 0.55 as wide as they are high on the average, would pass the right
// margin.
std::string headerSize(std::string_view text, const char* size) {
    const auto letters = static_cast<double>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
    const double given = std::stod(size), width = letters * given * 0.55;
    return width <= areaW ? size : mm(given * areaW / width);
}

// The legend's rows, each legendStep high, the last with its swatches'
// top legendTop above the foot of the page.
constexpr double legendTop = pageH - margin - 7, legendStep = 7;
constexpr std::size_t legendColumns = 12;

// The top of the boards under a header of so many lines, and the height
// they have above a legend of so many rows.
double areaTop(std::size_t headerLines) {
    return margin + 16 + lineStep * static_cast<double>(std::max<std::size_t>(headerLines, 2) - 2);
}
double areaH(std::size_t headerLines, std::size_t legendRows) {
    const double areaBottom =
        pageH - margin - 14 -
        legendStep * static_cast<double>(std::max<std::size_t>(legendRows, 1) - 1);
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

std::size_t legendRows(std::size_t entries) {
    return std::max<std::size_t>((entries + legendColumns - 1) / legendColumns, 1);
}

std::size_t svgPageCapacity(BoardShape const& solid, std::size_t headerLines,
                            std::size_t legendRows) {
    const Crop crop = cropOf(sideBySide(solid));
    const double cellW = (crop.columns + gap) * smallestCell;
    const double cellH = (crop.rows + label + gap) * smallestCell;
    const auto columns = static_cast<std::size_t>((areaW + gap * smallestCell) / cellW);
    const auto rows =
        static_cast<std::size_t>((areaH(headerLines, legendRows) + gap * smallestCell) / cellH);
    return std::max<std::size_t>(columns, 1) * std::max<std::size_t>(rows, 1);
}

namespace {

// One board's cells within a page's group scaled to cells: each region
// filled with its colour (the fixed ones hatched too), then the edges between
// two regions and between the board and the outside, then the regions'
// names. at(col, row) is the region on a cell of the crop, -1 off the board.
template <typename At>
std::string boardCells(Crop const& crop, At const& at, std::vector<SvgRegion> const& regions) {
    std::vector<std::string> paths(regions.size());
    std::vector<std::pair<int, int>> named(regions.size(), {-1, -1});
    for (int row = 0; row < crop.rows; ++row)
        for (int col = 0; col < crop.columns; ++col)
            if (const int r = at(col, row); r >= 0) {
                const auto k = static_cast<std::size_t>(r);
                if (paths[k].empty()) named[k] = {col, row};
                paths[k] += 'M' + std::to_string(col) + ' ' + std::to_string(row) + "h1v1h-1z";
            }
    std::string s, hatched, names;
    for (std::size_t r = 0; r < regions.size(); ++r) {
        if (paths[r].empty()) continue;
        s += "<path fill=\"" + regions[r].fill + "\" d=\"" + paths[r] + "\"/>\n";
        if (regions[r].hatched) hatched += paths[r];
        if (regions[r].name != 0)
            names += "<text x=\"" + mm(named[r].first + 0.5) + "\" y=\"" +
                     mm(named[r].second + 0.78) + "\" fill=\"" + inkOn(regions[r].fill) + "\">" +
                     regions[r].name + "</text>\n";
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
    s += "<path fill=\"none\" stroke=\"#000000\" stroke-width=\"0.1\" "
         "stroke-linecap=\"square\" d=\"" +
         d + "\"/>\n";
    if (!names.empty()) s += "<g font-size=\"0.75\" text-anchor=\"middle\">\n" + names + "</g>\n";
    return s;
}

// The legend at the foot of the page: each piece's colour and name, twelve
// to a row.
std::string legendOf(std::vector<SvgLegendEntry> const& entries) {
    const std::size_t rows = legendRows(entries.size());
    std::string s = "<g font-size=\"5\">\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const double x = margin + static_cast<double>(i % legendColumns) * areaW / legendColumns;
        const double y = legendTop - legendStep * static_cast<double>(rows - 1 - i / legendColumns);
        s += "<rect x=\"" + mm(x) + "\" y=\"" + mm(y) + "\" width=\"6\" height=\"6\" fill=\"" +
             entries[i].fill + "\" stroke=\"#000000\" stroke-width=\"0.3\"/>";
        s += "<text x=\"" + mm(x + 7.5) + "\" y=\"" + mm(y + 5) + "\">" + entries[i].name +
             "</text>\n";
    }
    return s + "</g>\n";
}

} // namespace

std::string svgPage(BoardShape const& solid, std::function<SvgPicture(std::size_t)> const& picture,
                    std::size_t from, std::size_t to, std::vector<std::string> const& header,
                    std::vector<SvgLegendEntry> const& legend) {
    // A solid is drawn with its layers side by side.
    const BoardShape board = sideBySide(solid);
    const Crop crop = cropOf(board);
    const auto [cell, columns] =
        layoutOf(crop, to - from, areaH(header.size(), legendRows(legend.size())));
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
             headerSize(header[line], line == 0 ? "5.5" : "4") + "\">" + escapeXml(header[line]) +
             "</text>\n";

    for (std::size_t i = from; i < to; ++i) {
        const std::size_t k = i - from;
        const double x = left + static_cast<double>(k % columns) * (w + gap) * cell;
        const double y = top + static_cast<double>(k / columns) * (h + label + gap) * cell;
        const SvgPicture pic = picture(i);
        const auto map = sideBySideMap(solid, board, pic.region);
        const auto at = [&](int col, int row) -> int {
            col += crop.col, row += crop.row;
            if (!board.has(col, row)) return -1;
            return map[static_cast<std::size_t>(row * board.columns + col)];
        };
        s += "<text x=\"" + mm(x) + "\" y=\"" + mm(y + cell * 1.1) + "\" font-size=\"" +
             mm(cell * 1.1) + "\">#" + std::to_string(i + 1) + "</text>\n";
        s += "<g transform=\"translate(" + mm(x) + ' ' + mm(y + label * cell) + ") scale(" +
             mm(cell) + ")\">\n" + boardCells(crop, at, pic.regions) + "</g>\n";
    }
    return s + legendOf(legend) + "</svg>\n";
}

SvgPicture svgPictureOf(BoardShape const& board, Tiling const& tiling, std::uint32_t fixedPieces) {
    SvgPicture pic;
    for (const std::int16_t p : pieceMap(board, tiling))
        pic.region.push_back(p);
    for (std::int16_t p = 0; p <= pieceCount; ++p)
        pic.regions.push_back({pieceColour[p], (fixedPieces >> p & 1) != 0, 0});
    return pic;
}

std::vector<SvgLegendEntry> defaultLegend() {
    std::vector<SvgLegendEntry> entries;
    for (std::int16_t p = 1; p <= pieceCount; ++p)
        entries.push_back({pieceColour[p], pieceLetter[p]});
    return entries;
}

namespace {

// The colour of hue h (in turns), saturation sat and lightness light, each
// from 0 to 1, as "#rrggbb".
std::string hslColour(double h, double sat, double light) {
    const double c = (1 - std::abs(2 * light - 1)) * sat;
    const double hp = std::fmod(h, 1.0) * 6;
    const double x = c * (1 - std::abs(std::fmod(hp, 2.0) - 1));
    // In each sixth of the hues, which channel is full (c) and which rises
    // or falls (x); the third is 0.
    constexpr int channels[6][2] = {{0, 1}, {1, 0}, {1, 2}, {2, 1}, {2, 0}, {0, 2}};
    const auto sector = static_cast<std::size_t>(std::min(hp, 5.999));
    double rgb[3]{};
    rgb[channels[sector][0]] = c, rgb[channels[sector][1]] = x;
    char out[8];
    const auto byte = [&](double v) {
        return static_cast<int>(std::lround((v + light - c / 2) * 255));
    };
    std::snprintf(out, sizeof out, "#%02x%02x%02x", byte(rgb[0]), byte(rgb[1]), byte(rgb[2]));
    return out;
}

} // namespace

std::vector<std::string> paletteOf(std::size_t n) {
    std::vector<std::string> colours;
    for (std::size_t i = 0; i < n; ++i) {
        if (n <= pieceCount) {
            colours.emplace_back(pieceColour[i + 1]);
            continue;
        }
        // A golden angle between two hues keeps every two apart, however many.
        const double hue = 0.6180339887498949 * static_cast<double>(i);
        colours.push_back(hslColour(hue, 0.7, i % 2 == 0 ? 0.45 : 0.7));
    }
    return colours;
}

std::string inkOn(std::string const& fill) {
    const auto channel = [&](std::size_t at) {
        const double v = std::stoi(fill.substr(at, 2), nullptr, 16) / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const double luminance = 0.2126 * channel(1) + 0.7152 * channel(3) + 0.0722 * channel(5);
    // Black's contrast against the fill against white's: the larger wins.
    return (luminance + 0.05) / 0.05 >= 1.05 / (luminance + 0.05) ? "#000000" : "#ffffff";
}

} // namespace kavelo::cli
