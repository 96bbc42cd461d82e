// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/grids.h"

#include <ostream>
#include <string>

#include "core/catalog.h"
#include "core/space_pieces.h"

namespace kavelo::cli {

// The piece on each cell of the board (0 for none), as the board's cells lie.
std::vector<std::int16_t> pieceMap(BoardShape const& board, Tiling const& tiling) {
    std::vector<std::int16_t> map(board.cells.size(), 0);
    for (Placed const& p : tiling) {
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

// A solid's layers side by side, a column of outside between two, as one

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

} // namespace kavelo::cli
