// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces file: pieces read as drawn, and each kind of bad file named in
// one line with its place.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "cli/pieces_file.h"

namespace kavelo {
namespace {

using cli::PieceCell;
using Cells = std::vector<PieceCell>;

std::vector<cli::DrawnPiece> parsed(std::string const& text) {
    auto result = cli::parsePiecesText(text);
    if (auto* e = std::get_if<cli::PiecesError>(&result)) {
        ADD_FAILURE() << "line " << e->line << ", column " << e->column << ": " << e->problem;
        return {};
    }
    return std::get<std::vector<cli::DrawnPiece>>(std::move(result));
}

TEST(PiecesText, ReadsPiecesAsDrawn) {
    // L and X, any number of each.
    auto pieces = parsed("LLLL\nL...\n\n.X.\nXXX\n.X.\n\nL: *\nX: *\n");
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].name, 'L');
    EXPECT_EQ(pieces[0].cells, (Cells{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {0, 1, 0}}));
    EXPECT_EQ(pieces[0].copies, cli::anyCopies);
    EXPECT_FALSE(pieces[0].oneSided);
    EXPECT_EQ(pieces[1].name, 'X');
    EXPECT_EQ(pieces[1].cells, (Cells{{1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {1, 2, 0}}));
    EXPECT_EQ(pieces[1].line, 4);
    EXPECT_EQ(pieces[1].column, 2);

    // Several pieces in one drawing, in the order their names first show,
    // moved to the corner; the other kinds of nothing; copies and sides
    // given as the lines of copies allow, spaces around their parts; a
    // byte-order mark and Windows line ends.
    pieces = parsed("\xef\xbb\xbf  #b.1 \r\n  Zb11\r\n   \r\nx2x\n\n"
                    "Z: 3\n b :one-sided\n1 : 12   one-sided\n2:*\n");
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(std::string({pieces[0].name, pieces[1].name, pieces[2].name, pieces[3].name}),
              "b1Z2");
    EXPECT_EQ(pieces[0].cells, (Cells{{0, 0, 0}, {0, 1, 0}}));
    EXPECT_EQ(pieces[0].copies, 1);
    EXPECT_TRUE(pieces[0].oneSided);
    EXPECT_EQ(pieces[1].cells, (Cells{{1, 0, 0}, {0, 1, 0}, {1, 1, 0}}));
    EXPECT_EQ(pieces[1].copies, 12);
    EXPECT_TRUE(pieces[1].oneSided);
    EXPECT_EQ(pieces[2].cells, (Cells{{0, 0, 0}}));
    EXPECT_EQ(pieces[2].copies, 3);
    EXPECT_FALSE(pieces[2].oneSided);
    EXPECT_EQ(pieces[3].cells, (Cells{{0, 0, 0}}));
    EXPECT_EQ(pieces[3].copies, cli::anyCopies);
    EXPECT_EQ(pieces[3].line, 4);
    EXPECT_EQ(pieces[3].column, 2);

    // A solid piece drawn in layers, joined face to face between them, and
    // a flat one on the second layer of the same drawing.
    pieces = parsed("AA..\nA...\n----\nA.BB\n");
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].cells, (Cells{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));
    EXPECT_EQ(pieces[1].cells, (Cells{{0, 0, 0}, {1, 0, 0}}));
    EXPECT_EQ(pieces[1].line, 4);
    EXPECT_EQ(pieces[1].column, 3);
}

TEST(PiecesText, NamesTheProblemAndWhereItIs) {
    using namespace std::string_literals;
    // Past the limits: a line of 65 characters, a drawing of 65 rows, a
    // piece of more than 64 cells (told where its 65th is).
    const std::string wide(65, 'I');
    std::string tall, big;
    for (int i = 0; i < 65; ++i)
        tall += "A\n";
    for (int i = 0; i < 3; ++i)
        big += std::string(30, 'B') + "\n";
    struct Case {
        std::string text;
        std::string mentions;
        int line, column;
    } cases[] = {
        {"", "the pieces file is empty", 0, 0},
        {"\n  \n\n", "the pieces file draws no piece", 0, 0},
        {"LL\n\n...\n.#.\n", "a drawing with no piece", 3, 0},
        {"LLL\n..L\n\nL..\n", "a second piece L", 4, 1},
        {"L.L\n", "this cell of piece L is not joined", 1, 3},
        {"2x2\n", "this cell of piece 2 is not joined", 1, 3},
        {"LL.\n.LL\nL..\n", "this cell of piece L is not joined", 3, 1},
        {"A.\n--\n.A\n", "joined face to face", 3, 2},
        {"AB\nC?\n", "'?' is neither a piece's letter or digit nor nothing", 2, 2},
        {"A\tB\n", "'\\t'", 1, 2},
        {"A\xc3\xa9\n", "'\xc3\xa9'", 1, 2},
        {"AB\n\0"s, "'\\x00'", 2, 1},
        {"A\n--\n--\nA\n", "a layer with no line", 3, 0},
        {"--\nA\n", "a layer with no line", 1, 0},
        {"A\n--\n\nB\n", "a layer with no line", 2, 0},
        {wide + "\n", "longer than 64 characters", 1, 65},
        {tall, "more than 64 lines in a layer", 65, 0},
        {big, "piece B has more than 64 cells", 3, 5},
        {"LL\n\nL: 0\n", "'0' copies; give a number from 1", 3, 4},
        {"LL\n\nL: 000\n", "'000' copies", 3, 4},
        {"LL\n\nL: two\n", "'two' is neither a number of copies", 3, 4},
        {"LL\n\nL: -1\n", "'-1' is neither", 3, 4},
        {"LL\n\nL: 10000\n", "'10000' copies of piece L; at most 9999", 3, 4},
        {"LL\n\nL: 99999999999999999999\n", "at most 9999", 3, 4},
        {"LL\n\nL:\n", "nothing after the colon", 3, 2},
        {"LL\n\nL: 2 two-sided\n", "'two-sided' is one word too many", 3, 6},
        {"LL\n\nL: one-sided 2\n", "'2' is one word too many", 3, 14},
        {"LL\n\nL: 2\nL: 3\n", "a second line of copies for piece L", 4, 1},
        {"LL\n\nQ: 2\n", "piece Q is not drawn", 3, 1},
        {"LL\n\n: 2\n", "no piece's name before the colon", 3, 1},
        {"LL\n\nLL: 2\n", "'LL' is not a piece's name", 3, 1},
        {"LL\n\nL L: 2\n", "'L L' is not a piece's name", 3, 1},
        {"LL\n\nx: 2\n", "'x' is not a piece's name", 3, 1},
        {"LL\n\nL: 2\n\n  MM\n", "a drawing after the lines of copies", 5, 3},
        {"LL\nL: 2\nMM\n", "a drawing after the lines of copies", 3, 1},
    };
    for (auto const& c : cases) {
        const auto result = cli::parsePiecesText(c.text);
        ASSERT_TRUE(std::holds_alternative<cli::PiecesError>(result)) << c.mentions;
        const auto& e = std::get<cli::PiecesError>(result);
        EXPECT_NE(e.problem.find(c.mentions), std::string::npos) << e.problem;
        EXPECT_EQ(e.line, c.line) << e.problem;
        EXPECT_EQ(e.column, c.column) << e.problem;
        EXPECT_EQ(e.problem.find('\n'), std::string::npos) << e.problem;
    }
}

} // namespace
} // namespace kavelo
