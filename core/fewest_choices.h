// SPDX-License-Identifier: GPL-3.0-or-later
// The choice with the fewest ways. In a state of a search every empty cell
// is covered by exactly one placement of each tiling below it, and a piece of
// which one copy is left is laid by exactly one: so the placements that fit
// there, taken by the cell they cover or by the piece they lay, each split
// the tilings below the state into one part per placement. A count is free to
// take any such choice first; the one with the fewest placements leaves the
// fewest and most constrained parts (in a solid the straight piece or a cube
// standing out has a few places where the first empty cell has dozens), and a
// cell or piece with none leaves no tiling at all.
#pragma once

#include <span>
#include <vector>

namespace kavelo {

class FewestChoices {
  public:
    // empty: a flag per cell; oneLeft: a flag per piece, set for the pieces
    // of which exactly one copy is left to lay.
    FewestChoices(std::vector<bool> empty, std::vector<bool> oneLeft);
    // A placement that fits in the state: its piece and the cells it covers.
    void add(int piece, std::span<const int> cells);
    // Whether no cell is empty: the state is a tiling.
    bool complete() const;
    // The cell or piece with the fewest placements (the first cell of those,
    // a piece only when it has fewer than every cell) and its placements,
    // numbered from 0 in the order added: none when some empty cell or piece
    // of one copy has none left. On a state that is not complete.
    struct Choice {
        int cell = -1, piece = -1;
        std::vector<int> placements;
    };
    Choice fewest() const;

  private:
    std::vector<bool> empty_, oneLeft_;
    std::vector<int> perCell_, perPiece_;
    std::vector<int> pieceOf_;              // [placement]
    std::vector<int> cells_;                // every placement's cells, one after another
    std::vector<std::size_t> firstCell_{0}; // [placement] where its cells start in cells_
};

} // namespace kavelo
