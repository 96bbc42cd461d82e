// SPDX-License-Identifier: GPL-3.0-or-later
// A dancing-links solver as a whole program, the one the command line is
// timed against: the exact-cover yardstick (Knuth's layout in arrays, the
// item with the fewest rows chosen first, one thread) fed the board and the
// pieces the command line takes.
//   dlx_solve [--board=BOARD] [--pieces=SET] [--threads=N]
// BOARD: a board name kavelo-cli knows or a board file drawn as it reads one,
// of any number of cells; a piece drawn in it by name is fixed there.
// SET: a named set or a pieces file (6x10 and pentominoes when not given).
// N: threads, each counting its share of the subtrees a few levels down on
// a copy of the problem (1 when not given: the textbook search).
// Prints the number of tilings, counted as layouts, as kavelo-cli --count
// does: "N : complete!".
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "cli/pieces_file.h"
#include "core/board_shape.h"
#include "tests/yardsticks/dlx.h"

namespace {

using namespace kavelo;

[[noreturn]] void fail(std::string const& why) {
    std::cerr << "dlx_solve: " << why << '\n';
    std::exit(2);
}

std::string fileText(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool isName(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 && c != 'x';
}

// The board's cells, and the cells of each piece drawn in it by name.
struct Board {
    dlx::Cells cells;
    std::map<char, dlx::Cells> drawn;
};

Board readBoard(std::string const& source) {
    Board board;
    if (auto named = namedBoard(source)) {
        for (int z = 0; z < named->layers; ++z)
            for (int y = 0; y < named->rows; ++y)
                for (int x = 0; x < named->columns; ++x)
                    if (named->has(x, y, z)) board.cells.push_back({x, y, z});
        return board;
    }
    std::string text = fileText(source);
    if (text.rfind("\xef\xbb\xbf", 0) == 0) text.erase(0, 3);
    std::istringstream lines(text);
    int y = 0, z = 0;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.find_first_not_of('-') == std::string::npos) {
            ++z;
            y = 0;
            continue;
        }
        for (std::size_t x = 0; x < line.size(); ++x) {
            const char c = line[x];
            const dlx::Cell cell{static_cast<int>(x), y, z};
            if (c == '.' || isName(c)) board.cells.push_back(cell);
            if (isName(c)) board.drawn[c].push_back(cell);
            if (c != '.' && c != '#' && c != 'x' && c != ' ' && !isName(c))
                fail(source + ": '" + std::string(1, c) + "' is neither a cell nor outside");
        }
        ++y;
    }
    return board;
}

std::vector<cli::DrawnPiece> readPieces(std::string const& source) {
    if (auto named = cli::namedPieceSet(source)) return *named;
    auto parsed = cli::parsePiecesText(fileText(source));
    if (auto* e = std::get_if<cli::PiecesError>(&parsed))
        fail(source + ": line " + std::to_string(e->line) + ", column " +
             std::to_string(e->column) + ": " + e->problem);
    return std::get<std::vector<cli::DrawnPiece>>(std::move(parsed));
}

} // namespace

int main(int argc, char** argv) {
    std::string boardName = "6x10", piecesName = "pentominoes";
    int threads = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.rfind("--board=", 0) == 0)
            boardName = arg.substr(8);
        else if (arg.rfind("--pieces=", 0) == 0)
            piecesName = arg.substr(9);
        else if (arg.rfind("--threads=", 0) == 0 && (threads = std::atoi(argv[i] + 10)) >= 1)
            continue;
        else
            fail("usage: dlx_solve [--board=BOARD] [--pieces=SET] [--threads=N]");
    }
    Board board = readBoard(boardName);
    const bool inSpace =
        std::any_of(board.cells.begin(), board.cells.end(), [](dlx::Cell c) { return c.z != 0; });
    std::vector<dlx::Piece> pieces;
    std::vector<char> names;
    for (cli::DrawnPiece const& p : readPieces(piecesName)) {
        dlx::Cells cells;
        for (cli::PieceCell c : p.cells)
            cells.push_back({c.x, c.y, c.z});
        pieces.push_back({cells, p.copies, p.oneSided});
        names.push_back(p.name);
    }
    // A piece drawn in the board stays where it is drawn: its cells leave the
    // board, and it has one copy fewer to lay.
    for (auto const& [name, cells] : board.drawn) {
        const auto at = std::find(names.begin(), names.end(), name);
        if (at == names.end()) fail(std::string(1, name) + " is drawn in the board but no piece");
        const auto k = static_cast<std::size_t>(at - names.begin());
        const auto shapes = dlx::orientations(pieces[k].cells, inSpace, pieces[k].oneSided);
        if (std::find(shapes.begin(), shapes.end(), dlx::normalised(cells)) == shapes.end())
            fail(std::string(1, name) + " is drawn in the board in no shape of its own");
        std::erase_if(board.cells, [&](dlx::Cell c) {
            return std::find(cells.begin(), cells.end(), c) != cells.end();
        });
        if (pieces[k].copies == 1) {
            pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(k));
            names.erase(at);
        } else if (pieces[k].copies > 1) {
            --pieces[k].copies;
        }
    }
    const dlx::ExactCover problem = dlx::layoutProblem(board.cells, pieces, inSpace);
    std::vector<std::uint64_t> found(static_cast<std::size_t>(threads), 0);
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t)
        running.emplace_back([&, t] {
            dlx::ExactCover mine = problem;
            found[static_cast<std::size_t>(t)] = mine.count(t, threads);
        });
    std::uint64_t total = 0;
    for (int t = 0; t < threads; ++t) {
        running[static_cast<std::size_t>(t)].join();
        total += found[static_cast<std::size_t>(t)];
    }
    std::printf("%llu : complete!\n", static_cast<unsigned long long>(total));
    return 0;
}
