// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/boards.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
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

// The lines of a text, without their line ends ("\n" or "\r\n") and
// without a byte-order mark before the first.
std::vector<std::string_view> linesOf(std::string_view text) {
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
    return lines;
}

// The lines of each layer, as their numbers in the file from 0; or what is
// wrong with the layers.
using Layers = std::vector<std::vector<std::size_t>>;
std::variant<Layers, BoardError> layersOf(std::vector<std::string_view> const& lines) {
    Layers layers(1);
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
    return layers;
}

// What is wrong with one line of a layer: a line too long, a character that
// is neither a cell nor outside, or a cell past the 60th; counts its cells.
std::optional<BoardError> checkLine(std::string_view line, int lineNo, int& cells) {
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
    return std::nullopt;
}

// A text board read: its lines, their layers, and the cells of each piece
// drawn in it by its letter in scan order (layer by layer, column by column
// from the left, each column from the top), the first its anchor.
struct TextBoard {
    std::vector<std::string_view> lines;
    Layers layers;
    BoardShape shape;
    std::array<std::vector<CellAt>, pieceCount + 1> drawn;

    std::size_t lineOf(CellAt c) const {
        return layers[static_cast<std::size_t>(c.layer)][static_cast<std::size_t>(c.row)];
    }
};

// The board's cells and the letters' cells, from lines already checked: a
// cell where isCell says so.
template <class IsCell> void fillCells(TextBoard& t, IsCell isCell) {
    BoardShape& board = t.shape;
    for (std::string_view line : t.lines)
        if (!separatesLayers(line))
            board.columns = std::max(board.columns, static_cast<int>(line.size()));
    board.layers = static_cast<int>(t.layers.size());
    for (const auto& layer : t.layers)
        board.rows = std::max(board.rows, static_cast<int>(layer.size()));
    board.cells.assign(static_cast<std::size_t>(board.layers * board.rows * board.columns), 0);
    for (int layer = 0; layer < board.layers; ++layer)
        for (int col = 0; col < board.columns; ++col)
            for (int row = 0;
                 row < static_cast<int>(t.layers[static_cast<std::size_t>(layer)].size()); ++row) {
                const std::string_view line = t.lines[t.lineOf({col, row, layer})];
                if (static_cast<std::size_t>(col) >= line.size()) continue;
                const char c = line[static_cast<std::size_t>(col)];
                if (isCell(c)) board.cells[board.indexOf(col, row, layer)] = 1;
                if (const std::int16_t p = pieceOfCapital(c))
                    t.drawn[static_cast<std::size_t>(p)].push_back({col, row, layer});
            }
}

// The pieces drawn by their letters, each fixed where it lies, or what is
// wrong with one.
std::variant<std::vector<Fix>, BoardError> drawnPieces(TextBoard const& t) {
    std::vector<Fix> fixes;
    for (std::int16_t p = 1; p <= pieceCount; ++p) {
        auto const& mine = t.drawn[static_cast<std::size_t>(p)];
        if (mine.empty()) continue;
        // Where the letter first shows as the file is read, line by line.
        const auto firstCell = *std::min_element(mine.begin(), mine.end(), [&](auto a, auto b) {
            return t.lineOf(a) != t.lineOf(b) ? t.lineOf(a) < t.lineOf(b) : a.col < b.col;
        });
        const int line = static_cast<int>(t.lineOf(firstCell)) + 1, column = firstCell.col + 1;
        const std::string letter(1, pieceLetter[p]);
        if (mine.size() > 5)
            return BoardError{"piece " + letter + " is drawn on " + std::to_string(mine.size()) +
                                  " cells; a piece is drawn once, on five",
                              line, column};
        const auto orient = orientationOf(p, mine);
        if (orient == 0)
            return BoardError{"the " + std::to_string(mine.size()) + " letters '" + letter +
                                  "' do not form piece " + letter +
                                  " (its five cells in one of "
                                  "its orientations; see --orientations=" +
                                  letter + ")",
                              line, column};
        fixes.push_back(Fix{p, orient, static_cast<std::int16_t>(mine[0].col),
                            static_cast<std::int16_t>(mine[0].row), line, column,
                            static_cast<std::int16_t>(mine[0].layer)});
    }
    return fixes;
}

