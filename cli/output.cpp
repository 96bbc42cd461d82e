// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/output.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>

#include "cli/boards.h"
#include "cli/shown.h"

namespace kavelo::cli {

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

// The piece on each cell of the board (0 for none), row by row from the top.
std::vector<std::int16_t> pieceMap(BoardShape const& board, Tiling const& tiling) {
    std::vector<std::int16_t> map(static_cast<std::size_t>(board.columns * board.rows), 0);
    for (Placed const& p : tiling) {
        if (p.piece == 0) continue;
        for (CellAt c : cellsOf(p))
            if (c.col >= 0 && c.col < board.columns && c.row >= 0 && c.row < board.rows)
                map[static_cast<std::size_t>(c.row * board.columns + c.col)] = p.piece;
    }
    return map;
}

std::string boardRow(BoardShape const& board, int row) {
    std::string s;
    for (int col = 0; col < board.columns; ++col)
        s += board.has(col, row) ? '.' : '#';
    return s;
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

} // namespace

void printGrid(std::ostream& out, BoardShape const& board, Tiling const& tiling,
               std::uint64_t number) {
    const auto map = pieceMap(board, tiling);
    std::string text = '#' + std::to_string(number) + '\n';
    for (int row = 0; row < board.rows; ++row) {
        for (int col = 0; col < board.columns; ++col)
            text += board.has(col, row)
                        ? pieceLetter[map[static_cast<std::size_t>(row * board.columns + col)]]
                        : '#';
        text += '\n';
    }
    out << text;
}

void printComplete(std::ostream& out, std::uint64_t count) {
    out << count << " : complete!\n";
}

JsonListing::JsonListing(std::ostream& to, BoardShape const& board, bool distinct, bool listed)
    : out(to), listing(listed) {
    std::string s = "{\n  \"board\": {\"rows\": " + std::to_string(board.rows) +
                    ", \"columns\": " + std::to_string(board.columns) + ", \"cells\": [";
    for (int row = 0; row < board.rows; ++row)
        s += std::string(row == 0 ? "\"" : ", \"") + boardRow(board, row) + '"';
    s += "]},\n  \"distinct\": ";
    s += distinct ? "true" : "false";
    s += ",\n";
    if (listing) s += "  \"tilings\": [";
    out << s;
}

void JsonListing::tiling(Tiling const& tiling, std::uint64_t number) {
    Tiling byPiece = tiling;
    std::sort(byPiece.begin(), byPiece.end(),
              [](Placed const& a, Placed const& b) { return a.piece < b.piece; });
    std::string s = first ? "\n" : ",\n";
    first = false;
    s += "    {\"number\": " + std::to_string(number) + ", \"pieces\": [";
    bool firstPiece = true;
    for (Placed const& p : byPiece) {
        if (p.piece == 0) continue;
        s += firstPiece ? "\n" : ",\n";
        firstPiece = false;
        s += "      {\"letter\": \"";
        s += pieceLetter[p.piece];
        s += "\", \"orientation\": " + std::to_string(p.orient - orientBase[p.piece]) +
             ", \"anchor\": [" + std::to_string(p.col + 1) + ", " + std::to_string(p.row) +
             "], \"cells\": [";
        bool firstCell = true;
        for (CellAt c : cellsOf(p)) {
            s += firstCell ? "[" : ", [";
            firstCell = false;
            s += std::to_string(c.col + 1) + ", " + std::to_string(c.row) + ']';
        }
        s += "]}";
    }
    s += "\n    ]}";
    out << s;
}

void JsonListing::end(std::uint64_t count, bool complete) {
    std::string s;
    if (listing) s += first ? "],\n" : "\n  ],\n";
    s += "  \"count\": " + std::to_string(count) + ",\n  \"complete\": ";
    s += complete ? "true" : "false";
    s += "\n}\n";
    out << s;
}

void writeSvg(std::ostream& out, BoardShape const& board, std::vector<Tiling> const& tilings,
              std::string const& title) {
    // An A4 page in millimetres: the title at the top, the legend at the
    // bottom, the boards in between in as many columns as makes them largest.
    constexpr double pageW = 210, pageH = 297, margin = 12;
    constexpr double areaTop = margin + 12, areaBottom = pageH - margin - 14;
    constexpr double areaW = pageW - 2 * margin, areaH = areaBottom - areaTop;
    constexpr double gap = 0.8, label = 1.6; // in cells
    const double w = std::max(board.columns, 1), h = std::max(board.rows, 1);
    const std::size_t n = std::max<std::size_t>(tilings.size(), 1);
    double cell = 0;
    std::size_t columns = 1;
    for (std::size_t c = 1; c <= n; ++c) {
        const std::size_t r = (n + c - 1) / c;
        const auto cd = static_cast<double>(c), rd = static_cast<double>(r);
        const double s = std::min(areaW / (cd * w + (cd - 1) * gap),
                                  areaH / (rd * (h + label) + (rd - 1) * gap));
        if (s > cell) cell = s, columns = c;
    }
    cell = std::min(cell, 10.0);
    const auto cols = static_cast<double>(columns);
    const double used = cols * w * cell + (cols - 1) * gap * cell;
    const double left = margin + (areaW - used) / 2;

    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"210mm\" height=\"297mm\" "
                    "viewBox=\"0 0 210 297\" font-family=\"sans-serif\">\n"
                    "<rect width=\"210\" height=\"297\" fill=\"#ffffff\"/>\n";
    s += "<text x=\"" + mm(margin) + "\" y=\"" + mm(margin + 5) + "\" font-size=\"6\">" +
         escapeXml(title) + "</text>\n";
    out << s;

    for (std::size_t i = 0; i < tilings.size(); ++i) {
        const double x = left + static_cast<double>(i % columns) * (w + gap) * cell;
        const double y = areaTop + static_cast<double>(i / columns) * (h + label + gap) * cell;
        const auto map = pieceMap(board, tilings[i]);
        const auto at = [&](int col, int row) -> int {
            if (!board.has(col, row)) return -1;
            return map[static_cast<std::size_t>(row * board.columns + col)];
        };
        s = "<text x=\"" + mm(x) + "\" y=\"" + mm(y + cell * 1.1) + "\" font-size=\"" +
            mm(cell * 1.1) + "\">#" + std::to_string(i + 1) + "</text>\n";
        s += "<g transform=\"translate(" + mm(x) + ' ' + mm(y + label * cell) + ") scale(" +
             mm(cell) + ")\">\n";
        for (std::int16_t p = 0; p <= pieceCount; ++p) {
            std::string d;
            for (int row = 0; row < board.rows; ++row)
                for (int col = 0; col < board.columns; ++col)
                    if (at(col, row) == p)
                        d += 'M' + std::to_string(col) + ' ' + std::to_string(row) + "h1v1h-1z";
            if (!d.empty())
                s += std::string("<path fill=\"") + pieceColour[p] + "\" d=\"" + d + "\"/>\n";
        }
        // The edges between two pieces, and between the board and the outside.
        std::string d;
        for (int row = -1; row < board.rows; ++row)
            for (int col = -1; col < board.columns; ++col) {
                const int here = at(col, row);
                if (here != at(col + 1, row))
                    d += 'M' + std::to_string(col + 1) + ' ' + std::to_string(row) + "v1";
                if (here != at(col, row + 1))
                    d += 'M' + std::to_string(col) + ' ' + std::to_string(row + 1) + "h1";
            }
        s += "<path fill=\"none\" stroke=\"#000000\" stroke-width=\"0.1\" "
             "stroke-linecap=\"square\" d=\"" +
             d + "\"/>\n</g>\n";
        out << s;
    }

    s = "<g font-size=\"5\">\n";
    for (std::int16_t p = 1; p <= pieceCount; ++p) {
        const double x = margin + (p - 1) * areaW / pieceCount;
        const double y = pageH - margin - 7;
        s += "<rect x=\"" + mm(x) + "\" y=\"" + mm(y) + "\" width=\"6\" height=\"6\" fill=\"" +
             pieceColour[p] + "\" stroke=\"#000000\" stroke-width=\"0.3\"/>";
        s += "<text x=\"" + mm(x + 7.5) + "\" y=\"" + mm(y + 5) + "\">" + pieceLetter[p] +
             "</text>\n";
    }
    s += "</g>\n</svg>\n";
    out << s;
}

void printOrientations(std::ostream& out, std::int16_t only) {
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
}

std::string svgTitle(Options const& o, BoardShape const& board, std::uint64_t listed) {
    std::string s = listed == 0   ? "No tiling"
                    : listed == 1 ? "The first tiling"
                                  : "The first " + std::to_string(listed) + " tilings";
    if (o.distinct) s += listed == 1 ? " of its kind" : ", one of each kind,";
    if (namedBoard(o.board))
        s += " of the " + std::to_string(board.rows) + " \u00d7 " + std::to_string(board.columns) +
             " board";
    else
        s += " of the board " + quote(o.board);
    return s;
}

Listing::Listing(std::ostream& to, BoardShape const& shape, Options const& o)
    : out(to), board(shape), opts(o) {
    if (opts.json) json.emplace(out, board, opts.distinct, opts.mode == Options::Mode::first);
}

bool Listing::tiling(Tiling const& t) {
    ++listed;
    if (json) {
        json->tiling(t, listed);
    } else {
        if (listed > 1) out << '\n';
        printGrid(out, board, t, listed);
    }
    if (opts.svg) drawn.push_back(t);
    return static_cast<bool>(out);
}

void Listing::end(std::uint64_t count, bool complete) {
    if (json) {
        json->end(count, complete);
    } else if (complete) {
        if (listed > 0) out << '\n';
        printComplete(out, count);
    }
}

} // namespace kavelo::cli
