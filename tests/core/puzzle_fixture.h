// SPDX-License-Identifier: GPL-3.0-or-later
// A clean puzzle for every test: empty board, default settings, every piece
// free in its first orientation, and no window hooks.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "model/board.h"
#include "model/hooks.h"
#include "model/search.h"
#include "model/settings.h"
#include "model/solve.h"

namespace kavelo::testing {

inline void resetPuzzleWorld() {
    hooks = Hooks{};
    initSolver();
    setDefaultSettings();
    soundOn = false;
    busy = false;
    for (std::int16_t p = 1; p <= pieceCount; ++p)
        pieces[p] = TPieceRec{.orient = PieceOrient{1}, .numOrient = orientCount[p]};
}

// The board as six rows of ten letters, row 0 first.
inline std::string boardRows() {
    std::string s;
    for (int row = 0; row <= 5; ++row) {
        if (row) s += ',';
        for (int col = 1; col <= 10; ++col)
            s += pieceLetter[board[cellOf(col, row)]];
    }
    return s;
}

inline void fixPiece(std::int16_t p, PieceOrient orient, std::int16_t cell) {
    pieces[p].orient = orient;
    pieces[p].cell = cell;
    pieces[p].placed = true;
}

class Puzzle : public ::testing::Test {
  protected:
    void SetUp() override { resetPuzzleWorld(); }
    void TearDown() override { hooks = Hooks{}; }
};

} // namespace kavelo::testing
