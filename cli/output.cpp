// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/output.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ostream>
#include <string>

#include "cli/boards.h"
#include "cli/shown.h"
#include "core/space_pieces.h"

#include <unistd.h>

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

// The piece on each cell of the board (0 for none), as the board's cells lie.
std::vector<std::int16_t> pieceMap(BoardShape const& board, Tiling const& tiling) {
    // Starts at 0 for every cell, so a cell outside the shape and an empty cell of the board look
    // alike here. Whoever reads the map has to ask board.has() to tell them apart.
    std::vector<std::int16_t> map(board.cells.size(), 0);
    for (Placed const& p : tiling) {
        // An entry with piece 0 places nothing. The JSON listing skips such entries too.
        if (p.piece == 0) continue;
        for (CellAt c : cellsOf(p))
            if (c.col >= 0 && c.col < board.columns && c.row >= 0 && c.row < board.rows &&
                c.layer >= 0 && c.layer < board.layers)
                map[board.indexOf(c.col, c.row, c.layer)] = p.piece;
    }
    return map;
}

// Only '.' for a cell and '#' for outside are put out, so a row needs no escaping inside a JSON
// string.
std::string boardRow(BoardShape const& board, int row, int layer = 0) {
    std::string s;
    for (int col = 0; col < board.columns; ++col)
        s += board.has(col, row, layer) ? '.' : '#';
    return s;
}

