// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/boards.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "cli/shown.h"
#include "core/catalog.h"
#include "core/tiling.h"

namespace kavelo::cli {

namespace {

std::string at(int line, int column) {
    if (line == 0) return "";
    std::string s = "line " + std::to_string(line);
    if (column != 0) s += ", column " + std::to_string(column);
    return s + ": ";
}

// More than the largest board file can hold (64 layers of 64 lines of 64
// characters, the lines between them, each line ending in "\r\n", and a
// byte-order mark), so whatever comes after it cannot make a good board of
// what came before: reading stops there.
constexpr std::size_t readLimit = (64 * 64 + 64) * 66 + 4;

// Whether a line separates two layers: one or more '-' and nothing else.
bool separatesLayers(std::string_view line) {
    return !line.empty() && line.find_first_not_of('-') == std::string_view::npos;
}

// The piece whose capital letter c is, or 0.
std::int16_t pieceOfCapital(char c) {
    return kavelo::pieceOfLetter(c);
}

// The orientation of piece p (1..orientationCount) whose cells are `cells`,
// or 0 when they are no orientation of it.
std::int16_t orientationOf(std::int16_t p, std::vector<CellAt> const& cells) {
    const int o = orientOfCells(cells, p);
    return o == 0 ? 0 : spaceCatalogue.numberOf[static_cast<std::size_t>(o)];
}

} // namespace

bool isWindowBoard(BoardShape const& board) {
    return board.columns == 10 && board.rows == 6 &&
           std::find(board.cells.begin(), board.cells.end(), 0) == board.cells.end();
}

std::variant<DrawnBoard, BoardError> parseBoardText(std::string_view text) {
    constexpr std::string_view byteOrderMark = "\xef\xbb\xbf";
    if (text.substr(0, byteOrderMark.size()) == byteOrderMark)
        text.remove_prefix(byteOrderMark.size());
    std::vector<std::string_view> lines;
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        std::string_view line = text.substr(from, end - from);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        from = end + 1;
    }
    if (lines.empty()) return BoardError{"the board is empty; draw it with one '.' for each cell"};

