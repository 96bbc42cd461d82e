// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/boards.h"
#include "cli/cli.h"
#include "cli/options.h"
#include "model/board.h"
#include "model/search.h"
#include "tests/yardsticks/classic_counts.h"

namespace kavelo {
namespace {

struct CliRun {
    int status;
    std::string out, err;
};

// Where a run writes, when not to strings that come back in CliRun.
struct Streams {
    std::ostream* out = nullptr;
    std::ostream* err = nullptr;
    bool progress = false;
};

CliRun runCli(const std::vector<const char*>& args, Streams to = {}) {
    std::vector<const char*> argv(args.size() + 1, "kavelo-cli");
    std::copy(args.begin(), args.end(), argv.begin() + 1);
    std::ostringstream out, err;
    const int status = cli::run(static_cast<int>(argv.size()), argv.data(), to.out ? *to.out : out,
                                to.err ? *to.err : err, to.progress);
    return {status, out.str(), err.str()};
}

std::size_t lineCount(std::string const& s) {
    return static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n'));
}

// A refused command line: exit status 2, nothing on stdout, and one line on
// stderr, from the program, that mentions what it is about.
void expectRefused(const std::vector<const char*>& args, const std::string& mentions) {
    const CliRun r = runCli(args);
    std::string shown;
    for (auto a : args)
        shown += std::string(a) + ' ';
    EXPECT_EQ(r.status, cli::exitUsage) << shown;
    EXPECT_EQ(r.out, "") << shown;
    EXPECT_NE(r.err.find(mentions), std::string::npos) << shown << "-> " << r.err;
    EXPECT_EQ(lineCount(r.err), 1u) << shown << "-> " << r.err;
    EXPECT_EQ(r.err.rfind("kavelo-cli: ", 0), 0u) << r.err;
}

// An output with room for so many bytes; after that every write fails as on
// a full disk.
class FullAfter : public std::streambuf {
  public:
    explicit FullAfter(std::size_t bytes) : room(bytes) {}
    std::string taken;

  protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        if (taken.size() == room) {
            errno = ENOSPC;
            return traits_type::eof();
        }
        taken += traits_type::to_char_type(c);
        return c;
    }

  private:
    std::size_t room;
};

// A terminal on which Ctrl+C is typed as soon as the progress line shows.
class CtrlCOnProgress : public std::streambuf {
  public:
    std::string screen;

  protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            screen += traits_type::to_char_type(c);
        return traits_type::not_eof(c);
    }
    int sync() override {
        if (!typed && screen.find("so far") != std::string::npos) {
            typed = true;
            std::raise(SIGINT);
        }
        return 0;
    }

  private:
    bool typed = false;
};

