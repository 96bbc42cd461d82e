// SPDX-License-Identifier: GPL-3.0-or-later
// One search of a named board, or of a board drawn in a file as the command
// line reads it, as a whole program, to time from outside beside the plain
// steps on the same board:
//   tilings BOARD plain            the plain steps (on 6x10 the window's own)
//   tilings BOARD plain-list       the same, printing every tiling
//   tilings BOARD count [OPTION]   the engine counting
//   tilings BOARD list [OPTION]    the engine printing every tiling
//   tilings BOARD board            the board as a board file draws it
// BOARD: a name kavelo-cli takes, cut-cell or area-7 (below), or a file.
// OPTION: distinct, order (the search in its own order), threads=N.
// Prints the count, and with the lists each tiling as a grid of letters.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "cli/boards.h"
#include "cli/grids.h"
#include "core/tiling.h"
#include "model/board.h"
#include "model/hooks.h"
#include "model/search.h"
#include "model/settings.h"
#include "tests/yardsticks/plain_tiling.h"

namespace {

using namespace kavelo;

std::uint64_t printed = 0;

void print(const BoardShape& b, const Tiling& t) {
    cli::printGrid(std::cout, b, t, ++printed);
}

// The window's plain steps, on the window's board.
std::uint64_t windowPlain(bool list, const BoardShape& b) {
    hooks = Hooks{};
    initSolver();
    setDefaultSettings();
    pauseOn = true;
    for (std::int16_t p = 1; p <= pieceCount; ++p)
        pieces[p] = TPieceRec{.orient = PieceOrient{1}, .numOrient = orientCount[p]};
    resetPuzzle();
    std::uint64_t n = 0;
    while (plainSearchNext() == stFound) {
        ++n;
        if (!list) continue;
        print(b, tilingOfSearch());
    }
    return n;
}

// Boards of 60 cells with no tiling, by a name of their own, as a board file
// draws them: the window's board with its top right cell cut off from the
// rest, and an area of 53 cells beside one of 7.
constexpr std::pair<std::string_view, std::string_view> untileable[] = {
    {"cut-cell", ".........#.\n..........\n..........\n..........\n..........\n.........."},
    {"area-7", ".........\n.........\n.........\n.........\n.........\n........\n\n......."},
};

// A named board, one of the boards above, or one drawn in a file (without
// drawn pieces).
std::optional<BoardShape> boardOf(const char* name) {
    for (auto [own, text] : untileable)
        if (name == own) return std::get<cli::DrawnBoard>(cli::parseBoardText(text)).shape;
    auto board = cli::loadBoard(name);
    if (auto* drawn = std::get_if<cli::DrawnBoard>(&board))
        if (drawn->drawn.empty()) return drawn->shape;
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    const auto loaded = argc < 3 ? std::nullopt : boardOf(argv[1]);
    if (!loaded) {
        std::fprintf(stderr, "usage: tilings BOARD plain|plain-list|count|list|board [distinct] "
                             "[order] [threads=N]\n");
        return 2;
    }
    TilingQuery q;
    q.board = *loaded;
    const std::string mode = argv[2];
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "distinct") == 0) q.distinct = true;
        if (std::strcmp(argv[i], "order") == 0) q.engine = TilingEngine::searchOrder;
        if (std::strncmp(argv[i], "threads=", 8) == 0) q.threads = std::atoi(argv[i] + 8);
    }
    if (mode == "board") {
        for (int row = 0; row < q.board.rows; ++row) {
            for (int col = 0; col < q.board.columns; ++col)
                std::cout << (q.board.has(col, row) ? '.' : '#');
            std::cout << '\n';
        }
        return 0;
    }
    const bool list = mode == "list" || mode == "plain-list";
    std::uint64_t n = 0;
    if (mode == "plain" || mode == "plain-list")
        n = std::strcmp(argv[1], "6x10") == 0 ? windowPlain(list, q.board)
                                              : plainTilings(q, [&](const Tiling& t) {
                                                    if (list) print(q.board, t);
                                                    return true;
                                                });
    else if (list)
        n = solveBoard(q, [&](const Tiling& t) {
                print(q.board, t);
                return true;
            }).count;
    else
        n = solveBoard(q, {}).count;
    std::cout << n << '\n';
    return 0;
}