    // The lines of each layer, as their numbers in the file from 0.
    std::vector<std::vector<std::size_t>> layers(1);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int lineNo = static_cast<int>(i) + 1;
        if (!separatesLayers(lines[i])) {
            if (layers.back().size() == static_cast<std::size_t>(maxBoardSide))
                return BoardError{"more than " + std::to_string(maxBoardSide) +
                                      " lines in a layer; a board has at most that many rows",
                                  lineNo};
            layers.back().push_back(i);
            continue;
        }
        if (layers.back().empty() || i + 1 == lines.size())
            return BoardError{"a layer with no line; draw each layer between the lines of '-' "
                              "that separate the layers",
                              lineNo};
        if (layers.size() == static_cast<std::size_t>(maxBoardSide))
            return BoardError{"more than " + std::to_string(maxBoardSide) +
                                  " layers; a solid has at most that many",
                              lineNo};
        layers.emplace_back();
    }

    BoardShape board;
    int cells = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int lineNo = static_cast<int>(i) + 1;
        const std::string_view line = lines[i];
        if (separatesLayers(line)) continue;
        for (std::size_t j = 0; j < line.size(); ++j) {
            const int column = static_cast<int>(j) + 1;
            if (column > maxBoardSide)
                return BoardError{"the line is longer than " + std::to_string(maxBoardSide) +
                                      " characters; a board has at most that many columns",
                                  lineNo, column};
            const char c = line[j];
            if (c == '.' || pieceOfCapital(c) != 0) {
                if (++cells > boardCellCount)
                    return BoardError{"a cell too many; a board has exactly " +
                                          std::to_string(boardCellCount) + " cells ('.')",
                                      lineNo, column};
            } else if (c != '#' && c != 'x' && c != ' ') {
                const std::size_t n = printableLength(line.substr(j));
                return BoardError{quote(line.substr(j, n == 0 ? 1 : n)) +
                                      " is neither a cell ('.' or a piece's capital letter) "
                                      "nor outside the board ('#', 'x' or a space)",
                                  lineNo, column};
            }
        }
        board.columns = std::max(board.columns, static_cast<int>(line.size()));
    }
    if (cells < boardCellCount)
        return BoardError{"the board ends with " + std::to_string(cells) +
                              (cells == 1 ? " cell" : " cells") + " ('.'); it needs exactly " +
                              std::to_string(boardCellCount),
                          static_cast<int>(lines.size())};

    board.layers = static_cast<int>(layers.size());
    for (const auto& layer : layers)
        board.rows = std::max(board.rows, static_cast<int>(layer.size()));
    board.cells.assign(static_cast<std::size_t>(board.layers * board.rows * board.columns), 0);
    // The cells of each drawn piece in scan order (layer by layer, column by
    // column from the left, each column from the top): its first is its anchor.
    std::array<std::vector<CellAt>, pieceCount + 1> drawn;
    const auto lineOf = [&](CellAt c) {
        return layers[static_cast<std::size_t>(c.layer)][static_cast<std::size_t>(c.row)];
    };
    for (int layer = 0; layer < board.layers; ++layer)
        for (int col = 0; col < board.columns; ++col)
            for (int row = 0;
                 row < static_cast<int>(layers[static_cast<std::size_t>(layer)].size()); ++row) {
                const std::string_view line = lines[lineOf({col, row, layer})];
                if (static_cast<std::size_t>(col) >= line.size()) continue;
                const char c = line[static_cast<std::size_t>(col)];
                if (c == '.' || pieceOfCapital(c) != 0)
                    board.cells[board.indexOf(col, row, layer)] = 1;
                if (const std::int16_t p = pieceOfCapital(c))
                    drawn[static_cast<std::size_t>(p)].push_back({col, row, layer});
            }
    DrawnBoard out{std::move(board), {}};
    for (std::int16_t p = 1; p <= pieceCount; ++p) {
        auto const& mine = drawn[static_cast<std::size_t>(p)];
        if (mine.empty()) continue;
        // Where the letter first shows as the file is read, line by line.
        const auto firstCell = *std::min_element(mine.begin(), mine.end(), [&](auto a, auto b) {
            return lineOf(a) != lineOf(b) ? lineOf(a) < lineOf(b) : a.col < b.col;
        });
        const CellAt first{firstCell.col, static_cast<int>(lineOf(firstCell))};
        const std::string letter(1, pieceLetter[p]);
        if (mine.size() > 5)
            return BoardError{"piece " + letter + " is drawn on " + std::to_string(mine.size()) +
                                  " cells; a piece is drawn once, on five",
                              first.row + 1, first.col + 1};
        const auto orient = orientationOf(p, mine);
        if (orient == 0)
            return BoardError{"the " + std::to_string(mine.size()) + " letters '" + letter +
                                  "' do not form piece " + letter +
                                  " (its five cells in one of "
                                  "its orientations; see --orientations=" +
                                  letter + ")",
                              first.row + 1, first.col + 1};
        out.drawn.push_back(Fix{p, orient, static_cast<std::int16_t>(mine[0].col),
                                static_cast<std::int16_t>(mine[0].row), first.row + 1,
                                first.col + 1, static_cast<std::int16_t>(mine[0].layer)});
    }
    return out;
}

std::variant<DrawnBoard, std::string> loadBoard(std::string_view source) {
    if (auto named = namedBoard(source)) return DrawnBoard{*named, {}};

    const std::string prefix = "--board " + quote(source) + ": ";
    const bool fromStdin = source == "-";
    const std::string path(source);
    const int fd = fromStdin ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const auto failed = [&](int why) {
        std::string what =
            fromStdin ? "cannot read the board from standard input" : "cannot read the board file";
        if (!fromStdin && why == ENOENT && source.find('/') == std::string_view::npos) {
            what = "neither a board (";
            for (std::string_view name : boardNames)
                what +=
                    std::string(name) + (name == boardNames[std::size(boardNames) - 1] ? "" : " ");
            what += ") nor a board file";
        }
        return prefix + what + ": " + std::strerror(why);
    };
    if (fd < 0) return failed(errno);

    std::string text(readLimit, '\0');
    std::size_t got = 0;
    int why = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
        } else {
            if (n < 0) why = errno;
            break;
        }
    }
    if (!fromStdin) ::close(fd);
    if (why != 0) return failed(why);
    text.resize(got);

    auto parsed = parseBoardText(text);
    if (auto* error = std::get_if<BoardError>(&parsed))
        return prefix + at(error->line, error->column) + error->problem;
    return std::get<DrawnBoard>(std::move(parsed));
}

} // namespace kavelo::cli
