#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace kavelo {
namespace {

struct CliRun {
    int status;
    std::string out, err;
};

CliRun runCli(std::vector<const char*> args) {
    args.insert(args.begin(), "kavelo-cli");
    std::ostringstream out, err;
    const int status = cli::run(static_cast<int>(args.size()), args.data(), out, err, false);
    return {status, out.str(), err.str()};
}

std::size_t lineCount(std::string const& s) {
    return static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n'));
}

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

TEST(Cli, EveryPieceFixedCompletesWithNoSolution) {
    const CliRun r =
        runCli({"--fix",   "W:1@1,0", "--fix",   "N:2@1,1", "--fix",   "V:2@1,3", "--fix",
                "T:3@3,0", "--fix",   "Z:1@3,3", "--fix",   "Y:6@4,4", "--fix",   "I:2@4,5",
                "--fix",   "X@5,1",   "--fix",   "F:4@7,0", "--fix",   "U:4@7,2", "--fix",
                "P:4@8,4", "--fix",   "L:5@9,0", "--first", "5"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "0 : complete!\n");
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
    };
    for (auto const& c : cases) {
        const CliRun r = runCli(c.args);
        std::string shown;
        for (auto a : c.args)
            shown += std::string(a) + ' ';
        EXPECT_EQ(r.status, cli::exitUsage) << shown;
        EXPECT_EQ(r.out, "") << shown;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << shown << "-> " << r.err;
        EXPECT_EQ(lineCount(r.err), 1u) << shown << "-> " << r.err;
    }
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

TEST(Cli, HelpPrintsUsage) {
    const CliRun r = runCli({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--first N"), std::string::npos);
    EXPECT_NE(r.out.find("--fix L[:O]@C,R"), std::string::npos);
}

} // namespace
} // namespace kavelo