// A solid's layers side by side, a column of outside between two, as one
// flat board; a flat board as it is. The cell of column col of layer l is
// column l * (columns + 1) + col.
BoardShape sideBySide(BoardShape const& board) {
    if (!board.isSolid()) return board;
    BoardShape flat;
    // Three layers of 5 columns give 3 * 6 - 1 = 17 columns. Columns 5 and 11 are the ones between
    // the layers; the - 1 drops the one after the last layer.
    flat.columns = board.layers * (board.columns + 1) - 1;
    flat.rows = board.rows;
    // The loops below never write the columns between layers, so those keep this 0 and count as
    // outside.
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
    // flat has to be sideBySide(board): the cells are moved by the same formula as there, and a
    // flat board's map is returned unchanged.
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

// ", Z" after a column and row in a solid, as --fix takes the layer.
std::string layerPart(BoardShape const& board, int layer) {
    return board.isSolid() ? ", " + std::to_string(layer) : "";
}

// A length in millimetres, as short as it reads well.
std::string mm(double v) {
    // Two decimals are always printed, so the stripping of zeros stops at the point at the latest:
    // "12.50" becomes "12.5", and "10.00" becomes "10." and then "10". Without the decimals, 10
    // would shrink to 1.
    char s[32];
    std::snprintf(s, sizeof s, "%.2f", v);
    std::string t = s;
    t.erase(t.find_last_not_of('0') + 1);
    if (t.back() == '.') t.pop_back();
    return t;
}

// For text between tags only: quotes pass through unchanged, so the result does not belong in an
// attribute value. Going character by character keeps the '&' of a replacement from being escaped
// again.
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

// Writes the number, then a letter for each cell of the board and '#' for each cell outside it,
// with a line of '-' between two layers. The whole grid is gathered first and goes to the stream
// in one write.
void printGrid(std::ostream& out, BoardShape const& board, Tiling const& tiling,
               std::uint64_t number) {
    const auto map = pieceMap(board, tiling);
    std::string text = '#' + std::to_string(number) + '\n';
    for (int layer = 0; layer < board.layers; ++layer) {
        if (layer > 0) text += std::string(static_cast<std::size_t>(board.columns), '-') + '\n';
        for (int row = 0; row < board.rows; ++row) {
            for (int col = 0; col < board.columns; ++col)
                text += board.has(col, row, layer)
                            ? pieceLetter[map[board.indexOf(col, row, layer)]]
                            : '#';
            text += '\n';
        }
    }
    out << text;
}

void printComplete(std::ostream& out, std::uint64_t count) {
    out << count << " : complete!\n";
}

// Writes the head of the JSON object and leaves it open: tiling() adds to the "tilings" array and
// end() closes both, so end() must come last and exactly once. The array is opened only when
// listed is true, and tiling() must not be called otherwise.
JsonListing::JsonListing(std::ostream& to, BoardShape const& board, bool distinct, bool listed,
                         std::vector<Fix> const& fixes)
    : out(to), listing(listed), solid(board.isSolid()) {
    std::string s = "{\n  \"board\": {" +
                    (board.isSolid() ? "\"layers\": " + std::to_string(board.layers) + ", " : "") +
                    "\"rows\": " + std::to_string(board.rows) +
                    ", \"columns\": " + std::to_string(board.columns) + ", \"cells\": [";
    // A solid's cells layer by layer, each a list of its rows.
    for (int layer = 0; layer < board.layers; ++layer) {
        if (board.isSolid()) s += layer == 0 ? "[" : ", [";
        for (int row = 0; row < board.rows; ++row)
            s += std::string(row == 0 ? "\"" : ", \"") + boardRow(board, row, layer) + '"';
        if (board.isSolid()) s += ']';
    }
    s += "]},\n  \"distinct\": ";
    s += distinct ? "true" : "false";
    s += ",\n  \"fixed\": [";
    std::vector<Fix> byPiece = fixes;
    std::sort(byPiece.begin(), byPiece.end(),
              [](Fix const& a, Fix const& b) { return a.piece < b.piece; });
    for (Fix const& f : byPiece) {
        // One bit for each fixed piece, at its number: piece 3 sets the value 8. tiling() reads
        // the bits back for its "fixed" entries.
        fixedPieces |= 1u << f.piece;
        // The comma is left out for the piece at the front of the sorted list, which relies on no
        // piece being fixed twice. The anchor's column is written from 1, but its row and layer
        // from 0, so the top left cell is [1, 0].
        s += std::string(f.piece == byPiece.front().piece ? "" : ", ") + "{\"letter\": \"" +
             pieceLetter[f.piece] + "\", \"orientation\": " + std::to_string(f.orient) +
             ", \"anchor\": [" + std::to_string(f.col + 1) + ", " + std::to_string(f.row) +
             layerPart(board, f.layer) + "]}";
    }
    s += "],\n";
    if (listing) s += "  \"tilings\": [";
    out << s;
}

void JsonListing::tiling(Tiling const& tiling, std::uint64_t number) {
    // Sorting a copy by piece makes the order in the output independent of the order in which the
    // pieces were placed.
    Tiling byPiece = tiling;
    std::sort(byPiece.begin(), byPiece.end(),
              [](Placed const& a, Placed const& b) { return a.piece < b.piece; });
    // The comma goes before each tiling but the first, since it is not known yet whether another
    // follows. end() looks at the same flag to close an empty array.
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
        // A placed piece holds an index into the catalogue of all orientations, which numberOf
        // turns into the number within its piece. A Fix already holds that number, so the
        // constructor prints it as it is.
        s += "\", \"orientation\": " +
             std::to_string(spaceCatalogue.numberOf[static_cast<std::size_t>(p.orient)]) +
             ", \"anchor\": [" + std::to_string(p.col + 1) + ", " + std::to_string(p.row) +
             (solid ? ", " + std::to_string(p.layer) : "") + "], \"cells\": [";
        bool firstCell = true;
        for (CellAt c : cellsOf(p)) {
            s += firstCell ? "[" : ", [";
            firstCell = false;
            s += std::to_string(c.col + 1) + ", " + std::to_string(c.row) +
                 (solid ? ", " + std::to_string(c.layer) : "") + ']';
        }
        s += "], \"fixed\": ";
        // The shift binds before the '&': the piece's bit is moved down to bit 0 and then tested.
        s += (fixedPieces >> p.piece & 1) != 0 ? "true}" : "false}";
    }
    s += "\n    ]}";
    out << s;
}

void JsonListing::end(std::uint64_t count, bool complete, bool stopped) {
    std::string s;
    // With no tiling written the array closes on its own line as "[],"; otherwise the bracket goes
    // on a new line. Without a listing there is no array to close, and only the count and the two
    // flags follow the head.
    if (listing) s += first ? "],\n" : "\n  ],\n";
    s += "  \"count\": " + std::to_string(count) + ",\n  \"complete\": ";
    s += complete ? "true" : "false";
    s += ",\n  \"stopped\": ";
    s += stopped ? "true" : "false";
    s += "\n}\n";
    out << s;
}

