// SPDX-License-Identifier: GPL-3.0-or-later
// One full search from the empty board with no window attached: every tiling
// counted, nothing drawn. The fast engine (what searchNext runs with
// Animation off: quietly, with a message pump as in the window, one call per
// solution with Pause on, and through kavelo-cli --count) against the plain
// steps one orientation at a time (what it runs with Animation on), all built
// alike in this one binary; the ratios of their medians come last. Run with repetitions for
// medians, interleaved because the machine is shared:
//   build/release/bench/search_bench --benchmark_repetitions=7
//       --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "cli/cli.h"
#include "core/catalog.h"
#include "core/hooks.h"
#include "core/search.h"
#include "core/settings.h"

namespace {

using namespace kavelo;

void startFromEmptyBoard() {
    initSolver();
    setDefaultSettings();
    pauseOn = false;
    for (std::int16_t p = 1; p <= pieceCount; ++p)
        pieces[p] = TPieceRec{.orient = 1, .numOrient = orientCount[p]};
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
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto plain = reporter.times.find("plain");
    if (plain != reporter.times.end())
        for (const auto& [name, t] : reporter.times)
            if (name != "plain")
                std::printf("%-12s %.3f x plain (wall), %.3f x plain (CPU)\n", name.c_str(),
                            t.first / plain->second.first, t.second / plain->second.second);
    benchmark::Shutdown();
    return 0;
}
