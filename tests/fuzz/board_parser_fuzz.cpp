// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any bytes as a board file. The parser either gives a
// board of 60 cells within the limits, or one line naming the problem and a
// place inside the limits; it never crashes, reads out of bounds or hangs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "cli/boards.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kavelo;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = cli::parseBoardText(text);
    if (const auto* board = std::get_if<BoardShape>(&parsed)) {
        int cells = 0;
        for (auto c : board->cells)
            cells += c;
        if (cells != cli::boardCellCount || board->rows < 1 || board->rows > maxBoardSide ||
            board->columns < 1 || board->columns > maxBoardSide ||
            board->cells.size() != static_cast<std::size_t>(board->rows * board->columns))
            std::abort();
    } else {
        const auto& e = std::get<cli::BoardError>(parsed);
        if (e.problem.empty() || e.problem.find('\n') != std::string::npos ||
            e.problem.size() > 200 || e.line < 0 || e.line > maxBoardSide + 1 || e.column < 0 ||
            e.column > maxBoardSide + 1)
            std::abort();
    }
    return 0;
}