namespace {

// An A4 page in millimetres: the title at the top, the legend at the bottom,
// the boards in between.
constexpr double pageW = 210, pageH = 297, margin = 12;
// The boards get the height from 28 to 271 mm.
constexpr double areaTop = margin + 16, areaBottom = pageH - margin - 14;
// That leaves an area of 186 by 243 mm.
constexpr double areaW = pageW - 2 * margin, areaH = areaBottom - areaTop;
// The space between two drawings, and the height kept above each for its number. Being in cells,
// both grow and shrink with the drawing.
constexpr double gap = 0.8, label = 1.6; // in cells
// The smallest cell a page draws: its number above each board is then
// 2.75 mm high, about 8 points, and each cell is still plain to see.
constexpr double smallestCell = 2.5;
// Keeps a page of few boards from blowing them up: a single board of 6 rows and 10 columns could
// have cells of 18.6 mm, and is drawn with 10.
constexpr double largestCell = 10;

// The rectangle of a board's cells within its drawing.
struct Crop {
    // The defaults stand for a board without a cell; a width and height of 1 keep layoutOf() from
    // dividing by zero.
    int col = 0, row = 0, columns = 1, rows = 1;
};

// Looks at layer 0 only, so a solid has to go through sideBySide() first.
Crop cropOf(BoardShape const& board) {
    // Each bound starts past the opposite end, so the first cell found sets all four. If right is
    // still -1 afterwards, there was no cell.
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
std::pair<double, std::size_t> layoutOf(Crop const& crop, std::size_t n) {
    const double w = crop.columns, h = crop.rows;
    double cell = 0;
    std::size_t columns = 1;
    n = std::max<std::size_t>(n, 1);
    // Tries every number of columns. For 8 boards of 6 rows and 10 columns, one column allows
    // cells of 3.66 mm, two 7.41 and three 5.89, so two are taken.
    for (std::size_t c = 1; c <= n; ++c) {
        // Rounded up, so a last row that is not full counts: 7 boards in 3 columns need (7 + 2) /
        // 3 = 3 rows.
        const std::size_t r = (n + c - 1) / c;
        const auto cd = static_cast<double>(c), rd = static_cast<double>(r);
        const double s = std::min(areaW / (cd * w + (cd - 1) * gap),
                                  areaH / (rd * (h + label) + (rd - 1) * gap));
        // Only a strictly larger cell replaces the best one, so on a tie the fewer columns stay.
        if (s > cell) cell = s, columns = c;
    }
    return {std::min(cell, largestCell), columns};
}

} // namespace

// How many tilings a page takes before layoutOf() would have to go below smallestCell. Both use
// the same gap and label; a change to the spacing in one needs the same change in the other.
std::size_t svgPageCapacity(BoardShape const& solid) {
    const Crop crop = cropOf(sideBySide(solid));
    const double cellW = (crop.columns + gap) * smallestCell;
    const double cellH = (crop.rows + label + gap) * smallestCell;
    // One gap is added to the area because the last board in a row needs none after it. A board 10
    // columns wide takes 27 mm with its gap, so (186 + 2) / 27 gives 6.
    const auto columns = static_cast<std::size_t>((areaW + gap * smallestCell) / cellW);
    const auto rows = static_cast<std::size_t>((areaH + gap * smallestCell) / cellH);
    // A board too large even for the smallest cell still gets a page of its own, where layoutOf()
    // makes its cells smaller than that.
    return std::max<std::size_t>(columns, 1) * std::max<std::size_t>(rows, 1);
}

// Draws tilings[from] up to but not including tilings[to], so to must not exceed the size of
// tilings. Bit p of fixedPieces marks piece p as fixed, as in JsonListing.
std::string svgPage(BoardShape const& solid, std::vector<Tiling> const& tilings, std::size_t from,
                    std::size_t to, std::uint32_t fixedPieces,
                    std::vector<std::string> const& title) {
    // A solid is drawn with its layers side by side.
    const BoardShape board = sideBySide(solid);
    const Crop crop = cropOf(board);
    const auto [cell, columns] = layoutOf(crop, to - from);
    const double w = crop.columns, h = crop.rows;
    const auto cols = static_cast<double>(columns);
    const double used = cols * w * cell + (cols - 1) * gap * cell;
    // The columns are centred across the page; downwards the boards start at the top of their
    // area.
    const double left = margin + (areaW - used) / 2;

    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"210mm\" height=\"297mm\" "
                    "viewBox=\"0 0 210 297\" font-family=\"sans-serif\">\n"
                    "<defs><pattern id=\"fixed\" patternUnits=\"userSpaceOnUse\" width=\"0.3\" "
                    "height=\"0.3\" patternTransform=\"rotate(45)\"><path d=\"M0 0v0.3\" "
                    "stroke=\"#000000\" stroke-width=\"0.08\"/></pattern></defs>\n"
                    "<rect width=\"210\" height=\"297\" fill=\"#ffffff\"/>\n";
    // The baselines lie at 17 and 23.5 mm. A third line would come at 30 mm, below the 28 where
    // the boards begin, so the title has room for two.
    for (std::size_t line = 0; line < title.size(); ++line)
        s += "<text x=\"" + mm(margin) + "\" y=\"" +
             mm(margin + 5 + 6.5 * static_cast<double>(line)) + "\" font-size=\"" +
             (line == 0 ? "5.5" : "4") + "\">" + escapeXml(title[line]) + "</text>\n";

    for (std::size_t i = from; i < to; ++i) {
        // k is the place on this page, while i counts through all the tilings, so the numbers
        // drawn run on from page to page.
        const std::size_t k = i - from;
        const double x = left + static_cast<double>(k % columns) * (w + gap) * cell;
        const double y = areaTop + static_cast<double>(k / columns) * (h + label + gap) * cell;
        const auto map = sideBySideMap(solid, board, tilings[i]);
        // The piece on a cell of the crop, -1 off the board.
        const auto at = [&](int col, int row) -> int {
            col += crop.col, row += crop.row;
            // The edge loop below asks for cells one step beyond the crop on each side, so this
            // test has to come before the map is read.
            if (!board.has(col, row)) return -1;
            return map[static_cast<std::size_t>(row * board.columns + col)];
        };
        s += "<text x=\"" + mm(x) + "\" y=\"" + mm(y + cell * 1.1) + "\" font-size=\"" +
             mm(cell * 1.1) + "\">#" + std::to_string(i + 1) + "</text>\n";
        // From here on the coordinates are in cells, with 0 0 at the crop's top left corner, so
        // the paths need whole numbers only.
        s += "<g transform=\"translate(" + mm(x) + ' ' + mm(y + label * cell) + ") scale(" +
             mm(cell) + ")\">\n";
        std::string hatched;
        // Starts at 0 so that empty cells of the board are filled too; cells off the board are -1
        // and get no path.
        for (std::int16_t p = 0; p <= pieceCount; ++p) {
            // All cells of a piece go into one path, a unit square each: column 2, row 1 gives "M2
            // 1h1v1h-1z".
            std::string d;
            for (int row = 0; row < crop.rows; ++row)
                for (int col = 0; col < crop.columns; ++col)
                    if (at(col, row) == p)
                        d += 'M' + std::to_string(col) + ' ' + std::to_string(row) + "h1v1h-1z";
            if (d.empty()) continue;
            s += std::string("<path fill=\"") + pieceColour[p] + "\" d=\"" + d + "\"/>\n";
            if ((fixedPieces >> p & 1) != 0) hatched += d;
        }
        // The hatching comes after all the fills, since what is written later in an SVG lies on
        // top.
        if (!hatched.empty()) s += "<path fill=\"url(#fixed)\" d=\"" + hatched + "\"/>\n";
        // The edges between two pieces, and between the board and the outside.
        std::string d;
        // Each cell is compared only with its right and lower neighbours, so no edge is drawn
        // twice. Starting at -1 brings in the left and top borders: at column -1 the outside meets
        // the first cell, giving "M0 0v1" in row 0.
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
             d + "\"/>\n</g>\n";
    }

    s += "<g font-size=\"5\">\n";
    // The legend lists every piece, whether or not the page shows it, at even steps of 186 / 12 =
    // 15.5 mm.
    for (std::int16_t p = 1; p <= pieceCount; ++p) {
        const double x = margin + (p - 1) * areaW / pieceCount;
        const double y = pageH - margin - 7;
        s += "<rect x=\"" + mm(x) + "\" y=\"" + mm(y) + "\" width=\"6\" height=\"6\" fill=\"" +
             pieceColour[p] + "\" stroke=\"#000000\" stroke-width=\"0.3\"/>";
        s += "<text x=\"" + mm(x + 7.5) + "\" y=\"" + mm(y + 5) + "\">" + pieceLetter[p] +
             "</text>\n";
    }
    s += "</g>\n</svg>\n";
    return s;
}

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
                // Pads up to where this grid starts. A grid that has run out of lines adds
                // nothing, so no line ends in padding.
                text.resize(column, ' ');
                text += grid[line];
            }
            // The column moves on even for a grid already finished, so that those after it stay in
            // line. Reading grid[1] requires at least one row below the label. A label of 3
            // characters over a row of 2 takes 3 + 3 = 6 columns.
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
        // Each band is printed on its own, with its own height: 24 orientations would make the
        // bands 1 to 8, 9 to 16 and 17 to 24.
        for (int bandFirst = 1; bandFirst <= count; bandFirst += static_cast<int>(perBand)) {
            std::vector<std::vector<std::string>> grids; // each its label, then its lines
            std::size_t height = 0;
            for (int k = bandFirst; k < bandFirst + static_cast<int>(perBand) && k <= count; ++k) {
                const SpaceShape& shape =
                    spaceCatalogue.shape[static_cast<std::size_t>(spaceOrient(p, k))];
                // The steps are offsets from the anchor and may go left or up, so left and top can
                // fall below 0 and are subtracted later. Layers are not shifted that way, so no
                // step may have a negative dlayer.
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
                // The brackets make the ':' and the number a string first; without them the letter
                // and ':' would be added as integers.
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

// With only at 0 every piece is shown, otherwise just that one.
void printOrientations(std::ostream& out, std::int16_t only, bool inSpace) {
    if (inSpace) return printOrientationsInSpace(out, only);
    out << "Orientation O of piece L as --fix L:O@C,R takes it; '@' marks the anchor,\n"
           "the cell that goes to column C, row R.\n";
    for (std::int16_t p = 1; p <= pieceCount; ++p) {
        if (only != 0 && p != only) continue;
        std::vector<std::vector<std::string>> grids; // each its label, then its rows
        std::size_t height = 0;
        for (int o = 1; o <= orientCount[p]; ++o) {
            int cols[pieceCells], rows[pieceCells];
            std::size_t n = 0;
            // Placed at a default CellAt, so the cells come out relative to the anchor, which is
            // the first of them.
            for (const CellAt c : cellsOf(orientBase[p] + o, CellAt{})) {
                cols[n] = c.col;
                rows[n++] = c.row;
            }
            const int top = *std::min_element(rows, rows + 5);
            const int bottom = *std::max_element(rows, rows + 5);
            // No left edge is subtracted, since no cell of a flat orientation may lie left of its
            // anchor. Rows may lie above it, which is why top is taken off below.
            const int width = *std::max_element(cols, cols + 5) + 1;
            // One line more than the rows, for the label: rows -1 to 1 give 1 + 1 + 2 = 4 lines.
            std::vector<std::string> grid(static_cast<std::size_t>(bottom - top + 2),
                                          std::string(static_cast<std::size_t>(width), '.'));
            grid[0] = pieceLetter[p] + (':' + std::to_string(o));
            for (int j = 0; j < 5; ++j)
                grid[static_cast<std::size_t>(rows[j] - top + 1)]
                    [static_cast<std::size_t>(cols[j])] = j == 0 ? '@' : pieceLetter[p];
            // The height has to be read before the move, which leaves grid without its lines.
            height = std::max(height, grid.size());
            grids.push_back(std::move(grid));
        }
        printSideBySide(out, grids, height);
    }
}

std::string svgTitle(Options const& o, BoardShape const& board, std::uint64_t listed,
                     bool stopped) {
    // A board given by a name of its own is described by its measures, any other by what was given
    // for it, in quotes.
    std::string what = !namedBoard(o.board)
                           ? (board.isSolid() ? "the solid " : "the board ") + quote(o.board)
                       : board.isSolid() ? "the " + std::to_string(board.layers) + " \u00d7 " +
                                               std::to_string(board.rows) + " \u00d7 " +
                                               std::to_string(board.columns) + " box"
                                         : "the " + std::to_string(board.rows) + " \u00d7 " +
                                               std::to_string(board.columns) + " board";
    // Needs its own wording: "No tiling" would claim a result that a stopped search has not
    // reached.
    if (stopped && listed == 0) return "The search was stopped before it found a tiling of " + what;
    // Put together from parts: 5 distinct tilings of a 6 by 10 board give "The first 5 tilings,
    // one of each kind, of the 6 × 10 board".
    std::string s = listed == 0   ? "No tiling"
                    : listed == 1 ? "The first tiling"
                                  : "The first " + std::to_string(listed) + " tilings";
    if (o.distinct) s += listed == 1 ? " of its kind" : ", one of each kind,";
    s += " of " + what;
    if (stopped) s += ", found before the search was stopped";
    return s;
}

FdOutput::FdOutput(int to) : fd(to), terminal(::isatty(to) == 1) {
    // An empty buffer to write into; its content reaches the descriptor only through drain().
    setp(buffer, buffer + sizeof buffer);
}

FdOutput::~FdOutput() {
    // A failure here can no longer be reported, so whoever needs to know flushes before. The
    // descriptor is left open.
    drain();
}

// Writes out the buffer, in several goes when write() takes only part of it. The first failure is
// kept: from then on nothing more is written, and each call returns false with errno set to it
// again.
bool FdOutput::drain() {
    const char* from = pbase();
    while (from < pptr() && failure == 0) {
        const ssize_t n = ::write(fd, from, static_cast<std::size_t>(pptr() - from));
        // A write of 0 bytes counts as a failure, EIO, or the loop might never end.
        if (n > 0) {
            from += n;
            sent += static_cast<std::uint64_t>(n);
        } else {
            // EINTR too: the only signal caught is Ctrl+C, which stops the run.
            failure = n < 0 ? errno : EIO;
        }
    }
    // The buffer is emptied after a failure too, so what was left in it is dropped and sent counts
    // only what was really written.
    setp(buffer, buffer + sizeof buffer);
    if (failure != 0) errno = failure;
    return failure == 0;
}

// Called when the buffer is full. After a drain that worked it is empty, so there is room for c;
// an eof for c asks for the drain alone, and not_eof() then keeps the answer from looking like a
// failure.
FdOutput::int_type FdOutput::overflow(int_type c) {
    if (!drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int FdOutput::sync() {
    // The -1 makes a flush of the stream set its badbit, which is how Listing::tiling() comes to
    // see a failed write.
    return drain() ? 0 : -1;
}

Listing::Listing(std::ostream& to, BoardShape const& shape, Options const& o,
                 std::vector<Fix> const& fixes)
    : out(to), board(shape), opts(o) {
    // On a terminal each tiling is flushed as it is found; to a file or pipe the buffer collects
    // them.
    if (auto const* fd = dynamic_cast<FdOutput const*>(out.rdbuf())) flushEach = fd->interactive();
    if (opts.json) {
        // The JSON is written to scratch and not straight to out, so that put() can count its
        // bytes.
        json.emplace(scratch, board, opts.distinct, opts.mode == Options::Mode::first, fixes);
        put(scratch.str());
    }
}

void Listing::put(std::string const& s) {
    out << s;
    // Counts what was handed to the stream, even if it has not been written out yet or fails
    // later.
    bytesPut += s.size();
    scratch.str("");
}

// Returns false once the stream has failed, so that the caller can stop. With a buffer in between,
// that may show only some tilings after the first one lost.
bool Listing::tiling(Tiling const& t) {
    ++listed;
    if (json) {
        json->tiling(t, listed);
    } else {
        if (listed > 1) scratch << '\n';
        printGrid(scratch, board, t, listed);
    }
    put(scratch.str());
    // The position at which this tiling ends, the JSON head and separators included. The list only
    // grows upwards, as the search in written() needs.
    endOf.push_back(bytesPut);
    if (flushEach) out.flush();
    // Kept only when a drawing is wanted, as a long listing would otherwise hold every tiling in
    // memory.
    if (opts.svg) drawn.push_back(t);
    return static_cast<bool>(out);
}

// As text, a search that is not complete gets no closing line; the JSON says so in its flags.
// Nothing is flushed here.
void Listing::end(std::uint64_t count, bool complete, bool stopped) {
    if (json) {
        json->end(count, complete, stopped);
    } else if (complete) {
        if (listed > 0) scratch << '\n';
        printComplete(scratch, count);
    }
    put(scratch.str());
}

std::uint64_t Listing::written() const {
    std::uint64_t reached = bytesPut;
    // Compares the descriptor's own count with positions in this listing, so nothing else may have
    // gone through the same buffer before it.
    if (auto const* fd = dynamic_cast<FdOutput const*>(out.rdbuf()))
        reached = fd->delivered();
    else if (!out)
        return listed == 0 ? 0 : listed - 1; // up to the one whose write failed
    // Counts the tilings that end at or before reached: with ends at 100, 210 and 320, both 210
    // and 250 bytes give 2. A tiling written in part does not count.
    return static_cast<std::uint64_t>(std::upper_bound(endOf.begin(), endOf.end(), reached) -
                                      endOf.begin());
}

} // namespace kavelo::cli
