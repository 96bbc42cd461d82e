// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/grids.h"

#include <ostream>
#include <string>

#include "core/catalog.h"
#include "core/space_pieces.h"

namespace kavelo::cli {

// The piece on each cell of the board (0 for none), as the board's cells lie.
std::vector<std::int16_t> pieceMap(BoardShape const& board, Tiling const& tiling) {
    // Cells start at 0 and keep it unless a piece covers them.
    std::vector<std::int16_t> map(board.cells.size(), 0);
    for (Placed const& p : tiling) {
        // Entries with piece 0 place nothing and must not write to the map.
        if (p.piece == 0) continue;
        for (CellAt c : cellsOf(p))
            if (c.col >= 0 && c.col < board.columns && c.row >= 0 && c.row < board.rows &&
                c.layer >= 0 && c.layer < board.layers)
                map[board.indexOf(c.col, c.row, c.layer)] = p.piece;
    }
    return map;
}

std::string boardRow(BoardShape const& board, int row, int layer) {
    std::string s;
    for (int col = 0; col < board.columns; ++col)
        s += board.has(col, row, layer) ? '.' : '#';
    return s;
}

std::string gridText(BoardShape const& board, std::vector<char> const& letters,
                     std::uint64_t number) {
    std::string text = '#' + std::to_string(number) + '\n';
    for (int layer = 0; layer < board.layers; ++layer) {
        // The dashes come before each layer but the first, so none follow the last; a flat board
        // has one layer and gets none.
        if (layer > 0) text += std::string(static_cast<std::size_t>(board.columns), '-') + '\n';
        for (int row = 0; row < board.rows; ++row) {
            // letters is indexed only where the board has a cell, and needs one entry for each of
            // board.cells.
            for (int col = 0; col < board.columns; ++col)
                text += board.has(col, row, layer) ? letters[board.indexOf(col, row, layer)] : '#';
            text += '\n';
        }
    }
    return text;
}

void printGrid(std::ostream& out, BoardShape const& board, Tiling const& tiling,
               std::uint64_t number) {
    // Built in the order of board.cells, which indexOf counts by. A cell that no piece covers
    // holds 0 and takes pieceLetter[0], the character for an empty cell.
    std::vector<char> letters;
    for (const std::int16_t p : pieceMap(board, tiling))
        letters.push_back(pieceLetter[p]);
    out << gridText(board, letters, number);
}

void printComplete(std::ostream& out, std::uint64_t count) {
    out << count << " : complete!\n";
}

} // namespace kavelo::cli