TEST(Cli, FirstTwoSolutions) {
    const CliRun r = runCli({"--first", "2"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "#1\n"
                     "WWTTTXFFLL\nNWWTXXXFFL\nNNWTZXUFUL\nVNZZZYUUUL\nVNZYYYYPPP\nVVVIIIIIPP\n"
                     "\n"
                     "#2\n"
                     "WWTTTXFFUU\nNWWTXXXFFU\nNNWTZXLFUU\nVNZZZYLLLL\nVNZYYYYPPP\nVVVIIIIIPP\n");
}

TEST(Cli, FirstMoreThanThereAreEndsWithTheCount) {
    const CliRun r = runCli({"--fix", "X@1,1", "--first", "123456789012345678901234567890"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "0 : complete!\n");
}

TEST(Cli, FixedPiecesAreKeptAndCounted) {
    // The corner of the first solution, fixed: the search fills the rest.
    const CliRun r = runCli({"--fix", "W@1,0", "--fix=v:2@1,3", "--first", "1"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 4), "#1\nW");
    EXPECT_NE(r.out.find("\nV"), std::string::npos);

    const CliRun cut = runCli({"--fix", "X@1,1", "--first", "3"});
    EXPECT_EQ(cut.out, "0 : complete!\n");
    const CliRun count = runCli({"--fix", "X@1,1", "--count"});
    EXPECT_EQ(count.out, "0 : complete!\n");
}

TEST(Cli, RefusesBadInput) {
    struct Case {
        std::vector<const char*> args;
        std::string mentions;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{}, "--count"},
        {{"--first"}, "--first"},
        {{"--first", "abc"}, "abc"},
        {{"--first", "-1"}, "-1"},
        {{"--first", "0"}, "0"},
        {{"--count", "--first", "2"}, "--first"},
        {{"--fix", "Q@1,0", "--count"}, "Q@1,0"},
        {{"--fix", "XX@1,0", "--count"}, "XX@1,0"},
        {{"--fix", "W:5@1,0", "--count"}, "W:5@1,0"},
        {{"--fix", "W:0@1,0", "--count"}, "W:0@1,0"},
        {{"--fix", "W:@1,0", "--count"}, "W:@1,0"},
        {{"--fix", "W@0,0", "--count"}, "W@0,0"},
        {{"--fix", "W@11,0", "--count"}, "W@11,0"},
        {{"--fix", "W@1,6", "--count"}, "W@1,6"},
        {{"--fix", "W@1", "--count"}, "W@1"},
        {{"--fix", "W1,0", "--count"}, "W1,0"},
        {{"--fix", "I@1,3", "--count"}, "stick out"},
        {{"--fix", "L:6@1,0", "--count"}, "stick out"},
        {{"--fix", "I:2@7,0", "--count"}, "stick out"},
        {{"--fix", "I@1,0", "--fix", "L@1,0", "--count"}, "overlap"},
        {{"--fix", "I@1,0", "--fix", "I@3,0", "--count"}, "already fixed"},
        {{"--fix"}, "--fix"},
        {{"--orientations=Q"}, "'Q' is not a piece"},
        {{"--orientations=WW"}, "'WW' is not a piece"},
        {{"--orientations", "--count"}, "only one of"},
    };
    for (auto const& c : cases)
        expectRefused(c.args, c.mentions);
}

TEST(Cli, EchoedArgumentsStayOnOneShortLine) {
    const std::string y38(38, 'y');
    struct Case {
        std::string arg, shown;
    } cases[] = {
        {"--a\nb", "--a\\nb"},
        {"--a\tb\rc", "--a\\tb\\rc"},
        {"--\x1b[31mred\x7f", "--\\x1b[31mred\\x7f"},
        {"--\u00e9\u2192\U0001f600", "--\u00e9\u2192\U0001f600"}, // UTF-8 is shown as it is
        {"--\xc2\x9b"
         "1m",
         "--\\xc2\\x9b1m"},                      // a C1 control (CSI) in UTF-8
        {"--\xff\xc0\xaf", "--\\xff\\xc0\\xaf"}, // not UTF-8; '/' spelt too long
        {"--\xed\xa0\x80", "--\\xed\\xa0\\x80"}, // a lone surrogate
        {"--\xe2\x82", "--\\xe2\\x82"},          // a sequence cut off by the end
        {"--" + y38, "--" + y38},                // 40 characters are kept whole
        {"--" + y38 + "\n", "--" + y38 + "..."}, // the 41st is cut
        {"--" + std::string(100000, 'y'), "--" + y38 + "..."},
    };
    for (auto const& c : cases) {
        const CliRun r = runCli({c.arg.c_str()});
        EXPECT_EQ(r.status, cli::exitUsage);
        EXPECT_EQ(r.err, "kavelo-cli: '" + c.shown + "': unknown option (try --help)\n");
    }

    // Values are shown the same way.
    const std::string longValue(100000, 'x');
    for (auto args : {std::vector<const char*>{"--fix", "W\n@1,0", "--count"},
                      std::vector<const char*>{"--fix", longValue.c_str(), "--count"},
                      std::vector<const char*>{"--first", longValue.c_str()},
                      std::vector<const char*>{"--first=1\n2"}}) {
        const CliRun r = runCli(args);
        EXPECT_EQ(r.status, cli::exitUsage);
        EXPECT_EQ(lineCount(r.err), 1u) << r.err;
        EXPECT_LT(r.err.size(), 200u) << r.err;
    }
    EXPECT_EQ(runCli({"--fix", "W\n@1,0", "--count"}).err,
              "kavelo-cli: --fix 'W\\n@1,0': 'W\\n' is not a piece; "
              "the pieces are X W T Z N F U Y V L I P\n");
}

TEST(Cli, StopsAtTheFirstFailedWrite) {
    FullAfter disk(100); // room for the first solution, not for the second
    std::ostream out(&disk);
    const CliRun r = runCli({"--first", "1000"}, {.out = &out});
    EXPECT_EQ(r.status, cli::exitWriteFailed);
    EXPECT_EQ(r.err, "kavelo-cli: cannot write the output: No space left on device\n");
    EXPECT_EQ(disk.taken.substr(0, 14), "#1\nWWTTTXFFLL\n");

    for (auto args :
         {std::vector<const char*>{"--help"}, std::vector<const char*>{"--orientations"},
          std::vector<const char*>{"--fix", "X@1,1", "--first", "2"},
          std::vector<const char*>{"--board=5x12", "--first", "100000"},
          std::vector<const char*>{"--board=5x12", "--count", "--format=json"}}) {
        FullAfter full(0);
        std::ostream nowhere(&full);
        const CliRun refused = runCli(args, {.out = &nowhere});
        EXPECT_EQ(refused.status, cli::exitWriteFailed) << args[0];
        EXPECT_EQ(refused.err, "kavelo-cli: cannot write the output: No space left on device\n");
    }
}

TEST(Cli, CtrlCClearsTheProgressLineAndSaysHowFarTheSearchGot) {
    // A board with no turn or mirror image of its own, whose count runs for
    // seconds: the 10 x 6 rectangle with its top right cell moved under its
    // bottom left.
    const std::string board = ::testing::TempDir() + "/kavelo-lopsided.txt";
    std::ofstream(board) << ".........#\n..........\n..........\n..........\n..........\n"
                            "..........\n.\n";
    cli::catchInterrupt();
    CtrlCOnProgress terminal;
    std::ostream err(&terminal);
    const CliRun r = runCli({"--board", board.c_str(), "--count"}, {.err = &err, .progress = true});
    std::signal(SIGINT, SIG_DFL);
    cli::interrupted = false;

    EXPECT_EQ(r.status, cli::exitInterrupted);
    EXPECT_EQ(r.out, "");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(terminal.screen, m,
                                 std::regex("\r[0-9]+ solutions so far, [0-9.]+ s\r\x1b\\[K"
                                            "kavelo-cli: interrupted after [0-9.]+ s; "
                                            "solutions found so far: [0-9]+\n")))
        << terminal.screen;
}

TEST(Cli, CtrlCBetweenSolutionsStopsTheNextSearch) {
    cli::interrupted = true;
    const CliRun r = runCli({"--first", "3"});
    cli::interrupted = false;
    EXPECT_EQ(r.status, cli::exitInterrupted);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(std::regex_match(
        r.err, std::regex("kavelo-cli: interrupted after [0-9.]+ s; solutions written: 0\n")))
        << r.err;
}

