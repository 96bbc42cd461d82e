// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/pieces_file.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>

#include "cli/shown.h"

namespace kavelo::cli {

namespace {

// Reads the text of a pieces file into a list of pieces, or gives the first error with its place.
// Reader::read cuts the text into lines and hands each block between blank lines to drawing, which
// gathers the cells by name and passes each name to piece for checking and storing. Lines with a
// colon go to copies, which changes pieces already stored, so every drawing has to come before
// them. The letter x is no name because it marks an empty place in a drawing.
bool isName(char c) {
    return ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) && c != 'x';
}

// An empty line is blank too. A tab is not a space here, so a line of tabs counts as part of a
// drawing and is refused there.
bool isBlank(std::string_view line) {
    return line.find_first_not_of(' ') == std::string_view::npos;
}

// Whether a line separates two layers: one or more '-' and nothing else.
bool separatesLayers(std::string_view line) {
    return !line.empty() && line.find_first_not_of('-') == std::string_view::npos;
}

std::string named(char name) {
    return "piece " + std::string(1, name);
}

// A line of the file: its text and its number from 1.
struct Line {
    // A view into the text given to read, which must outlive it.
    std::string_view text;
    int number;
};

// A cell as drawn, with the place in the file it was drawn at.
struct DrawnCell {
    PieceCell cell;
    // Both count from 1 for messages, whereas the coordinates in cell count from 0.
    int line, column;
};

class Reader {
  public:
    std::variant<std::vector<DrawnPiece>, PiecesError> read(std::string_view text);

  private:
    std::optional<PiecesError> drawing(std::vector<Line> const& lines);
    std::optional<PiecesError> piece(char name, std::vector<DrawnCell> const& cells, bool solid);
    std::optional<PiecesError> copies(Line line);
    // The pointer holds only until pieces grows. copies can keep it while it works because no
    // drawing is accepted after the first line of copies.
    DrawnPiece* find(char name) {
        const auto it = std::find_if(pieces.begin(), pieces.end(),
                                     [&](DrawnPiece const& p) { return p.name == name; });
        return it == pieces.end() ? nullptr : &*it;
    }

    std::vector<DrawnPiece> pieces;
    // Needed to refuse a second line for a piece, since a line such as "A: 1" leaves the piece
    // looking untouched.
    std::vector<char> given; // the pieces that have a line of copies
};

std::variant<std::vector<DrawnPiece>, PiecesError> Reader::read(std::string_view text) {
    constexpr std::string_view byteOrderMark = "\xef\xbb\xbf";
    // The mark is dropped before the lines are cut, so columns on the first line count from the
    // character after it.
    if (text.substr(0, byteOrderMark.size()) == byteOrderMark)
        text.remove_prefix(byteOrderMark.size());
    if (text.empty())
        return PiecesError{"the pieces file is empty; draw each piece with its letter or digit"};
    std::vector<Line> lines;
    for (std::size_t from = 0; from < text.size();) {
        // The last line may lack its newline: find then gives npos, and min turns that into the
        // end of the text. A newline at the very end adds no empty line.
        const std::size_t end = std::min(text.find('\n', from), text.size());
        std::string_view line = text.substr(from, end - from);
        // Lets files with CRLF line ends read the same as those with LF.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back({line, static_cast<int>(lines.size()) + 1});
        from = end + 1;
    }

    std::vector<Line> current; // the lines of the drawing being read
    bool counting = false;     // past the drawings, among the lines of copies
    for (Line const& line : lines) {
        // One colon anywhere makes it a line of copies, even directly under a drawing, which it
        // ends just as a blank line does.
        const bool ofCopies = line.text.find(':') != std::string_view::npos;
        if (ofCopies || isBlank(line.text)) {
            // With several blank lines in a row current is empty, and drawing accepts that without
            // doing anything.
            if (auto e = drawing(current)) return *e;
            current.clear();
            if (ofCopies) {
                counting = true;
                if (auto e = copies(line)) return *e;
            }
        } else if (counting) {
            return PiecesError{"a drawing after the lines of copies; draw every piece before them",
                               line.number, static_cast<int>(line.text.find_first_not_of(' ')) + 1};
        } else {
            current.push_back(line);
        }
    }
    // The last drawing may run to the end of the text with no blank line after it.
    if (auto e = drawing(current)) return *e;
    if (pieces.empty())
        return PiecesError{"the pieces file draws no piece; draw each piece with its letter or "
                           "digit ('.', '#', 'x' and spaces are nothing)"};
    // pieces is a member, so without the move it would be copied into the result. The Reader is
    // spent afterwards.
    return std::move(pieces);
}

std::optional<PiecesError> Reader::drawing(std::vector<Line> const& lines) {
    if (lines.empty()) return std::nullopt;
    const std::string side = std::to_string(maxDrawingSide);
    // The cells of each name in reading order, the names in order of first
    // showing.
    std::vector<std::pair<char, std::vector<DrawnCell>>> drawn;
    int layer = 0, row = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (separatesLayers(line.text)) {
            // A separator needs a line of drawing on both sides, so it can't come first, last or
            // right after another. Testing i == 0 first keeps lines[i - 1] in range.
            if (i == 0 || i + 1 == lines.size() || separatesLayers(lines[i - 1].text))
                return PiecesError{"a layer with no line; draw each layer between the lines of "
                                   "'-' that separate the layers",
                                   line.number};
            // Layers count from 0, so reaching maxDrawingSide means one layer too many.
            if (++layer == maxDrawingSide)
                return PiecesError{"more than " + side + " layers; a drawing has at most that many",
                                   line.number};
            // Rows start again in each layer, so the same row and column in two neighbouring
            // layers are cells touching face to face.
            row = 0;
            continue;
        }
        if (row == maxDrawingSide)
            return PiecesError{"more than " + side +
                                   " lines in a layer; a drawing has at most that many rows",
                               line.number};
        for (std::size_t j = 0; j < line.text.size(); ++j) {
            const int column = static_cast<int>(j) + 1;
            // Dots and trailing spaces count towards the length as well, not just the cells of
            // pieces.
            if (column > maxDrawingSide)
                return PiecesError{"the line is longer than " + side +
                                       " characters; a drawing has at most that many columns",
                                   line.number, column};
            const char c = line.text[j];
            if (isName(c)) {
                auto it = std::find_if(drawn.begin(), drawn.end(),
                                       [&](auto const& d) { return d.first == c; });
                if (it == drawn.end()) {
                    drawn.emplace_back(c, std::vector<DrawnCell>{});
                    // emplace_back may move the elements, so the iterator is taken afresh.
                    it = drawn.end() - 1;
                }
                it->second.push_back({{static_cast<int>(j), row, layer}, line.number, column});
            } else if (c != '.' && c != '#' && c != 'x' && c != ' ') {
                // Quotes the printable stretch from the offending character on, or that single
                // byte when the stretch is empty.
                const std::size_t n = printableLength(line.text.substr(j));
                return PiecesError{quote(line.text.substr(j, n == 0 ? 1 : n)) +
                                       " is neither a piece's letter or digit nor nothing ('.', "
                                       "'#', 'x' or a space)",
                                   line.number, column};
            }
        }
        ++row;
    }
    if (drawn.empty())
        return PiecesError{"a drawing with no piece; draw each piece with its letter or digit "
                           "('.', '#', 'x' and spaces are nothing)",
                           lines.front().number};
    // More than one layer changes only the wording of an error, from "edge to edge" to "face to
    // face".
    for (auto const& [name, cells] : drawn)
        if (auto e = piece(name, cells, layer > 0)) return e;
    return std::nullopt;
}

