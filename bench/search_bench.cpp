// One full search from the empty board with no window attached: every tiling
// counted, nothing drawn.
#include <benchmark/benchmark.h>

#include "core/catalog.h"
#include "core/hooks.h"
#include "core/search.h"
#include "core/settings.h"
#include "core/solve.h"

namespace {

void fullSearch(benchmark::State& state) {
    using namespace kavelo;
    hooks = Hooks{};
    for (auto _ : state) {
        initSolver();
        setDefaultSettings();
        pauseOn = false;
        for (std::int16_t p = 1; p <= pieceCount; ++p)
            pieces[p] = TPieceRec{.orient = 1};
        solveCommand();
        if (answerCount != 9356) state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(answerCount);
    }
    state.counters["solutions"] = answerCount;
}
BENCHMARK(fullSearch)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
