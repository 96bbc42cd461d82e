// SPDX-License-Identifier: GPL-3.0-or-later
// One full search from the empty board with no window attached: every tiling
// counted, nothing drawn. Then every classic board and mode of the tiling
// engine beside the plain steps on the same board ("B/plain"; on 6x10 the
// window's own plain steps), each mode's ratio to them last. The fast engine (what searchNext runs
// with Animation off: quietly, with a message pump as in the window, one call per solution with
// Pause on, and through kavelo-cli --count) against the plain steps one orientation at a time (what
// it runs with Animation on), all built alike in this one binary; the ratios of their medians come
// last. Run with repetitions for medians, interleaved because the machine is shared:
//   build/release/bench/search_bench --benchmark_repetitions=7
//       --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "cli/cli.h"
#include "core/tiling.h"
#include "model/board.h"
#include "model/hooks.h"
#include "model/search.h"
#include "model/settings.h"
#include "tests/yardsticks/plain_tiling.h"

namespace {

using namespace kavelo;

void startFromEmptyBoard() {
    initSolver();
    setDefaultSettings();
    pauseOn = false;
    for (std::int16_t p = 1; p <= pieceCount; ++p)
        pieces[p] = TPieceRec{.orient = PieceOrient{1}, .numOrient = orientCount[p]};
    resetPuzzle();
}

void fullSearch(benchmark::State& state, SolveState (*search)(), bool pumped) {
    hooks = Hooks{};
    if (pumped) hooks.processMessages = [] { benchmark::ClobberMemory(); };
    for (auto _ : state) {
        startFromEmptyBoard();
        if (search() != stComplete || answerCount != 9356) state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(answerCount);
    }
    hooks = Hooks{};
    state.counters["solutions"] = answerCount;
}

// The first solution, then the next, and so on: one call per solution.
void pausedSearch(benchmark::State& state) {
    hooks = Hooks{};
    for (auto _ : state) {
        startFromEmptyBoard();
        pauseOn = true;
        while (searchNext() == stFound)
            benchmark::DoNotOptimize(answerCount);
        if (answerCount != 9356) state.SkipWithError("wrong count");
    }
}

BENCHMARK_CAPTURE(fullSearch, fast, searchNext, false)
    ->Name("fast")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
// As in the window, where the message pump is called after every placement.
BENCHMARK_CAPTURE(fullSearch, fast_pumped, searchNext, true)
    ->Name("fast_pumped")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
// kavelo-cli --count, into a file or pipe, and on a terminal with its live progress line.
void cliCount(benchmark::State& state, bool live) {
    const char* args[] = {"kavelo-cli", "--count"};
    for (auto _ : state) {
        std::ostringstream out, err;
        kavelo::cli::run(2, args, out, err, live);
        if (out.str() != "9356 : complete!\n") state.SkipWithError("wrong count");
    }
}

BENCHMARK_CAPTURE(cliCount, cli_count, false)
    ->Name("cli_count")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK_CAPTURE(cliCount, cli_count_live, true)
    ->Name("cli_count_live")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK(pausedSearch)->Name("fast_paused")->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(fullSearch, plain, plainSearchNext, false)
    ->Name("plain")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(4);

// The tiling engine on a named board: count (an empty emit) or list (every
// tiling emitted), with distinct and a limit as asked.
void boardSearch(benchmark::State& state, std::string board, bool list, bool distinct,
                 std::uint64_t limit, TilingEngine engine) {
    TilingQuery q;
    q.board = *namedBoard(board);
    q.distinct = distinct;
    q.limit = limit;
    q.engine = engine;
    std::uint64_t n = 0;
    for (auto _ : state) {
        n = list ? solveBoard(q,
                              [](const Tiling& t) {
                                  benchmark::DoNotOptimize(t);
                                  return true;
                              })
                       .count
                 : solveBoard(q, {}).count;
        benchmark::DoNotOptimize(n);
    }
    state.counters["tilings"] = static_cast<double>(n);
}

// The plain steps on a board other than the window's.
void boardPlain(benchmark::State& state, std::string board) {
    TilingQuery q;
    q.board = *namedBoard(board);
    std::uint64_t n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(n = plainTilings(q, {}));
    state.counters["tilings"] = static_cast<double>(n);
}

void registerBoards() {
    for (std::string_view name : boardNames) {
        const std::string b(name);
        if (b == "6x10")
            benchmark::RegisterBenchmark("6x10/plain", fullSearch, plainSearchNext, false)
                ->Unit(benchmark::kMillisecond)
                ->MinTime(4);
        else
            benchmark::RegisterBenchmark((b + "/plain").c_str(), boardPlain, b)
                ->Unit(benchmark::kMillisecond)
                ->MinTime(4);
        const struct {
            const char* mode;
            bool list, distinct;
            std::uint64_t limit;
            TilingEngine engine;
        } modes[] = {
            {"count", false, false, 0, TilingEngine::automatic},
            {"count_distinct", false, true, 0, TilingEngine::automatic},
            {"list", true, false, 0, TilingEngine::automatic},
            {"list_distinct", true, true, 0, TilingEngine::automatic},
            {"first100", true, false, 100, TilingEngine::automatic},
            {"in_order", false, false, 0, TilingEngine::searchOrder},
        };
        for (const auto& m : modes)
            benchmark::RegisterBenchmark((b + "/" + m.mode).c_str(), boardSearch, b, m.list,
                                         m.distinct, m.limit, m.engine)
                ->Unit(benchmark::kMillisecond)
                ->MinTime(1);
    }
}

// Keeps the median (or, without repetitions, the first) wall and CPU time of each benchmark.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, std::pair<double, double>> times;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration ? !times.contains(r.run_name.function_name)
                                                : r.aggregate_name == "median")
                times[r.run_name.function_name] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()};
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    registerBoards();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Each against the plain steps on its own board: "B/mode" against
    // "B/plain", the window's engine against "plain".
    for (const auto& [name, t] : reporter.times) {
        const auto slash = name.find('/');
        const std::string base =
            slash == std::string::npos ? "plain" : name.substr(0, slash) + "/plain";
        const auto plain = reporter.times.find(base);
        if (name != base && plain != reporter.times.end())
            std::printf("%-22s %.4f x %s (wall), %.4f x (CPU)\n", name.c_str(),
                        t.first / plain->second.first, base.c_str(),
                        t.second / plain->second.second);
    }
    benchmark::Shutdown();
    return 0;
}
