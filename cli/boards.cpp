// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/boards.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "cli/shown.h"

namespace kavelo::cli {

namespace {

std::string at(int line, int column) {
    if (line == 0) return "";
    std::string s = "line " + std::to_string(line);
    if (column != 0) s += ", column " + std::to_string(column);
    return s + ": ";
}

// More than the largest board file can hold (64 lines of 64 characters and
// "\r\n"), so whatever comes after it cannot make a good board of what came
// before: reading stops there.
constexpr std::size_t readLimit = 8192;

} // namespace

bool isWindowBoard(BoardShape const& board) {
    return board.columns == 10 && board.rows == 6 &&
           std::find(board.cells.begin(), board.cells.end(), 0) == board.cells.end();
}

std::variant<BoardShape, BoardError> parseBoardText(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        std::string_view line = text.substr(from, end - from);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        from = end + 1;
    }
    if (lines.empty()) return BoardError{"the board is empty; draw it with one '.' for each cell"};

    BoardShape board;
    int cells = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int lineNo = static_cast<int>(i) + 1;
        if (lineNo > maxBoardSide)
            return BoardError{"more than " + std::to_string(maxBoardSide) +
                                  " lines; a board has at most that many rows",
                              lineNo};
        const std::string_view line = lines[i];
        for (std::size_t j = 0; j < line.size(); ++j) {
            const int column = static_cast<int>(j) + 1;
            if (column > maxBoardSide)
                return BoardError{"the line is longer than " + std::to_string(maxBoardSide) +
                                      " characters; a board has at most that many columns",
                                  lineNo, column};
            const char c = line[j];
            if (c == '.') {
                if (++cells > boardCellCount)
                    return BoardError{"a cell too many; a board has exactly " +
                                          std::to_string(boardCellCount) + " cells ('.')",
                                      lineNo, column};
            } else if (c != '#' && c != 'x' && c != ' ') {
                const std::size_t n = printableLength(line.substr(j));
                return BoardError{quote(line.substr(j, n == 0 ? 1 : n)) +
                                      " is neither a cell ('.') nor outside the board "
                                      "('#', 'x' or a space)",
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

    board.rows = static_cast<int>(lines.size());
    board.cells.assign(static_cast<std::size_t>(board.rows * board.columns), 0);
    for (std::size_t row = 0; row < lines.size(); ++row)
        for (std::size_t col = 0; col < lines[row].size(); ++col)
            if (lines[row][col] == '.')
                board.cells[row * static_cast<std::size_t>(board.columns) + col] = 1;
    return board;
}

std::variant<BoardShape, std::string> loadBoard(std::string_view source) {
    if (auto named = namedBoard(source)) return *named;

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
    return std::get<BoardShape>(std::move(parsed));
}

} // namespace kavelo::cli
