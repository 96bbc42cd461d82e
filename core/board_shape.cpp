// SPDX-License-Identifier: GPL-3.0-or-later
#include "board_shape.h"

#include <algorithm>

namespace kavelo {

int BoardShape::cellCount() const {
    return static_cast<int>(
        std::count_if(cells.begin(), cells.end(), [](std::uint8_t c) { return c != 0; }));
}

std::vector<CellAt> BoardShape::cellsInScanOrder() const {
    std::vector<CellAt> out;
    for (int layer = 0; layer < layers; ++layer)
        for (int col = 0; col < columns; ++col)
            for (int row = 0; row < rows; ++row)
                if (has(col, row, layer)) out.push_back({col, row, layer});
    return out;
}

std::optional<BoardShape> namedBoard(std::string_view name) {
    // Takes rows before columns, as the board names do, while BoardShape lists columns first.
    // Layers come last although a box's name starts with them: "3x4x5" is rectangle(4, 5, 3).
    const auto rectangle = [](int rows, int columns, int layers = 1) {
        return BoardShape{
            columns, rows,
            std::vector<std::uint8_t>(static_cast<std::size_t>(layers * rows * columns), 1),
            layers};
    };
    if (name == "6x10") return rectangle(6, 10);
    if (name == "5x12") return rectangle(5, 12);
    if (name == "4x15") return rectangle(4, 15);
    if (name == "3x20") return rectangle(3, 20);
    if (name == "8x8") {
        BoardShape b = rectangle(8, 8);
        // Clears indices 27, 28, 35 and 36, which leaves 60 of the 64 cells to fill.
        for (int row = 3; row <= 4; ++row)
            for (int col = 3; col <= 4; ++col)
                b.cells[static_cast<std::size_t>(row * 8 + col)] = 0;
        return b;
    }
    if (name == "2x3x10") return rectangle(3, 10, 2);
    if (name == "2x5x6") return rectangle(5, 6, 2);
    if (name == "3x4x5") return rectangle(4, 5, 3);
    return std::nullopt;
}

} // namespace kavelo