std::optional<PiecesError> Reader::piece(char name, std::vector<DrawnCell> const& cells,
                                         bool solid) {
    const DrawnCell& first = cells.front();
    // Catches a name used again in a later drawing. Within one drawing equal letters are gathered
    // as one piece, so two separate shapes of the same letter fail the joining test below instead.
    if (find(name) != nullptr)
        return PiecesError{"a second " + named(name) +
                               "; each piece has a name of its own and is drawn once",
                           first.line, first.column};
    if (cells.size() > static_cast<std::size_t>(maxPieceCells)) {
        // Cells are in reading order, so this is the first one beyond the limit.
        const DrawnCell& over = cells[static_cast<std::size_t>(maxPieceCells)];
        return PiecesError{named(name) + " has more than " + std::to_string(maxPieceCells) +
                               " cells; a piece has at most that many",
                           over.line, over.column};
    }
    // The cells joined to the first, grown side by side.
    std::vector<bool> joined(cells.size(), false);
    // Cells reached but not yet searched from. Each is marked when it is pushed, so it enters at
    // most once and the loop ends.
    std::vector<std::size_t> todo = {0};
    joined[0] = true;
    while (!todo.empty()) {
        const PieceCell c = cells[todo.back()].cell;
        todo.pop_back();
        for (std::size_t k = 0; k < cells.size(); ++k) {
            const PieceCell d = cells[k].cell;
            // The sum of the steps along the three axes is 1 just for cells sharing a side or
            // face. Diagonal neighbours such as (0, 0, 0) and (1, 1, 0) are 2 apart and don't
            // join.
            const int apart = std::abs(c.x - d.x) + std::abs(c.y - d.y) + std::abs(c.z - d.z);
            if (!joined[k] && apart == 1) {
                joined[k] = true;
                todo.push_back(k);
            }
        }
    }
    for (std::size_t k = 0; k < cells.size(); ++k)
        if (!joined[k])
            return PiecesError{"this cell of " + named(name) +
                                   " is not joined to the one drawn first; a piece's cells are "
                                   "joined " +
                                   (solid ? "face to face" : "edge to edge"),
                               cells[k].line, cells[k].column};

    // The least value is taken on each axis separately, so the corner may be a place the piece
    // doesn't fill: cells (3, 0), (2, 1) and (3, 1) have the corner (2, 0) and become (1, 0), (0,
    // 1) and (1, 1).
    PieceCell low = first.cell;
    for (DrawnCell const& d : cells)
        low = {std::min(low.x, d.cell.x), std::min(low.y, d.cell.y), std::min(low.z, d.cell.z)};
    // A piece starts with one copy and not one-sided, and keeps that when no line of copies names
    // it.
    DrawnPiece drawn{name, {}, 1, false, first.line, first.column};
    for (DrawnCell const& d : cells)
        drawn.cells.push_back({d.cell.x - low.x, d.cell.y - low.y, d.cell.z - low.z});
    pieces.push_back(std::move(drawn));
    return std::nullopt;
}