TEST(Cli, HelpPrintsUsage) {
    const CliRun r = runCli({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--first N"), std::string::npos);
    EXPECT_NE(r.out.find("--fix L[:O]@C,R"), std::string::npos);
    EXPECT_NE(r.out.find("the anchor is the topmost cell"), std::string::npos);
    // The ranges of --fix are the board's, not the window board's alone.
    EXPECT_EQ(r.out.find("column C (1..10"), std::string::npos);
    EXPECT_NE(r.out.find("columns 1..C and rows 0..R-1"), std::string::npos);
    EXPECT_NE(r.out.find("--orientations"), std::string::npos);

    // --help anywhere on the line, given twice too, prints the usage and does
    // nothing else, whatever else the line holds; --version likewise.
    for (auto args : {std::vector<const char*>{"--help", "--help"},
                      std::vector<const char*>{"--count", "--help"},
                      std::vector<const char*>{"--bogus", "-h", "--first", "0"},
                      std::vector<const char*>{"--version", "--help", "--version"}}) {
        const CliRun again = runCli(args);
        EXPECT_EQ(again.status, 0) << args[0] << ' ' << args[1] << again.err;
        EXPECT_EQ(again.out, r.out) << args[0] << ' ' << args[1];
        EXPECT_EQ(again.err, "");
    }
    for (auto args : {std::vector<const char*>{"--version", "--version"},
                      std::vector<const char*>{"--count", "--distinct", "--version"}})
        EXPECT_EQ(runCli(args).out.rfind("kavelo-cli ", 0), 0u) << args[0];
    // As another option's value, or with a value of its own, it is no request.
    expectRefused({"--board", "--help", "--count"}, "--board '--help'");
    expectRefused({"--help=yes"}, "unknown option");
}

// Splits s at its spaces.
std::vector<std::string> wordsOf(std::string const& s) {
    std::vector<std::string> words;
    std::istringstream in(s);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// The completion offers the table's words: its options, those whose value
// may be the next word, the boards, the pieces and the formats.
TEST(Cli, CompletionOffersTheTablesWords) {
    std::ifstream script(KAVELO_COMPLETION);
    ASSERT_TRUE(script.good()) << KAVELO_COMPLETION;
    std::map<std::string, std::vector<std::string>> lists;
    const std::regex list("^ *local ([a-z]+)=\"([^\"$]*)\"$");
    std::smatch m;
    for (std::string line; std::getline(script, line);)
        if (std::regex_match(line, m, list)) lists[m[1]] = wordsOf(m[2]);

    using Values = cli::OptionRow::Values;
    std::vector<std::string> valued;
    for (cli::OptionRow const& row : cli::optionTable)
        if (row.takes == cli::OptionRow::Takes::value) valued.emplace_back(row.name);
    EXPECT_EQ(lists["options"], cli::completionOptions());
    EXPECT_EQ(lists["valued"], valued);
    EXPECT_EQ(lists["boards"], cli::completionValues(Values::boardOrFile));
    EXPECT_EQ(lists["pieces"], cli::completionValues(Values::piece));
    EXPECT_EQ(lists["formats"], cli::completionValues(Values::format));
    EXPECT_EQ(lists["sets"], cli::completionValues(Values::pieceSet));

    // --help lists every option of the table and describes every board.
    const std::string& usage = cli::usageText();
    for (cli::OptionRow const& row : cli::optionTable)
        EXPECT_NE(usage.find("\n  " + std::string(row.synopsis) + "  "), std::string::npos)
            << row.name;
    for (std::string_view board : boardNames)
        EXPECT_NE(usage.find(board), std::string::npos) << board;
}

TEST(Cli, OrientationsOfOnePiece) {
    const CliRun r = runCli({"--orientations=w"});
    EXPECT_EQ(r.status, 0) << r.err;
    const auto grids = r.out.substr(r.out.find("\n\n") + 2);
    EXPECT_EQ(grids, "W:1   W:2   W:3   W:4\n"
                     "@W.   @..   ..W   .WW\n"
                     ".WW   WW.   .WW   @W.\n"
                     "..W   .WW   @W.   W..\n");
}

// Every grid that --orientations draws, laid on the board with its top-left
// corner at column 1, row 0, covers the cells that the core itself covers
// with that orientation anchored where the grid has '@'.
TEST(Cli, OrientationsAreTheShapesThatFixPlaces) {
    const CliRun r = runCli({"--orientations"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);

    int seen = 0;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        if (at == 0 || !lines[at - 1].empty() || lines[at].empty()) continue; // labels follow a gap
        const std::string& labels = lines[at];
        for (std::size_t x = 0; x < labels.size(); x = labels.find_first_not_of(' ', x)) {
            const auto p = static_cast<std::int16_t>(
                std::find(pieceLetter, pieceLetter + pieceCount + 1, labels[x]) - pieceLetter);
            const int o = std::stoi(labels.substr(x + 2));
            std::vector<std::string> grid;
            for (std::size_t row = at + 1;
                 row < lines.size() && lines[row].size() > x && lines[row][x] != ' '; ++row)
                grid.push_back(lines[row].substr(x, lines[row].find(' ', x) - x));
            x = labels.find(' ', x);
            if (x == std::string::npos) x = labels.size();

            int anchorRow = -1;
            for (std::size_t row = 0; row < grid.size(); ++row)
                if (grid[row][0] == '@') anchorRow = static_cast<int>(row);
            ASSERT_GE(anchorRow, 0) << pieceLetter[p] << ':' << o;
            clearBoard();
            writePlacement(board, cellOf(1, anchorRow), orientBase[p] + o, p);
            for (int col = 1; col <= 10; ++col)
                for (int row = 0; row <= 5; ++row) {
                    const auto gc = static_cast<std::size_t>(col - 1);
                    const auto gr = static_cast<std::size_t>(row);
                    const bool drawn =
                        gr < grid.size() && gc < grid[gr].size() && grid[gr][gc] != '.';
                    EXPECT_EQ(board[cellOf(col, row)] == p, drawn)
                        << pieceLetter[p] << ':' << o << " at " << col << ',' << row;
                }
            ++seen;
        }
    }
    EXPECT_EQ(seen, orientTotal);
}

// A board drawn as text, and the problem the parser names in it.
TEST(BoardText, ReadsBoardsAsDrawn) {
    // The 8 x 8 square with its hole, drawn with two kinds of outside and a
    // Windows line end.
    auto parsed = cli::parseBoardText("........\n........\n........\n...##...\r\n"
                                      "...x ...\n........\n........\n........\n");
    ASSERT_TRUE(std::holds_alternative<cli::DrawnBoard>(parsed));
    const BoardShape& square = std::get<cli::DrawnBoard>(parsed).shape;
    const auto named = namedBoard("8x8");
    ASSERT_TRUE(named);
    EXPECT_EQ(square.columns, named->columns);
    EXPECT_EQ(square.rows, named->rows);
    EXPECT_EQ(square.cells, named->cells);
    EXPECT_FALSE(named->has(3, 3));
    EXPECT_TRUE(named->has(2, 3));

    // Rows and columns as drawn: the width is the longest line's, leading
    // space and empty lines included; the last line needs no line end.
    parsed = cli::parseBoardText("\n  ..........\n  ..........\n  ..........\n  ..........\n"
                                 "  ..........\n  ..........#");
    ASSERT_TRUE(std::holds_alternative<cli::DrawnBoard>(parsed));
    const BoardShape& drawn = std::get<cli::DrawnBoard>(parsed).shape;
    EXPECT_EQ(drawn.rows, 7);
    EXPECT_EQ(drawn.columns, 13);
    EXPECT_FALSE(drawn.has(2, 0));
    EXPECT_FALSE(drawn.has(1, 1));
    EXPECT_TRUE(drawn.has(2, 1));
    EXPECT_TRUE(drawn.has(11, 6));
    EXPECT_FALSE(drawn.has(12, 6));
}

TEST(BoardText, NamesTheProblemAndWhereItIs) {
    using namespace std::string_literals;
    const std::string row10(10, '.');
    const std::string rect =
        row10 + '\n' + row10 + '\n' + row10 + '\n' + row10 + '\n' + row10 + '\n';
    struct Case {
        std::string text;
        std::string mentions;
        int line, column;
    } cases[] = {
        {"", "empty", 0, 0},
        {rect, "ends with 50 cells", 5, 0},
        {rect + row10 + ".\n", "a cell too many", 6, 11},
        {rect + "....?.....\n", "'?' is neither a cell", 6, 5},
        {rect + "....\t.....\n", "'\\t'", 6, 5},
        {rect + "..X.......\n", "the 1 letters 'X' do not form piece X", 6, 3},
        {rect + "..x.......\n", "the board ends with 59 cells", 6, 0},
        {rect + "..l.......\n", "'l' is neither", 6, 3},
        {row10 + '\n' + "LLL.......\nL.L.......\n" + row10 + '\n' + row10 + '\n' + row10,
         "the 5 letters 'L' do not form piece L", 2, 1},
        {"IIIII.....\n" + row10 + '\n' + row10 + '\n' + row10 + '\n' + row10 + "\n.....IIIII\n",
         "piece I is drawn on 10 cells", 1, 1},
        {rect + ".........\xc3\xa9\n", "'\xc3\xa9'", 6, 10},
        {rect + "....\0.....\n"s, "'\\x00'", 6, 5},
        {rect + ".........\r.\n", "'\\r'", 6, 10},
        {std::string(70, '#') + '\n' + rect + row10, "longer than 64", 1, 65},
        {std::string(64, '\n') + rect + row10, "more than 64 lines", 65, 0},
        {std::string(100000, '#'), "longer than 64", 1, 65},
    };
    for (auto const& c : cases) {
        const auto parsed = cli::parseBoardText(c.text);
        ASSERT_TRUE(std::holds_alternative<cli::BoardError>(parsed)) << c.mentions;
        const auto& e = std::get<cli::BoardError>(parsed);
        EXPECT_NE(e.problem.find(c.mentions), std::string::npos) << e.problem;
        EXPECT_EQ(e.line, c.line) << e.problem;
        EXPECT_EQ(e.column, c.column) << e.problem;
        EXPECT_EQ(e.problem.find('\n'), std::string::npos) << e.problem;
    }
}

// A layer with no cube is drawn as it is, as a row with no cell is: a solid
// framed by such layers, or with one between its layers, is the solid of its
// cubes. Only a layer with no line is refused.
TEST(Cli, LayersWithNoCube) {
    const std::string file = ::testing::TempDir() + "/kavelo-empty-layer.txt";
    const std::string layer = "..........\n..........\n..........\n";
    const std::string none = "##########\n##########\n##########\n";
    const std::string board = "--board=" + file;
    std::ofstream(file) << none << "-\n" << layer << "-\n" << layer << "-\n" << none;
    EXPECT_EQ(runCli({board.c_str(), "--count"}).out, "96 : complete!\n");
    EXPECT_EQ(runCli({board.c_str(), "--count", "--distinct"}).out, "12 : complete!\n");
    const CliRun first = runCli({board.c_str(), "--first", "1"});
    EXPECT_EQ(first.out.substr(3, none.size() + 11), none + "----------\n") << first.out;
    std::ofstream(file) << layer << "-\n" << none << "-\n" << layer;
    EXPECT_EQ(runCli({board.c_str(), "--count"}).out, "0 : complete!\n");
    std::ofstream(file) << layer << "-\n-\n" << layer;
    expectRefused({board.c_str(), "--count"}, "line 5: a layer with no line");
}

// A board file that cannot be read, or is not a board, is one line and exit
// status 2 before any search.
TEST(Cli, RefusesBadBoards) {
    const std::string dir = ::testing::TempDir();
    const std::string tooFew = dir + "/kavelo-too-few.txt", crooked = dir + "/kavelo-bad.txt";
    std::ofstream(tooFew) << "..........\n..........\n";
    std::ofstream(crooked) << "..........\n....,.....\n";
    struct Case {
        std::vector<const char*> args;
        std::string says;
    } cases[] = {
        {{"--board=7x9", "--count"},
         "neither a board (6x10 5x12 4x15 3x20 8x8 2x3x10 2x5x6 3x4x5) nor a board file"},
        {{"--board=/nonexistent/board", "--count"},
         "cannot read the board file: No such file or directory"},
        {{"--board", dir.c_str(), "--count"}, "Is a directory"},
        {{"--board=/dev/zero", "--first", "1"}, "line 1, column 1: '\\x00' is neither"},
        {{"--board", tooFew.c_str(), "--count"}, "line 2: the board ends with 20 cells"},
        {{"--board", crooked.c_str(), "--count"}, "line 2, column 5: ','"},
        {{"--board="}, "'--board': missing the board"},
        {{"--board=5x12", "--fix", "I@1,5", "--count"},
         "off the board (columns 1 to 12, rows 0 to 4)"},
        {{"--board=5x12", "--fix", "I@13,0", "--count"}, "off the board"},
        {{"--board=5x12", "--fix", "I@1,1", "--count"}, "stick out"},
        {{"--board=8x8", "--fix", "X@4,3", "--count"}, "stick out"},
        {{"--board=3x20", "--fix", "I:2@1,0", "--fix", "L:3@3,0", "--count"}, "overlap"},
        {{"--board=4x15", "--fix", "I:2@1,0", "--fix", "I:2@6,0", "--count"}, "already fixed"},
        {{"--format=xml", "--count"}, "the formats are text and json"},
        {{"--format"}, "missing the format"},
        {{"--svg=x.svg", "--count"}, "give --first N"},
        {{"--distinct", "--orientations"}, "takes no other option"},
        {{"--format=json", "--orientations=L"}, "takes no other option"},
        {{"--distinct=yes", "--count"}, "unknown option"},
        {{"--version=2"}, "unknown option"},
        // On a solid a cube is asked for with its layer, however it is wrong.
        {{"--board=2x3x10", "--fix", "X@a,1,0", "--count"}, "expected the cube as C,R,Z"},
        {{"--board=2x3x10", "--fix", "X@2,,0", "--count"}, "expected the cube as C,R,Z"},
        {{"--board=2x3x10", "--fix", "X@2,1,z", "--count"}, "expected the cube as C,R,Z"},
        {{"--board=2x3x10", "--fix", "X@2", "--count"}, "expected the cube as C,R,Z"},
    };
    for (auto const& c : cases)
        expectRefused(c.args, c.says);
}

// The classic counts, every tiling and one of each set of turns and mirror
// images, as the published tables have them.
TEST(Cli, CountsOfTheClassicBoards) {
    for (ClassicCount const& c : classicCounts) {
        const std::string board = std::string("--board=") + c.board;
        EXPECT_EQ(runCli({board.c_str(), "--count"}).out, std::to_string(c.all) + " : complete!\n");
        EXPECT_EQ(runCli({board.c_str(), "--count", "--distinct"}).out,
                  std::to_string(c.distinct) + " : complete!\n");
    }
}

// On another board --fix numbers the cells the same way (columns from 1, rows
// from 0), and the grids show the board as drawn.
TEST(Cli, FixesAndGridsOnOtherBoards) {
    CliRun r = runCli({"--board=3x20", "--first", "9"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.out.substr(0, 3), "#1\n");
    const std::string first = r.out.substr(3, 63);
    EXPECT_TRUE(std::regex_match(first, std::regex("([A-Z]{20}\n){3}"))) << first;
    for (char letter : std::string("XWTZNFUYVLIP"))
        EXPECT_EQ(std::count(first.begin(), first.end(), letter), 5) << letter;
    EXPECT_EQ(r.out.substr(r.out.size() - 15), "\n8 : complete!\n");

    // A fixed piece: the I along the top of the 3 x 20 board is in no tiling.
    r = runCli({"--board=3x20", "--fix", "I:2@1,0", "--first", "1"});
    EXPECT_EQ(r.out, "0 : complete!\n");
    // The hole of the 8 x 8 board is shown as '#'; the X fixed in a corner
    // of it is where --fix put it.
    r = runCli({"--board=8x8", "--fix", "X@2,2", "--first", "1"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> rows;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);)
        rows.push_back(line);
    ASSERT_EQ(rows.size(), 9u) << r.out;
    // rows[0] is "#1", rows[1 + R] the board's row R; the X's anchor, its
    // left arm, is at column 2, row 2.
    EXPECT_EQ(rows[2][2], 'X');
    EXPECT_EQ(rows[3].substr(1, 3), "XXX");
    EXPECT_EQ(rows[4][2], 'X');
    EXPECT_EQ(rows[4].substr(3, 2), "##");
    EXPECT_EQ(rows[5].substr(3, 2), "##");
}

std::string fileText(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool fileExists(std::string const& path) {
    return std::ifstream(path).good();
}

// The twelve pieces of the window board's first tiling, each fixed where it lies.
const std::vector<const char*> everyPieceFixed = {
    "--fix", "W:1@1,0", "--fix", "N:2@1,1", "--fix", "V:2@1,3", "--fix", "T:3@3,0",
    "--fix", "Z:1@3,3", "--fix", "Y:6@4,4", "--fix", "I:2@4,5", "--fix", "X@5,1",
    "--fix", "F:4@7,0", "--fix", "U:4@7,2", "--fix", "P:4@8,4", "--fix", "L:5@9,0"};

// With every piece fixed the arrangement itself is the one tiling, in every
// mode, on the window's board and drawn in a board file on another board.
TEST(Cli, EveryPieceFixedIsTheOneTiling) {
    const std::string dir = ::testing::TempDir();
    const std::string drawn = dir + "/kavelo-every-piece.txt";
    // The same tiling drawn in a frame, with an outside cell in its middle:
    // a board of its own, not the window's.
    std::ofstream(drawn) << "############\n#WWTTTXFFLL#\n#NWWTXXXFFL#\n#NNWTZXUFUL#\n"
                            "#VNZZZYUUUL#\n#VNZYYYYPPP#\n#VVVIIIIIPP#\n############\n";
    const std::string drawnBoard = "--board=" + drawn;
    for (bool inFile : {false, true}) {
        const auto with = [&](std::vector<const char*> mode) {
            std::vector<const char*> args =
                inFile ? std::vector<const char*>{drawnBoard.c_str()} : everyPieceFixed;
            args.insert(args.end(), mode.begin(), mode.end());
            return runCli(args);
        };
        EXPECT_EQ(with({"--count"}).out, "1 : complete!\n") << inFile;
        EXPECT_EQ(with({"--distinct", "--count"}).out, "1 : complete!\n") << inFile;
        const CliRun first = with({"--first", "5"});
        EXPECT_EQ(first.status, 0) << first.err;
        EXPECT_EQ(first.out.substr(0, 3), "#1\n") << inFile;
        EXPECT_NE(first.out.find("WWTTTXFFLL"), std::string::npos) << first.out;
        EXPECT_EQ(first.out.substr(first.out.size() - 15), "\n1 : complete!\n") << first.out;
        const CliRun json = with({"--first", "5", "--format=json"});
        EXPECT_NE(json.out.find("\"count\": 1,"), std::string::npos) << json.out;
        const std::string page = dir + "/kavelo-every-piece.svg";
        EXPECT_EQ(with({"--first", "5", "--svg", page.c_str()}).status, 0);
        const std::string svg = fileText(page);
        EXPECT_NE(svg.find("The first tiling"), std::string::npos) << svg.substr(0, 600);
        EXPECT_NE(svg.find(">#1<"), std::string::npos);
        EXPECT_EQ(svg.find(">#2<"), std::string::npos);
    }
}

// Pieces drawn in the board file fix them exactly as --fix does; the errors
// name the line and column.
TEST(Cli, PiecesDrawnInTheBoardFile) {
    const std::string dir = ::testing::TempDir();
    const std::string three = dir + "/kavelo-three.txt", bom = dir + "/kavelo-bom.txt";
    std::ofstream(three) << "..X......I\n.XXX.....I\n..X......I\n.........I\nL........I\n"
                            "LLLL......\n";
    std::ofstream(bom) << "\xef\xbb\xbf.....\n.....\n.....\n.....\n.....\n.....\n.....\n.....\n"
                          ".....\n.....\n.....\n.....\n";
    const std::string board = "--board=" + three;
    for (auto mode : {std::vector<const char*>{"--count"},
                      std::vector<const char*>{"--first", "5", "--format=json"},
                      std::vector<const char*>{"--distinct", "--first", "3"}}) {
        std::vector<const char*> drawn{board.c_str()};
        std::vector<const char*> given{"--fix", "X@2,1", "--fix", "I@10,0", "--fix", "L:7@1,4"};
        drawn.insert(drawn.end(), mode.begin(), mode.end());
        given.insert(given.end(), mode.begin(), mode.end());
        const CliRun a = runCli(drawn), b = runCli(given);
        EXPECT_EQ(a.status, 0) << a.err;
        EXPECT_EQ(a.out, b.out) << mode[0];
    }
    EXPECT_EQ(runCli({board.c_str(), "--count"}).out, "5 : complete!\n");
    // A byte-order mark before the first line is no part of the board.
    const std::string bomBoard = "--board=" + bom;
    EXPECT_EQ(runCli({bomBoard.c_str(), "--count"}).out, "4040 : complete!\n");

    // A drawn piece given by --fix too, or overlapped by one.
    expectRefused({board.c_str(), "--fix", "X@5,1", "--count"},
                  "piece X is already drawn in the board file at line 1, column 3");
    expectRefused({board.c_str(), "--fix", "W@1,0", "--count"},
                  "would overlap piece X drawn in the board file at line 1, column 3");
}

// Options that do not go together, or are given twice, are refused before
// anything is read or written.
TEST(Cli, RefusesConflictingAndRepeatedOptions) {
    const std::string page = ::testing::TempDir() + "/kavelo-refused.svg";
    std::remove(page.c_str());
    const std::string svg = "--svg=" + page;
    struct Case {
        std::vector<const char*> args;
        std::string says;
    } cases[] = {
        {{"--orientations", "--fix", "X@1,1"}, "'--fix': --orientations shows the pieces alone"},
        {{"--orientations=L", "--board=/nonexistent/board"}, "cannot read the board file"},
        {{"--orientations=L", "--board=6x10"},
         "'--board': --orientations shows the orientations in space"},
        {{"--orientations", svg.c_str()}, "'--svg': --orientations"},
        {{"--orientations", "--threads=1"}, "'--threads': --orientations"},
        {{"--orientations", "--format=text"}, "'--format': --orientations"},
        {{"--board=5x12", "--board=6x10", "--count"}, "'--board=6x10': --board is given twice"},
        {{"--first", "3", svg.c_str(), "--svg=other.svg"}, "--svg is given twice"},
        {{"--count", "--format=json", "--format", "text"}, "--format is given twice"},
        {{"--count", "--distinct", "--distinct"}, "--distinct is given twice"},
        {{"--count", "--threads=1", "--threads=1"}, "--threads is given twice"},
        {{"--count", "--count"}, "--count is given twice"},
        {{"--fix", "X@5,-1", "--count"},
         "the cell is off the board (columns 1 to 10, rows 0 to 5)"},
        {{"--fix", "X@-3,2", "--count"}, "off the board"},
        {{"--threads=0", "--count"}, "N must be a whole number from 1 to"},
        {{"--threads", "--count"}, "N must be a whole number from 1 to"},
    };
    for (auto const& c : cases) {
        expectRefused(c.args, c.says);
        EXPECT_FALSE(fileExists(page)) << c.says;
    }
    const std::string tooMany = "--threads=" + std::to_string(cli::processors() + 1);
    expectRefused({tooMany.c_str(), "--count"}, "the number of processors");
}

TEST(Cli, SameOutputForEveryThreadCount) {
    for (auto mode : {std::vector<const char*>{"--count"},
                      std::vector<const char*>{"--distinct", "--first", "400"},
                      std::vector<const char*>{"--board=5x12", "--first", "3000"},
                      std::vector<const char*>{"--fix", "L:5@9,0", "--first", "30"}}) {
        std::string first;
        for (int n = 1; n <= cli::processors(); ++n) {
            const std::string threads = "--threads=" + std::to_string(n);
            std::vector<const char*> args{threads.c_str()};
            args.insert(args.end(), mode.begin(), mode.end());
            const CliRun r = runCli(args);
            EXPECT_EQ(r.status, 0) << r.err;
            if (n == 1) first = r.out;
            EXPECT_EQ(r.out, first) << threads << ' ' << mode[0];
        }
    }
}

// Every match of pattern in text.
std::vector<std::smatch> allMatches(std::string const& text, std::regex const& pattern) {
    return {std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()};
}

// The font sizes of an SVG page, in millimetres.
std::vector<double> fontSizes(std::string const& svg) {
    std::vector<double> sizes;
    for (std::smatch const& m : allMatches(svg, std::regex("font-size=\"([0-9.]+)\"")))
        sizes.push_back(std::stod(m[1]));
    return sizes;
}

// An empty folder of the test's own.
std::string emptyDir(std::string const& name) {
    const std::string dir = ::testing::TempDir() + "/" + name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directory(dir);
    return dir;
}

// The pages keep every label legible on A4, each page complete, numbered
// files after the first; the boards are cropped to their cells.
TEST(Cli, PicturesOnPagesPeopleCanPrint) {
    const std::string dir = emptyDir("kavelo-pages");
    const std::string svg = "--svg=" + dir + "/all.svg";
    const CliRun r = runCli({"--first", "9356", svg.c_str()});
    ASSERT_EQ(r.status, 0) << r.err;
    std::size_t pages = 0, boards = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        ++pages;
        const std::string page = fileText(entry.path());
        EXPECT_EQ(page.substr(page.size() - 7), "</svg>\n") << entry.path();
        for (double size : fontSizes(page))
            EXPECT_GE(size, 2.7) << entry.path();
        for (std::size_t at = page.find(">#"); at != std::string::npos;
             at = page.find(">#", at + 1))
            ++boards;
    }
    const std::size_t perPage = (9356 + pages - 1) / pages;
    EXPECT_GT(pages, 1u);
    EXPECT_EQ(boards, 9356u);
    EXPECT_TRUE(fileExists(dir + "/all-2.svg"));
    EXPECT_TRUE(fileExists(dir + "/all-" + std::to_string(pages) + ".svg"));
    EXPECT_NE(fileText(dir + "/all-2.svg").find(">#" + std::to_string(perPage + 1) + "<"),
              std::string::npos);

    // The window's board drawn inside a wide frame is drawn as the board.
    const std::string framed = dir + "/framed.txt";
    {
        std::ofstream f(framed);
        const std::string wall(50, '#');
        f << wall << '\n' << wall << '\n';
        for (int row = 0; row < 6; ++row)
            f << std::string(20, '#') << ".........." << std::string(20, '#') << '\n';
        f << wall << '\n';
    }
    const std::string framedBoard = "--board=" + framed;
    const std::string a = dir + "/a.svg", b = dir + "/b.svg";
    runCli({framedBoard.c_str(), "--first", "4", ("--svg=" + a).c_str()});
    runCli({"--first", "4", ("--svg=" + b).c_str()});
    const auto afterTitle = [](std::string const& s) { return s.substr(s.find("</text>")); };
    EXPECT_EQ(afterTitle(fileText(a)), afterTitle(fileText(b)));
    std::filesystem::remove_all(dir);
}

// The texts of an SVG page: where each stands (its baseline) and how high.
struct PageText {
    double y, size;
    std::string text;
};
std::vector<PageText> pageTexts(std::string const& svg) {
    std::vector<PageText> texts;
    const std::regex text("<text x=\"[0-9.]+\" y=\"([0-9.]+)\" font-size=\"([0-9.]+)\">([^<]*)<");
    for (std::smatch const& m : allMatches(svg, text))
        texts.push_back({std::stod(m[1]), std::stod(m[2]), m[3]});
    return texts;
}

// However many lines the header of a page has (the title, the page's number,
// the layers of a solid, the hatched pieces), the boards begin below it.
TEST(Cli, PageHeadersStayAboveTheBoards) {
    const std::string dir = emptyDir("kavelo-headers");
    const std::string svg = "--svg=" + dir + "/p.svg";
    struct Case {
        std::vector<const char*> args;
        std::size_t lines, boards;
    } cases[] = {
        {{"--first", "100"}, 2, 100},
        {{"--first", "100", "--fix", "X@2,2"}, 3, 100},
        {{"--board=2x5x6", "--first", "6", "--fix", "X@2,1,0"}, 3, 6},
        {{"--board=2x5x6", "--first", "2112", "--fix", "X@2,1,0"}, 4, 76},
    };
    for (auto const& c : cases) {
        std::vector<const char*> args = c.args;
        args.push_back(svg.c_str());
        const CliRun r = runCli(args);
        ASSERT_EQ(r.status, 0) << r.err;
        std::size_t boards = 0;
        for (auto const& entry : std::filesystem::directory_iterator(dir)) {
            const auto texts = pageTexts(fileText(entry.path()));
            std::size_t header = 0;
            while (header < texts.size() && texts[header].text[0] != '#')
                ++header;
            // The legend's letters come after the boards.
            ASSERT_EQ(header, c.lines) << c.args[1] << ' ' << entry.path();
            const double below = texts[header - 1].y + 1.5; // room for descenders
            for (std::size_t i = header; i < texts.size() && texts[i].text[0] == '#'; ++i, ++boards)
                EXPECT_GE(texts[i].y - texts[i].size, below) << c.args[1] << ' ' << texts[i].text;
        }
        EXPECT_EQ(boards, c.boards) << c.args[1];
        emptyDir("kavelo-headers");
    }
    std::filesystem::remove_all(dir);
}

// A later run with fewer pages removes the further pages of an earlier run
// for the same name, and nothing else: no other file, no page of another
// name, nothing behind a symbolic link.
TEST(Cli, FewerPagesRemoveTheEarlierRunsFurtherPages) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / "kavelo-later-run";
    const fs::path elsewhere = fs::path(::testing::TempDir()) / "kavelo-elsewhere";
    fs::remove_all(dir);
    fs::remove_all(elsewhere);
    fs::create_directory(dir);
    fs::create_directory(elsewhere);
    const auto pages = [&](const char* first, fs::path const& at) {
        const std::string svg = "--svg=" + (at / "p.svg").string();
        ASSERT_EQ(runCli({"--first", first, svg.c_str()}).status, 0);
    };
    pages("300", dir);       // p.svg to p-5.svg
    pages("300", elsewhere); // the same pages in another folder
    for (const char* keep : {"p-x.svg", "p.svg.bak", "p-2.txt", "q-2.svg", "p-6.svg"})
        std::ofstream(dir / keep) << "a file of the user's own";
    pages("70", dir); // two pages
    EXPECT_TRUE(fs::exists(dir / "p.svg"));
    EXPECT_NE(fileText((dir / "p-2.svg").string()).find(">Page 2 of 2:"), std::string::npos);
    for (const char* gone : {"p-3.svg", "p-4.svg", "p-5.svg"})
        EXPECT_FALSE(fs::exists(dir / gone)) << gone;
    for (const char* keep : {"p-x.svg", "p.svg.bak", "p-2.txt", "q-2.svg", "p-6.svg"})
        EXPECT_EQ(fileText((dir / keep).string()), "a file of the user's own") << keep;

    // A page that is a link to a page elsewhere, or a file of the user's own
    // where a page would be, is left as it is, and so is what comes after it.
    fs::create_symlink(elsewhere / "p-3.svg", dir / "p-3.svg");
    pages("300", elsewhere);
    fs::copy_file(elsewhere / "p-4.svg", dir / "p-4.svg");
    pages("10", dir);
    EXPECT_FALSE(fs::exists(dir / "p-2.svg"));
    EXPECT_TRUE(fs::is_symlink(dir / "p-3.svg"));
    EXPECT_TRUE(fs::exists(dir / "p-4.svg"));
    EXPECT_TRUE(fs::exists(elsewhere / "p-3.svg"));
    std::ofstream(dir / "p-2.svg") << "a file of the user's own";
    fs::remove(dir / "p-3.svg");
    pages("10", dir);
    EXPECT_EQ(fileText((dir / "p-2.svg").string()), "a file of the user's own");
    fs::remove_all(dir);
    fs::remove_all(elsewhere);
}

// Fixed pieces are marked in the pictures and the JSON, which lists the fixes.
TEST(Cli, FixedPiecesMarked) {
    const std::string page = ::testing::TempDir() + "/kavelo-fixed.svg";
    const std::string svg = "--svg=" + page;
    const CliRun r = runCli(
        {"--fix", "X@2,1", "--fix", "L:5@9,0", "--first", "2", "--format=json", svg.c_str()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"fixed\": [{\"letter\": \"X\", \"orientation\": 1, \"anchor\": [2, 1]}, "
                         "{\"letter\": \"L\", \"orientation\": 5, \"anchor\": [9, 0]}],"),
              std::string::npos)
        << r.out;
    const std::regex piece(
        "\"letter\": \"(.)\", \"orientation\": [0-9]+, \"anchor\": \\[[0-9, ]+\\], "
        "\"cells\": [^}]*\"fixed\": (true|false)\\}");
    int pieces = 0;
    for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), piece);
         it != std::sregex_iterator(); ++it, ++pieces)
        EXPECT_EQ((*it)[2] == "true", (*it)[1] == "X" || (*it)[1] == "L") << (*it)[0];
    EXPECT_EQ(pieces, 24);
    const std::string picture = fileText(page);
    // Two boards, each with its hatched pieces.
    int hatched = 0;
    for (std::size_t at = picture.find("fill=\"url(#fixed)\""); at != std::string::npos;
         at = picture.find("fill=\"url(#fixed)\"", at + 1))
        ++hatched;
    EXPECT_EQ(hatched, 2);
    EXPECT_NE(picture.find("Hatched: the pieces fixed"), std::string::npos);
}

// A search stopped by Ctrl+C still writes its page whole, saying so.
TEST(Cli, PageOfAStoppedSearchSaysSo) {
    const std::string page = ::testing::TempDir() + "/kavelo-stopped.svg";
    std::ofstream(page) << "the picture that was there";
    const std::string svg = "--svg=" + page;
    cli::interrupted = true;
    const CliRun r = runCli({"--first", "3", svg.c_str(), "--format=json"});
    cli::interrupted = false;
    EXPECT_EQ(r.status, cli::exitInterrupted);
    const std::string picture = fileText(page);
    EXPECT_EQ(picture.find("No tiling of"), std::string::npos) << picture;
    EXPECT_NE(
        picture.find("The search was stopped before it found a tiling of the 6 \u00d7 10 board"),
        std::string::npos)
        << picture;
    EXPECT_EQ(picture.substr(picture.size() - 7), "</svg>\n");
    EXPECT_NE(r.out.find("\"complete\": false,\n  \"stopped\": true\n}\n"), std::string::npos)
        << r.out;
}

} // namespace
} // namespace kavelo