// A board's lines, split into its layers; an error when it has none.
std::variant<TextBoard, BoardError> readLines(std::string_view text) {
    TextBoard t;
    t.lines = linesOf(text);
    if (t.lines.empty())
        return BoardError{"the board is empty; draw it with one '.' for each cell"};
    auto layers = layersOf(t.lines);
    if (auto const* error = std::get_if<BoardError>(&layers)) return *error;
    t.layers = std::get<Layers>(std::move(layers));
    return t;
}

} // namespace

std::variant<DrawnBoard, BoardError> parseBoardText(std::string_view text) {
    auto read = readLines(text);
    if (auto const* error = std::get_if<BoardError>(&read)) return *error;
    TextBoard t = std::get<TextBoard>(std::move(read));

    int cells = 0;
    for (std::size_t i = 0; i < t.lines.size(); ++i)
        if (!separatesLayers(t.lines[i]))
            if (auto error = checkLine(t.lines[i], static_cast<int>(i) + 1, cells)) return *error;
    if (cells < boardCellCount)
        return BoardError{"the board ends with " + std::to_string(cells) +
                              (cells == 1 ? " cell" : " cells") + " ('.'); it needs exactly " +
                              std::to_string(boardCellCount),
                          static_cast<int>(t.lines.size())};

    fillCells(t, [](char c) { return c == '.' || pieceOfCapital(c) != 0; });
    auto pieces = drawnPieces(t);
    if (auto const* error = std::get_if<BoardError>(&pieces)) return *error;
    return DrawnBoard{std::move(t.shape), std::get<std::vector<Fix>>(std::move(pieces))};
}

namespace {

// The text of a board file, or standard input for "-", read up to readLimit;
// or the one line that says why it cannot be read.
std::variant<std::string, std::string> boardFileText(std::string_view source,
                                                     std::string const& prefix) {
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
        return std::variant<std::string, std::string>(std::in_place_index<1>,
                                                      prefix + what + ": " + std::strerror(why));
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
    return std::variant<std::string, std::string>(std::in_place_index<0>, std::move(text));
}

} // namespace

std::variant<DrawnBoard, std::string> loadBoard(std::string_view source) {
    if (auto named = namedBoard(source)) return DrawnBoard{*named, {}};

    const std::string prefix = "--board " + quote(source) + ": ";
    auto text = boardFileText(source, prefix);
    if (text.index() == 1) return std::get<1>(std::move(text));
    auto parsed = parseBoardText(std::get<0>(text));
    if (auto* error = std::get_if<BoardError>(&parsed))
        return prefix + at(error->line, error->column) + error->problem;
    return std::get<DrawnBoard>(std::move(parsed));
}

