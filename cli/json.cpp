// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/json.h"

#include <algorithm>
#include <ostream>
#include <string>

#include "cli/grids.h"
#include "core/catalog.h"
#include "core/space_pieces.h"

namespace kavelo::cli {

namespace {

// ", Z" after a column and row in a solid, as --fix takes the layer.
std::string layerPart(BoardShape const& board, int layer) {
    // The comma is part of the result, so a caller appends it straight after the row and a flat
    // board adds nothing.
    return board.isSolid() ? ", " + std::to_string(layer) : "";
}

} // namespace

std::string jsonBoard(BoardShape const& board) {
    std::string s = "\"board\": {" +
                    (board.isSolid() ? "\"layers\": " + std::to_string(board.layers) + ", " : "") +
                    "\"rows\": " + std::to_string(board.rows) +
                    ", \"columns\": " + std::to_string(board.columns) + ", \"cells\": [";
    // A solid's cells layer by layer, each a list of its rows.
    for (int layer = 0; layer < board.layers; ++layer) {
        // A solid has one more level of brackets: two layers of one row come out as [["..."],
        // ["..."]], a flat board of one row as ["..."].
        if (board.isSolid()) s += layer == 0 ? "[" : ", [";
        for (int row = 0; row < board.rows; ++row)
            s += std::string(row == 0 ? "\"" : ", \"") + boardRow(board, row, layer) + '"';
        if (board.isSolid()) s += ']';
    }
    return s + "]}";
}

// Writes the document up to the fixed pieces and, when listing, leaves the "tilings" array open
// for tiling() to fill; end() must follow to close it and the document.
JsonListing::JsonListing(std::ostream& to, BoardShape const& board, bool distinct, bool listed,
                         std::vector<Fix> const& fixes)
    : out(to), listing(listed), solid(board.isSolid()) {
    std::string s = "{\n  " + jsonBoard(board) + ",\n  \"distinct\": ";
    s += distinct ? "true" : "false";
    s += ",\n  \"fixed\": [";
    std::vector<Fix> byPiece = fixes;
    // Sorted in a copy, so the order in which the pieces were fixed does not show in the output.
    std::sort(byPiece.begin(), byPiece.end(),
              [](Fix const& a, Fix const& b) { return a.piece < b.piece; });
    for (Fix const& f : byPiece) {
        // Remembered for the "fixed" flag that tiling() writes with each piece; piece 3, for
        // example, sets the value 8.
        fixedPieces |= 1u << f.piece;
        // The comma is left out for the piece equal to the first, which works only while no piece
        // is fixed twice; parseFix refuses a repeat.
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
    Tiling byPiece = tiling;
    std::sort(byPiece.begin(), byPiece.end(),
              [](Placed const& a, Placed const& b) { return a.piece < b.piece; });
    // The separator goes before each tiling, since it is not known when one is written whether
    // another follows.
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
        // Gives the orientation as --fix takes it, within the piece, from the engine's
        // catalogue-wide number.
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
        // The shift binds before the mask, so this reads bit p.piece of fixedPieces.
        s += (fixedPieces >> p.piece & 1) != 0 ? "true}" : "false}";
    }
    s += "\n    ]}";
    out << s;
}

void JsonListing::end(std::uint64_t count, bool complete, bool stopped) {
    std::string s;
    // Closes the array only if the constructor opened it; with no tiling listed it closes on the
    // same line, as [].
    if (listing) s += first ? "],\n" : "\n  ],\n";
    s += "  \"count\": " + std::to_string(count) + ",\n  \"complete\": ";
    s += complete ? "true" : "false";
    s += ",\n  \"stopped\": ";
    s += stopped ? "true" : "false";
    s += "\n}\n";
    out << s;
}
} // namespace kavelo::cli
