// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any bytes as a board file. The parser either gives a
// board (or a solid of layers) of 60 cells within the limits, with each piece drawn in it at most
// once, wholly on the board's cells and apart from the others, or one line
// naming the problem and a place inside the limits; it never crashes, reads
// out of bounds or hangs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/boards.h"
#include "core/tiling.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kavelo;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = cli::parseBoardText(text);
    if (const auto* drawnBoard = std::get_if<cli::DrawnBoard>(&parsed)) {
        const BoardShape* board = &drawnBoard->shape;
        std::uint32_t pieces = 0;
        std::vector<int> covered(board->cells.size(), 0);
        for (const cli::Fix& f : drawnBoard->drawn) {
            if (f.piece < 1 || f.piece > pieceCount || (pieces >> f.piece & 1) != 0 ||
                f.orient < 1 || f.orient > cli::orientationCount(*board, f.piece) || f.line < 1 ||
                f.column < 1)
                std::abort();
            pieces |= 1u << f.piece;
            for (CellAt c :
                 cellsOf(spaceOrient(f.piece, f.orient), CellAt{f.col, f.row, f.layer})) {
                if (!board->has(c.col, c.row, c.layer) ||
                    covered[board->indexOf(c.col, c.row, c.layer)]++ != 0)
                    std::abort();
            }
        }
        int cells = 0;
        for (auto c : board->cells)
            cells += c;
        if (cells != cli::boardCellCount || board->rows < 1 || board->rows > maxBoardSide ||
            board->columns < 1 || board->columns > maxBoardSide || board->layers < 1 ||
            board->layers > maxBoardSide ||
            board->cells.size() !=
                static_cast<std::size_t>(board->layers * board->rows * board->columns))
            std::abort();
    } else {
        const auto& e = std::get<cli::BoardError>(parsed);
        if (e.problem.empty() || e.problem.find('\n') != std::string::npos ||
            e.problem.size() > 200 || e.line < 0 ||
            e.line > maxBoardSide * (maxBoardSide + 1) + 1 || e.column < 0 ||
            e.column > maxBoardSide + 1)
            std::abort();
    }
    return 0;
}