// "NAME: COUNT", "NAME: COUNT one-sided" or "NAME: one-sided".
std::optional<PiecesError> Reader::copies(Line line) {
    const std::string_view text = line.text;
    const std::size_t colon = text.find(':');
    // The words of the line: the name before the colon, the rest after it,
    // each with its column from 1.
    const auto wordsOf = [&](std::size_t from, std::size_t to) {
        // Words are split at spaces and tabs, so tabs are fine here though not in a drawing.
        std::vector<std::pair<std::string_view, int>> words;
        for (std::size_t i = from; i < to;) {
            if (text[i] == ' ' || text[i] == '\t') {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < to && text[end] != ' ' && text[end] != '\t')
                ++end;
            words.push_back({text.substr(i, end - i), static_cast<int>(i) + 1});
            i = end;
        }
        return words;
    };
    const auto before = wordsOf(0, colon);
    const int colonColumn = static_cast<int>(colon) + 1;
    const std::string form =
        "a line of copies is 'NAME: COUNT', 'NAME: COUNT one-sided' or 'NAME: one-sided'";
    if (before.empty())
        return PiecesError{"no piece's name before the colon; " + form, line.number, colonColumn};
    const auto [nameWord, nameColumn] = before.front();
    if (before.size() > 1 || nameWord.size() != 1 || !isName(nameWord[0]))
        return PiecesError{
            // Quotes from the start of the first word to the end of the last, spaces between
            // included: for "ab  cd: 2" the words are at columns 1 and 5, and the length is 5 - 1
            // + 2 = 6.
            quote(text.substr(static_cast<std::size_t>(nameColumn) - 1,
                              static_cast<std::size_t>(before.back().second - nameColumn) +
                                  before.back().first.size())) +
                " is not a piece's name; a name is one letter or digit, not a "
                "small x",
            line.number, nameColumn};
    const char name = nameWord[0];
    DrawnPiece* piece = find(name);
    if (piece == nullptr)
        return PiecesError{named(name) + " is not drawn; draw it above the lines of copies",
                           line.number, nameColumn};
    if (std::find(given.begin(), given.end(), name) != given.end())
        return PiecesError{"a second line of copies for " + named(name), line.number, nameColumn};
    given.push_back(name);

    const auto after = wordsOf(colon + 1, text.size());
    if (after.empty())
        return PiecesError{"nothing after the colon; " + form, line.number, colonColumn};
    const std::string_view oneSided = "one-sided";
    // The index of the first word not yet used; whatever stands there at the end is one too many.
    std::size_t next = 1;
    const auto [count, countColumn] = after.front();
    if (count == oneSided) {
        piece->oneSided = true;
    } else if (count == "*") {
        piece->copies = anyCopies;
    } else if (!count.empty() && count.find_first_not_of("0123456789") == std::string_view::npos) {
        // Leading zeros don't count towards the size of the number: "007" is 7, while "000" has
        // nothing left and is refused as zero.
        const std::size_t digits = count.find_first_not_of('0');
        const std::string_view number =
            digits == std::string_view::npos ? std::string_view{} : count.substr(digits);
        if (number.empty())
            return PiecesError{quote(count) + " copies; give a number from 1, or '*' for any "
                                              "number of copies",
                               line.number, countColumn};
        // The length is compared first, so stoi is never given a number too long to hold, however
        // many digits the file has.
        if (number.size() > std::to_string(maxCopies).size() ||
            std::stoi(std::string(number)) > maxCopies)
            return PiecesError{quote(count) + " copies of " + named(name) + "; at most " +
                                   std::to_string(maxCopies),
                               line.number, countColumn};
        piece->copies = std::stoi(std::string(number));
    } else {
        return PiecesError{quote(count) + " is neither a number of copies (from 1, or '*' for "
                                          "any number) nor 'one-sided'",
                           line.number, countColumn};
    }
    // Taken only after a count or '*'. In "A: one-sided one-sided" the second word is therefore
    // left over and refused.
    if (!piece->oneSided && after.size() > 1 && after[1].first == oneSided) {
        piece->oneSided = true;
        ++next;
    }
    // In "A: 2 one-sided 3" next is 2, so the "3" is reported. The piece is already changed by
    // then, but read returns just the error and its list is dropped.
    if (after.size() > next)
        return PiecesError{quote(after[next].first) + " is one word too many; " + form, line.number,
                           after[next].second};
    return std::nullopt;
}

} // namespace

std::variant<std::vector<DrawnPiece>, PiecesError> parsePiecesText(std::string_view text) {
    // A new Reader for each text, as pieces and given must start empty.
    return Reader{}.read(text);
}

} // namespace kavelo::cli
