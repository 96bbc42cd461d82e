// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any bytes as a pieces file. The reader either gives
// pieces, each named by a letter or digit of its own, of 1 to 64 cells moved
// to the corner, joined edge to edge or face to face, with copies within the
// limit, or one line naming the problem and a place in the text (a word of
// the file quoted in it shows at most 40 characters, 165 bytes, so the line
// stays under 300); it never crashes, reads out of bounds or hangs.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/pieces_file.h"

namespace {

using kavelo::cli::PieceCell;

bool joined(std::vector<PieceCell> const& cells) {
    std::vector<bool> reached(cells.size(), false);
    std::vector<std::size_t> todo = {0};
    reached[0] = true;
    while (!todo.empty()) {
        const PieceCell c = cells[todo.back()];
        todo.pop_back();
        for (std::size_t k = 0; k < cells.size(); ++k)
            if (!reached[k] && std::abs(c.x - cells[k].x) + std::abs(c.y - cells[k].y) +
                                       std::abs(c.z - cells[k].z) ==
                                   1) {
                reached[k] = true;
                todo.push_back(k);
            }
    }
    return std::all_of(reached.begin(), reached.end(), [](bool r) { return r; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kavelo::cli;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    const auto parsed = parsePiecesText(text);
    if (const auto* pieces = std::get_if<std::vector<DrawnPiece>>(&parsed)) {
        std::vector<char> names;
        if (pieces->empty() || pieces->size() > 61) std::abort();
        for (DrawnPiece const& p : *pieces) {
            if (std::isalnum(static_cast<unsigned char>(p.name)) == 0 || p.name == 'x' ||
                std::find(names.begin(), names.end(), p.name) != names.end())
                std::abort();
            names.push_back(p.name);
            if (p.cells.empty() || p.cells.size() > static_cast<std::size_t>(maxPieceCells) ||
                p.copies < 0 || p.copies > maxCopies || p.line < 1 || p.line > lines ||
                p.column < 1 || p.column > maxDrawingSide || !joined(p.cells))
                std::abort();
            int lowX = maxDrawingSide, lowY = maxDrawingSide, lowZ = maxDrawingSide;
            for (PieceCell c : p.cells) {
                lowX = std::min(lowX, c.x);
                lowY = std::min(lowY, c.y);
                lowZ = std::min(lowZ, c.z);
                if (c.x >= maxDrawingSide || c.y >= maxDrawingSide || c.z >= maxDrawingSide ||
                    std::count(p.cells.begin(), p.cells.end(), c) != 1)
                    std::abort();
            }
            if (lowX != 0 || lowY != 0 || lowZ != 0) std::abort();
        }
    } else {
        const auto& e = std::get<PiecesError>(parsed);
        if (e.problem.empty() || e.problem.find('\n') != std::string_view::npos ||
            e.problem.size() > 300 || e.line < 0 || e.line > lines || e.column < 0 ||
            static_cast<std::size_t>(e.column) > size + 1)
            std::abort();
    }
    return 0;
}