std::optional<BoardShape> anyBox(std::string_view name) {
    std::vector<int> sides;
    while (true) {
        const auto x = name.find('x');
        const std::string_view part = name.substr(0, x);
        if (part.empty() || part.size() > 2 ||
            part.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        sides.push_back(std::stoi(std::string(part)));
        if (sides.back() < 1 || sides.back() > maxBoardSide) return std::nullopt;
        if (x == std::string_view::npos) break;
        name.remove_prefix(x + 1);
    }
    if (sides.size() < 2 || sides.size() > 3) return std::nullopt;
    if (sides.size() == 2) sides.insert(sides.begin(), 1);
    return BoardShape{
        sides[2], sides[1],
        std::vector<std::uint8_t>(static_cast<std::size_t>(sides[0] * sides[1] * sides[2]), 1),
        sides[0]};
}

namespace {

// What is wrong with one line of a layer drawn for a set of pieces named
// `names`: a line too long, or a character that is neither a cell nor
// outside.
std::optional<BoardError> checkSetLine(std::string_view line, int lineNo, std::string_view names,
                                       int& cells) {
    for (std::size_t j = 0; j < line.size(); ++j) {
        const int column = static_cast<int>(j) + 1;
        if (column > maxBoardSide)
            return BoardError{"the line is longer than " + std::to_string(maxBoardSide) +
                                  " characters; a board has at most that many columns",
                              lineNo, column};
        const char c = line[j];
        if (c == '.' || names.find(c) != std::string_view::npos) {
            ++cells;
        } else if (c != '#' && c != 'x' && c != ' ') {
            const bool isName = std::isalnum(static_cast<unsigned char>(c)) != 0;
            const std::size_t n = printableLength(line.substr(j));
            return BoardError{quote(line.substr(j, n == 0 ? 1 : n)) +
                                  (isName ? " names no piece of the set"
                                          : " is neither a cell ('.' or a piece's name) "
                                            "nor outside the board ('#', 'x' or a space)"),
                              lineNo, column};
        }
    }
    return std::nullopt;
}

} // namespace

std::variant<SetBoard, BoardError> parseSetBoardText(std::string_view text,
                                                     std::string_view names) {
    auto read = readLines(text);
    if (auto const* error = std::get_if<BoardError>(&read)) return *error;
    TextBoard t = std::get<TextBoard>(std::move(read));
    int cells = 0;
    for (std::size_t i = 0; i < t.lines.size(); ++i)
        if (!separatesLayers(t.lines[i]))
            if (auto error = checkSetLine(t.lines[i], static_cast<int>(i) + 1, names, cells))
                return *error;
    if (cells == 0)
        return BoardError{"the board has no cell; draw it with one '.' for each cell",
                          static_cast<int>(t.lines.size())};
    // The cells, as fillCells makes them, and the cells of each name.
    const std::string setNames(names);
    fillCells(t, [&](char c) { return c == '.' || setNames.find(c) != std::string::npos; });
    SetBoard out{std::move(t.shape), {}};
    for (int layer = 0; layer < out.shape.layers; ++layer)
        for (int col = 0; col < out.shape.columns; ++col)
            for (int row = 0;
                 row < static_cast<int>(t.layers[static_cast<std::size_t>(layer)].size()); ++row) {
                const std::size_t line = t.lineOf({col, row, layer});
                const std::string_view l = t.lines[line];
                if (static_cast<std::size_t>(col) >= l.size() ||
                    l[static_cast<std::size_t>(col)] == '.' || !out.shape.has(col, row, layer))
                    continue;
                const char c = l[static_cast<std::size_t>(col)];
                auto it = std::find_if(out.drawn.begin(), out.drawn.end(),
                                       [&](NamedCells const& d) { return d.name == c; });
                if (it == out.drawn.end()) {
                    out.drawn.push_back({c, {}, static_cast<int>(line) + 1, col + 1});
                    it = out.drawn.end() - 1;
                }
                it->cells.push_back({col, row, layer});
                const int lineNo = static_cast<int>(line) + 1;
                if (lineNo < it->line || (lineNo == it->line && col + 1 < it->column))
                    it->line = lineNo, it->column = col + 1;
            }
    return out;
}

std::variant<SetBoard, std::string> loadSetBoard(std::string_view source, std::string_view names) {
    if (auto named = namedBoard(source)) return SetBoard{*named, {}};
    if (auto box = anyBox(source)) return SetBoard{*box, {}};
    const std::string prefix = "--board " + quote(source) + ": ";
    auto text = boardFileText(source, prefix);
    if (text.index() == 1) return std::get<1>(std::move(text));
    auto parsed = parseSetBoardText(std::get<0>(text), names);
    if (auto* error = std::get_if<BoardError>(&parsed))
        return prefix + at(error->line, error->column) + error->problem;
    return std::get<SetBoard>(std::move(parsed));
}

} // namespace kavelo::cli
