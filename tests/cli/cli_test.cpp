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
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << shown << "-> " << r.err;
    }
}

TEST(Cli, HelpPrintsUsage) {
    const CliRun r = runCli({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--first N"), std::string::npos);
    EXPECT_NE(r.out.find("--fix L[:O]@C,R"), std::string::npos);
}

} // namespace
} // namespace kavelo
