// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "puzzle_fixture.h"

namespace kavelo {
namespace {

using testing::boardRows;
using testing::fixPiece;
using testing::Puzzle;

using Stack = std::array<std::int16_t, 12>;

Stack orients() {
    Stack s;
    std::copy(orientStack + 1, orientStack + 13, s.begin());
    return s;
}
Stack cells() {
    Stack s;
    std::copy(cellStack + 1, cellStack + 13, s.begin());
    return s;
}

// What the window would have been told, recorded by the hooks.
struct Window {
    std::string label;
    bool solveEnabled = true, resetEnabled = false, busyCursor = false;
    int animPuts = 0, animTakes = 0, pumps = 0, solutionsShown = 0, boardRedraws = 0;
    std::vector<std::string> sounds;
    std::vector<Stack> solutions; // each solution shown, as its orientation stack
    long breakEvery = 0;          // ask for a break every so many placements
    bool busyWhilePumping = true, solveDisabledWhilePumping = true;
};
Window window;

void attachWindow() {
    window = Window{};
    hooks.setAnswerText = [](const char* t) { window.label = t; };
    hooks.setSolveEnabled = [](bool e) { window.solveEnabled = e; };
    hooks.setResetEnabled = [](bool e) { window.resetEnabled = e; };
    hooks.setBusyCursor = [](bool b) { window.busyCursor = b; };
    hooks.animPut = [] { ++window.animPuts; };
    hooks.animTake = [] { ++window.animTakes; };
    hooks.redrawBoard = [] { ++window.boardRedraws; };
    hooks.playSound = [](const char* name) { window.sounds.push_back(name); };
    hooks.showSolution = [] {
        ++window.solutionsShown;
        if (depth == 13) window.solutions.push_back(orients());
    };
    hooks.processMessages = [] {
        ++window.pumps;
        window.busyWhilePumping &= busy && window.busyCursor;
        window.solveDisabledWhilePumping &= !window.solveEnabled;
        if (window.breakEvery && window.pumps % window.breakEvery == 0) breakCommand();
    };
}

const Stack firstOrients{2, 15, 43, 8, 10, 39, 55, 1, 25, 33, 59, 50};
const Stack firstCells{8, 9, 11, 24, 27, 36, 37, 41, 56, 58, 68, 72};
const char* const firstBoard = "WWTTTXFFLL,NWWTXXXFFL,NNWTZXUFUL,VNZZZYUUUL,VNZYYYYPPP,VVVIIIIIPP";

TEST_F(Puzzle, FirstAndSecondSolutions) {
    attachWindow();
    EXPECT_EQ(solveCommand(), stFound);
    EXPECT_EQ(answerCount, 1);
    EXPECT_EQ(orients(), firstOrients);
    EXPECT_EQ(cells(), firstCells);
    EXPECT_EQ(boardRows(), firstBoard);
    EXPECT_EQ(window.label, "1");
    EXPECT_EQ(window.solutionsShown, 1);
    EXPECT_TRUE(window.solveEnabled);
    EXPECT_FALSE(window.busyCursor);
    EXPECT_FALSE(busy);

    EXPECT_EQ(solveCommand(), stFound);
    EXPECT_EQ(answerCount, 2);
    EXPECT_EQ(orients(), (Stack{2, 15, 43, 8, 10, 39, 55, 1, 25, 52, 59, 31}));
    EXPECT_EQ(window.label, "2");
    // Only U and L at the upper right differ from the first solution.
    const std::string second = boardRows();
    for (std::size_t i = 0; i < second.size(); ++i)
        if (second[i] != firstBoard[i]) {
            EXPECT_TRUE(second[i] == 'U' || second[i] == 'L') << i;
            EXPECT_TRUE(firstBoard[i] == 'U' || firstBoard[i] == 'L') << i;
        }
}

TEST_F(Puzzle, PauseOffCountsEveryTiling) {
    attachWindow();
    pauseOn = false;
    EXPECT_EQ(solveCommand(), stComplete);
    EXPECT_EQ(answerCount, 9356);
    EXPECT_EQ(window.label, "9356 : complete!");
    EXPECT_EQ(window.solutionsShown, 9356);
    EXPECT_FALSE(window.solveEnabled);
    EXPECT_TRUE(window.resetEnabled);
    EXPECT_TRUE(window.busyWhilePumping);
    EXPECT_TRUE(window.solveDisabledWhilePumping);
    EXPECT_EQ(window.animPuts, 0);
    EXPECT_EQ(boardRows(), std::string(6 * 10 + 5, '.')
                               .replace(10, 1, ",")
                               .replace(21, 1, ",")
                               .replace(32, 1, ",")
                               .replace(43, 1, ",")
                               .replace(54, 1, ","));

    // Complete stays complete until a reset.
    pauseOn = true;
    EXPECT_EQ(searchNext(), stComplete);
    EXPECT_EQ(answerCount, 9356);

    resetCommand();
    EXPECT_EQ(window.label, "0");
    EXPECT_TRUE(window.solveEnabled);
    EXPECT_FALSE(window.resetEnabled);
    EXPECT_EQ(solveCommand(), stFound);
    EXPECT_EQ(orients(), firstOrients);
}

TEST_F(Puzzle, AnimationDrawsEveryPlacementAndRemoval) {
    attachWindow();
    animeOn = true;
    pauseOn = false;
    // A corner of the board taken by a fixed X keeps the search short.
    fixPiece(1, PieceOrient{1}, cellOf(2, 1));
    solveCommand();
    EXPECT_GT(window.pumps, 0);
    EXPECT_EQ(window.animPuts, window.pumps);
    EXPECT_EQ(window.animTakes, window.pumps);
    EXPECT_EQ(window.boardRedraws, 1); // a fresh animated search starts on a clean board
}

// Breaking anywhere and going on gives exactly the solutions of an unbroken run.
TEST_F(Puzzle, BrokenSearchResumesWhereItStopped) {
    attachWindow();
    pauseOn = false;
    solveCommand();
    const std::vector<Stack> unbroken = window.solutions;
    ASSERT_EQ(unbroken.size(), 9356u);

    for (long every : {1L, 997L, 123457L}) {
        testing::resetPuzzleWorld();
        attachWindow();
        pauseOn = false;
        window.breakEvery = every;
        SolveState r;
        int commands = 0;
        while ((r = solveCommand()) == stBroken && ++commands < 100000) {
            ASSERT_TRUE(window.solveEnabled);
            if (every == 1) break; // breaking at every placement: a short check is enough
        }
        if (every == 1) {
            // One placement, then the break: the board holds exactly one piece.
            EXPECT_EQ(r, stBroken);
            EXPECT_EQ(depth, 2);
            EXPECT_EQ(window.boardRedraws, 1);
            EXPECT_EQ(window.solutionsShown, 1);
            EXPECT_TRUE(window.sounds.empty());
            window.breakEvery = 0;
            EXPECT_EQ(solveCommand(), stComplete);
        } else {
            EXPECT_EQ(r, stComplete);
            EXPECT_GT(commands, 0);
        }
        EXPECT_EQ(window.solutions, unbroken) << "breaking every " << every;
        EXPECT_EQ(window.label, "9356 : complete!");
    }
}

// Everything of the search's state that a window or the next call can read.
struct Globals {
    std::int16_t targetCell, curOrient, curPiece, depth, answerCount;
    SolveState solveState;
    std::array<std::int16_t, pieceCount + 2> cells, orients;
    std::array<std::uint8_t, pieceCount + 1> used;
    std::array<std::int16_t, boardCells> board;
    bool operator==(const Globals&) const = default;
};
Globals globalsNow() {
    Globals g{targetCell, curOrient, curPiece, depth, answerCount, solveState, {}, {}, {}, {}};
    std::copy(std::begin(cellStack), std::end(cellStack), g.cells.begin());
    std::copy(std::begin(orientStack), std::end(orientStack), g.orients.begin());
    std::copy(std::begin(pieceUsed), std::end(pieceUsed), g.used.begin());
    std::copy(std::begin(board), std::end(board), g.board.begin());
    return g;
}

// How a search is broken in the test below, by the plain steps
// (plainSearchNext) and by searchNext. With Animation on searchNext runs the
// plain steps too; with it off the fast engine, which keeps the board
// up to date at every step when a message pump is set and only at solutions
// and returns when none is.
struct BrokenRun {
    const char* name;
    bool animation, pump;
    // Ask for a break at every so many placements drawn, removals drawn, pump
    // calls and solutions shown; 0 for never.
    long everyPut, everyTake, everyPump, everySolution;
};
const BrokenRun brokenRuns[] = {
    // A break taken right after a removal sees a cell that ran out of orientations.
    {"Animation on", true, true, 7, 5, 0, 0},
    // A break after a solution comes after the removal that follows it.
    {"Animation off, with a pump", false, true, 0, 0, 7, 3},
    {"Animation off, without a pump", false, false, 0, 0, 0, 3},
};

// What the globals are at every outward call and every return of a search
// broken as `run` says, resumed until it is complete, and called once more.
std::vector<Globals> globalsAlongABrokenSearch(SolveState (*next)(), const BrokenRun& run) {
    testing::resetPuzzleWorld();
    fixPiece(1, PieceOrient{1}, cellOf(2, 1)); // X in a corner keeps the search short
    resetPuzzle();
    pauseOn = false;
    animeOn = run.animation;
    static std::vector<Globals>* seen;
    static const BrokenRun* r;
    static long puts, takes, pumps, solutions;
    std::vector<Globals> all;
    seen = &all;
    r = &run;
    puts = takes = pumps = solutions = 0;
    // Records the globals, and asks for a break at every `every`th call.
    static const auto at = [](long& calls, long every) {
        seen->push_back(globalsNow());
        if (every && ++calls % every == 0) breakReq = true;
    };
    if (run.animation) {
        hooks.animPut = [] { at(puts, r->everyPut); };
        hooks.animTake = [] { at(takes, r->everyTake); };
    }
    if (run.pump) hooks.processMessages = [] { at(pumps, r->everyPump); };
    hooks.showSolution = [] { at(solutions, r->everySolution); };
    SolveState result;
    int calls = 0;
    do {
        result = next();
        all.push_back(globalsNow());
    } while (result == stBroken && ++calls < 10000000);
    EXPECT_EQ(result, stComplete);
    EXPECT_GT(calls, 20); // the search was broken, again and again
    next();
    all.push_back(globalsNow());
    hooks = Hooks{};
    return all;
}

// The engine keeps its state in locals and passes over orientations that
// cannot fit; the globals it leaves must still be those of the plain steps
// (curPiece too, after a cell has run out of orientations), at every break
// and every outward call, and the search must go on from them exactly.
TEST_F(Puzzle, BrokenSearchLeavesTheGlobalsOfThePlainSteps) {
    for (const BrokenRun& run : brokenRuns) {
        SCOPED_TRACE(run.name);
        const std::vector<Globals> plain = globalsAlongABrokenSearch(plainSearchNext, run);
        const std::vector<Globals> engine = globalsAlongABrokenSearch(searchNext, run);
        ASSERT_GT(plain.size(), run.pump ? 1000u : 50u);
        ASSERT_EQ(engine.size(), plain.size());
        for (std::size_t i = 0; i < plain.size(); ++i) {
            const Globals &p = plain[i], &e = engine[i];
            ASSERT_EQ(e.curPiece, p.curPiece) << "call " << i;
            ASSERT_TRUE(e == p) << "call " << i << ": cell " << e.targetCell << "/" << p.targetCell
                                << ", orientation " << e.curOrient << "/" << p.curOrient
                                << ", depth " << e.depth << "/" << p.depth;
        }
        EXPECT_EQ(plain.back().curPiece, pieceOfOrient[orientTotal]);
    }
}

TEST_F(Puzzle, BrokenSearchPlaysRestartOnlyWithSound) {
    attachWindow();
    window.breakEvery = 5;
    soundOn = true;
    EXPECT_EQ(solveCommand(), stBroken);
    EXPECT_EQ(window.sounds, std::vector<std::string>{"restart.wav"});
    EXPECT_EQ(window.label, "0");
}

TEST_F(Puzzle, AllTwelveFixedIsNoSolution) {
    attachWindow();
    ASSERT_EQ(solveCommand(), stFound);
    const Stack o = orients(), c = cells();
    testing::resetPuzzleWorld();
    attachWindow();
    for (std::size_t slot = 0; slot < 12; ++slot) {
        const std::int16_t p = pieceOfOrient[o[slot]];
        fixPiece(p, pieceOrientOf(o[slot]), c[slot]);
    }
    EXPECT_EQ(solveCommand(), stComplete);
    EXPECT_EQ(answerCount, 0);
    EXPECT_EQ(fixedCount, 12);
    EXPECT_EQ(window.label, "0 : complete!");
    EXPECT_EQ(boardRows(), firstBoard);
}

TEST_F(Puzzle, FixedPiecesFillTheFirstSlotsInPieceOrder) {
    // U and T where the first solution has them; U is fixed first.
    fixPiece(7, PieceOrient{4}, cellOf(7, 2));
    fixPiece(3, PieceOrient{3}, cellOf(3, 0));
    resetPuzzle();
    EXPECT_EQ(pieceOfOrient[orientStack[1]], 3);
    EXPECT_EQ(cellStack[1], cellOf(3, 0));
    EXPECT_EQ(pieceOfOrient[orientStack[2]], 7);
    EXPECT_EQ(fixedCount, 2);
    EXPECT_EQ(depth, 3);
    EXPECT_EQ(targetCell, 8);
    EXPECT_EQ(cellStack[3], 8);
    EXPECT_EQ(pieceUsed[3] + pieceUsed[7], 2);

    // The search only ever fills around them.
    pauseOn = true;
    ASSERT_EQ(searchNext(), stFound);
    EXPECT_EQ(board[cellOf(7, 2)], 7);
    EXPECT_EQ(board[cellOf(3, 0)], 3);
}

TEST_F(Puzzle, UntileablePositionEndsWithNoSolution) {
    attachWindow();
    fixPiece(1, PieceOrient{1}, cellOf(1, 1)); // X cuts off the top-left corner cell
    EXPECT_EQ(solveCommand(), stComplete);
    EXPECT_EQ(window.label, "0 : complete!");
    EXPECT_EQ(depth, fixedCount);
    EXPECT_EQ(std::count(board, board + boardCells, 1), 5);
}

TEST_F(Puzzle, BreakWithNoSearchRunningHasNoEffect) {
    breakCommand();
    EXPECT_EQ(solveCommand(), stFound);
    quitCommand();
    EXPECT_TRUE(soundOn);
    EXPECT_TRUE(breakReq);
}

} // namespace
} // namespace kavelo
