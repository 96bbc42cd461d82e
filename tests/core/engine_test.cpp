// SPDX-License-Identifier: GPL-3.0-or-later
// The fast engine against the plain steps, side by side: on random fixed
// arrangements, with break requests, Animation switched on and off and a
// message pump set at random moments, both must call the same hooks in the
// same order, with the same state at every call and after every return.
#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "puzzle_fixture.h"

namespace kavelo {
namespace {

// Everything the search's state holds, hashed.
std::uint64_t stateHash() {
    std::uint64_t h = 14695981039346656037ull;
    const auto mix = [&h](long v) {
        h ^= static_cast<std::uint64_t>(v);
        h *= 1099511628211ull;
    };
    for (std::int16_t c : board)
        mix(c);
    for (int s = 1; s <= pieceCount + 1; ++s)
        mix(cellStack[s]), mix(orientStack[s]);
    for (int p = 1; p <= pieceCount; ++p)
        mix(pieceUsed[p]);
    for (long v : {depth, targetCell, curOrient, curPiece, fixedCount, answerCount})
        mix(v);
    mix(solveState);
    return h;
}

// What to do to a run, by the number of pump calls or solutions seen so far.
struct Plan {
    std::set<long> breakAtPump, animationAtPump, breakAtSolution, animationAtSolution;
    long pumpFromSolution = -1; // set the message pump at this solution; -1: from the start
    bool pause = false;
};

struct Trace {
    std::vector<std::string> events; // the hook or return, and the state then
    long pumps = 0, solutions = 0;
};
Trace trace;
const Plan* plan;

void record(char what, const std::string& more = "") {
    trace.events.push_back(what + more + ":" + std::to_string(stateHash()));
}

void pump() {
    record('P');
    ++trace.pumps;
    if (plan->breakAtPump.contains(trace.pumps)) breakReq = true;
    if (plan->animationAtPump.contains(trace.pumps)) animeOn = !animeOn;
}

Trace run(SolveState (*search)(), const Plan& p) {
    plan = &p;
    trace = Trace{};
    hooks = Hooks{};
    initSolver(); // every run starts from the same state, the fixed pieces aside
    curPiece = 0;
    hooks.animPut = [] { record('A'); };
    hooks.animTake = [] { record('T'); };
    hooks.setAnswerText = [](const char* text) { record('L', text); };
    hooks.showSolution = [] {
        record('S');
        ++trace.solutions;
        if (plan->breakAtSolution.contains(trace.solutions)) breakReq = true;
        if (plan->animationAtSolution.contains(trace.solutions)) animeOn = !animeOn;
        if (trace.solutions == plan->pumpFromSolution) hooks.processMessages = pump;
    };
    if (p.pumpFromSolution < 0) hooks.processMessages = pump;
    animeOn = false;
    pauseOn = p.pause;
    resetPuzzle();
    for (int calls = 0; calls < 100000; ++calls) {
        const SolveState r = search();
        record('R', std::to_string(r));
        if (r == stComplete) break;
    }
    hooks = Hooks{};
    return trace;
}

// Every tiling of the empty board, as the stacks hold it.
struct Tiling {
    std::int16_t cell[pieceCount + 1], orient[pieceCount + 1];
};
std::vector<Tiling> allTilings() {
    static std::vector<Tiling> tilings;
    if (tilings.empty()) {
        testing::resetPuzzleWorld();
        pauseOn = true;
        resetPuzzle();
        while (searchNext() == stFound) {
            Tiling& t = tilings.emplace_back();
            std::copy(cellStack, cellStack + pieceCount + 1, t.cell);
            std::copy(orientStack, orientStack + pieceCount + 1, t.orient);
        }
    }
    return tilings;
}

// Fixes `count` pieces of a random tiling where it has them, so that the rest
// can be tiled at least once; or, with a tiling of no use, anywhere they fit.
std::string fixAtRandom(std::mt19937& rng, int count, bool fromTiling) {
    const std::vector<Tiling> tilings = allTilings();
    const Tiling& t = tilings[rng() % tilings.size()];
    std::string fixed;
    clearBoard();
    for (int tries = 0; count > 0 && tries < 10000; ++tries) {
        std::int16_t p, o, cell;
        if (fromTiling) {
            const int slot = static_cast<int>(rng() % pieceCount) + 1;
            p = pieceOfOrient[t.orient[slot]];
            o = static_cast<std::int16_t>(t.orient[slot] - orientBase[p]);
            cell = t.cell[slot];
        } else {
            p = static_cast<std::int16_t>(rng() % pieceCount + 1);
            o = static_cast<std::int16_t>(
                rng() % static_cast<std::mt19937::result_type>(orientCount[p]) + 1);
            cell = cellOf(static_cast<int>(rng() % 10 + 1), static_cast<int>(rng() % 6));
        }
        if (pieces[p].placed) continue;
        targetCell = cell;
        curOrient = static_cast<std::int16_t>(orientBase[p] + o);
        curPiece = p;
        if (board[cell] != emptyCell || !fitsAt()) continue;
        putPiece();
        testing::fixPiece(p, PieceOrient(o), cell);
        fixed += std::string(1, pieceLetter[p]) + ":" + std::to_string(o) + "@" +
                 std::to_string(cell) + " ";
        --count;
    }
    return fixed;
}

// Random numbers below n, up to k of them.
std::set<long> some(std::mt19937& rng, int k, long n) {
    std::set<long> s;
    while (n > 0 && k-- > 0)
        s.insert(static_cast<long>(rng() % static_cast<unsigned long>(n)) + 1);
    return s;
}

void expectSameTrace(const Trace& plain, const Trace& fast, const std::string& what) {
    ASSERT_EQ(plain.events.size(), fast.events.size()) << what;
    for (std::size_t i = 0; i < plain.events.size(); ++i)
        ASSERT_EQ(plain.events[i], fast.events[i]) << what << ", event " << i;
}

TEST(Engines, SameHooksSameStateOnRandomArrangements) {
    std::mt19937 rng(20261216);
    int withSolutions = 0, broken = 0, animated = 0;
    for (int round = 0; round < 40; ++round) {
        allTilings();
        testing::resetPuzzleWorld();
        const std::string fixed = fixAtRandom(rng, 2 + static_cast<int>(rng() % 4), round % 5 != 4);

        // First an undisturbed plain run, to size the plans by.
        Plan quiet;
        quiet.pumpFromSolution = 0; // no pump at all
        const Trace plainQuiet = run(plainSearchNext, quiet);
        const Trace fastQuiet = run(searchNext, quiet);
        expectSameTrace(plainQuiet, fastQuiet, "no pump, " + fixed);
        Plan pumped;
        const Trace sizes = run(plainSearchNext, pumped);
        withSolutions += sizes.solutions > 0;

        Plan p;
        p.pause = rng() % 2;
        switch (round % 3) {
        case 0: // breaks and Animation switched, with a pump throughout
            p.breakAtPump = some(rng, 3, sizes.pumps);
            p.animationAtPump = some(rng, 4, sizes.pumps);
            break;
        case 1: // breaks and Animation switched at solutions, without a pump
            p.pumpFromSolution = 0;
            p.breakAtSolution = some(rng, 3, sizes.solutions);
            p.animationAtSolution = some(rng, 4, sizes.solutions);
            break;
        case 2: // a pump set at a solution, then breaks by it
            p.pumpFromSolution =
                sizes.solutions > 0
                    ? static_cast<long>(rng() % static_cast<unsigned long>(sizes.solutions)) + 1
                    : 0;
            p.breakAtPump = some(rng, 2, sizes.pumps / 2);
            p.breakAtSolution = some(rng, 2, sizes.solutions);
            break;
        }
        const Trace plain = run(plainSearchNext, p);
        const Trace fast = run(searchNext, p);
        expectSameTrace(plain, fast, "round " + std::to_string(round) + ", " + fixed);
        for (const std::string& e : plain.events) {
            broken += e.starts_with("R3");
            animated += e.starts_with("A");
        }
    }
    // The rounds did reach what they are meant to try.
    EXPECT_GT(withSolutions, 5);
    EXPECT_GT(broken, 10);
    EXPECT_GT(animated, 100);
}

// The whole board, quietly and with a pump: every solution in the same order
// and the same count at the end, with Pause on, where every call returns.
TEST(Engines, WholeBoardWithPauseOnGivesTheSameSolutionsInOrder) {
    const auto solutions = [](SolveState (*search)()) {
        testing::resetPuzzleWorld();
        pauseOn = true;
        resetPuzzle();
        std::vector<std::uint64_t> states;
        while (search() == stFound)
            states.push_back(stateHash());
        return states;
    };
    const std::vector<std::uint64_t> fast = solutions(searchNext);
    EXPECT_EQ(fast.size(), 9356u);
    EXPECT_TRUE(fast == solutions(plainSearchNext));
}

} // namespace
} // namespace kavelo
