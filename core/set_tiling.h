// SPDX-License-Identifier: GPL-3.0-or-later
// Tilings of a board of any shape, flat or solid, by any set of pieces: each
// piece a set of cells with a name, a number of copies (or any number, none
// included) and whether it may be turned over. The default set's own engine
// (core/tiling) is the command line's for the twelve pieces once each; this
// one is for every other set.
//
// The search is the same discipline on the one geometry (core/geometry.h):
// it fills the first empty cell in scan order (layer by layer, column by
// column, each column from the top), trying there the pieces in the set's
// order and each piece's orientations in the generator's order
// (orientationsOf: the order of the 48 isometries, a one-sided piece taking
// only the turns). A piece is laid with its anchor, its first cell in scan
// order, on that cell. So a tiling is a sequence of (piece, orientation)
// choices, one per slot, and the order of tilings is the order of those
// sequences compared choice by choice: piece first, then orientation.
//
// Tilings are layouts: the copies of a piece are not told apart, the search
// counts how many of each piece are down, never which copy; so a layout is
// met once, never once per labelling of its copies.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "board_shape.h"
#include "geometry.h"
#include "tiling_types.h"

namespace kavelo {

// The copies of a piece when any number of them may be used, none included.
constexpr int anyNumberOfCopies = 0;

// A piece of a set.
struct SetPiece {
    char name = 0;
    Shape cells;    // steps from any one cell to each of its cells
    int copies = 1; // from 1, or anyNumberOfCopies
    bool oneSided = false;
};

// A piece laid on the board: its number in the set and its orientation
// among the piece's, both from 0, with its anchor (its first cell in scan
// order) on the board's cell number `anchor` (from 0, in scan order).
struct LaidPiece {
    int piece = 0;
    int orient = 0;
    int anchor = 0;
    friend bool operator==(const LaidPiece&, const LaidPiece&) = default;
};
// A tiling: the pieces laid, in the order the search laid them (the fixed
// pieces first, as given).
using Layout = std::vector<LaidPiece>;

// The board and the pieces, with every placement of every piece worked out:
// for each cell, the placements whose anchor lies on it, in the order the
// search tries them.
class SetTiling {
  public:
    SetTiling(BoardShape board, std::vector<SetPiece> pieces);

    const BoardShape& board() const { return board_; }
    const std::vector<SetPiece>& pieces() const { return pieces_; }
    bool inSpace() const { return board_.isSolid(); }
    // The board's cells in scan order: cell number i is cells()[i].
    const std::vector<CellAt>& cells() const { return cells_; }
    // The cell number of a cell, or -1 when it is not one of the board's.
    int cellNumber(const CellAt& c) const;
    // The orientations of piece p, each a shape anchored on its first cell,
    // in the generator's order.
    const std::vector<Shape>& orientations(int p) const {
        return orients_[static_cast<std::size_t>(p)];
    }
    // The cell numbers a laid piece covers, the anchor first, or nothing
    // when it does not lie on the board.
    std::vector<int> cellsOf(const LaidPiece& laid) const;
    // The number of cells the pieces with a fixed number of copies cover,
    // and whether some piece may be used any number of times.
    long long fixedArea() const;
    bool anyCopies() const;

    struct Placement {
        std::int32_t piece, orient;
        std::int32_t masks, maskCount; // its (word, mask) pairs in masks()
        std::int32_t nextPiece;        // the first placement of a later piece at its cell
        std::int32_t holes, holeCount; // its cells next to it in holes()
    };
    struct WordMask {
        std::uint32_t word;
        std::uint64_t mask;
    };
    // The placements anchored on cell i: [firstAt(i), firstAt(i + 1)).
    std::int32_t firstAt(int i) const { return first_[static_cast<std::size_t>(i)]; }
    const Placement& placement(std::int32_t k) const {
        return placements_[static_cast<std::size_t>(k)];
    }
    const WordMask* masks() const { return masks_.data(); }
    // One cell next to a placement, or two next to each other, as bits from
    // the placement's anchor, and the cells around them: when all of those
    // are covered and they are not, they are cut off.
    struct Hole {
        std::uint64_t cells, around;
    };
    const Hole* holes() const { return holes_.data(); }
    // What fits at cell i, when window is the 64 cells from it (a bit set
    // where covered): the placements [firstAt(i), firstAt(i + 1)) as bits of
    // fitWords(i) words, placement firstAt(i) + j the bit j; or nothing
    // (fitWords(i) 0) where the table is not made.
    static constexpr int maxFitWords = 4;
    int fitWords(int i) const {
        return fitAt_.empty() ? 0 : fitAt_[static_cast<std::size_t>(i)].words;
    }
    void fitting(int i, std::uint64_t window, std::uint64_t* out) const {
        const FitAt& f = fitAt_[static_cast<std::size_t>(i)];
        for (int w = 0; w < f.words; ++w)
            out[w] = ~std::uint64_t{0};
        const std::uint64_t* row = fitTable_.data() + f.row;
        for (int b = 0; b < f.bytes; ++b, window >>= 8, row += 256 * f.words)
            for (int w = 0; w < f.words; ++w)
                out[w] &= row[(window & 0xFF) * static_cast<std::size_t>(f.words) +
                              static_cast<std::size_t>(w)];
    }
    // When every placement's cells lie within 64 cells from its anchor in
    // scan order (windowed()), each one's cells as bits from its anchor's:
    // what it needs free in the 64 cells from the anchor on.
    bool windowed() const { return windowed_; }
    std::uint64_t fromAnchor(std::int32_t k) const {
        return fromAnchor_[static_cast<std::size_t>(k)];
    }
    std::size_t words() const { return (cells_.size() + 63) / 64; }
    // The cell numbers next to cell i (sharing a side or a face), -1 where
    // there is none: six for each cell.
    const int* sides(int i) const { return &sides_[static_cast<std::size_t>(i) * 6]; }
    // Whether cell i is of the first of the board's two colours, as on a
    // chessboard: its column, row and layer add up to an even number.
    bool evenCell(int i) const {
        const CellAt& c = cells_[static_cast<std::size_t>(i)];
        return (c.col + c.row + c.layer) % 2 == 0;
    }
    // How many more cells of one colour than of the other piece p covers,
    // wherever it lies.
    int imbalance(int p) const { return imbalance_[static_cast<std::size_t>(p)]; }
    // The copies left of every piece of a fixed number of copies as one
    // number: the sum of each one's copies left times its weight, or no
    // weights (memoisable() false) when those numbers do not fit in 64 bits.
    bool memoisable() const { return memoisable_; }
    std::uint64_t leftWeight(int p) const { return leftWeights_[static_cast<std::size_t>(p)]; }

  private:
    void addPlacement(const LaidPiece& laid);
    void makeFitTable();
    struct FitAt {
        std::size_t row = 0; // in fitTable_
        int bytes = 0, words = 0;
    };
    std::vector<FitAt> fitAt_;
    std::vector<std::uint64_t> fitTable_;
    BoardShape board_;
    std::vector<SetPiece> pieces_;
    std::vector<CellAt> cells_;
    std::vector<int> numberOf_; // by board.indexOf
    std::vector<std::vector<Shape>> orients_;
    std::vector<std::int32_t> first_;
    std::vector<Placement> placements_;
    std::vector<WordMask> masks_;
    std::vector<std::uint64_t> fromAnchor_;
    std::vector<std::uint64_t> leftWeights_;
    std::vector<Hole> holes_;
    std::size_t smallest_ = SIZE_MAX;
    std::vector<int> sides_;
    std::vector<int> imbalance_;
    bool windowed_ = true;
    bool memoisable_ = false;
};

// The numbers of tilings below states met before, kept by counting.
class CountMemo;

// The search as steps: each call of next() goes on where the last one
// stopped and returns at the next tiling, at the end, or when interrupted.
class SetWalk {
  public:
    // part: the walk stopped at a state of stopAt slots (see below).
    enum class Step { tiling, end, interrupted, part };
    // Fixed pieces are laid first, as given; ones that do not lie on the
    // board or overlap leave no tilings.
    SetWalk(const SetTiling& t, std::span<const LaidPiece> fixed = {},
            const std::atomic<bool>* interrupt = nullptr);
    Step next();
    // The tiling next() returned at.
    Layout layout() const;
    // Called every few thousand placements; returning false interrupts.
    std::function<bool()> onPoll;
    // When not 0, next() also returns (Step::part) at each state of this
    // many slots besides the fixed pieces, and goes on from there without
    // going deeper: layout() is then that state, the root of one part of the
    // search.
    std::size_t stopAt = 0;

    // Counts what next() would return, all at once, on a walk not started:
    // the tilings below a state depend only on its first empty cell, the 64
    // cells from there on and the copies left, so with a memo the number
    // below a state met before is taken from it. Returns false when
    // interrupted; counted() says how many were found until then.
    bool countAll(CountMemo* memo);
    std::uint64_t counted() const { return found_; }

  private:
    bool fits(const SetTiling::Placement& p) const;
    void lay(std::int32_t k);
    void lift(std::int32_t k);
    void tally(int piece, int by);
    int firstEmpty(int from) const;
    bool mayBeCovered() const;
    bool cutsOff(const SetTiling::Placement& p, std::uint64_t window) const;
    std::uint64_t windowAt(int cell) const;
    std::int32_t firstFitting(std::int32_t k, std::int32_t end, std::uint64_t window) const;
    bool pollStops();
    void countFrom(int cell, CountMemo* memo);
    void countWith(int cell, std::int32_t k, CountMemo* memo);
    struct Frame {
        int cell;
        std::int32_t next;
        std::int32_t placed; // -1 for none
    };
    const SetTiling& t_;
    const std::atomic<bool>* interrupt_;
    Layout fixed_;
    std::vector<std::uint64_t> covered_;
    std::vector<int> left_;     // copies left per piece; a large number for any
    long long fixedLeft_ = 0;   // cells the pieces of fixed copies still have to cover
    long long empty_ = 0;       // cells not covered
    std::uint64_t leftKey_ = 0; // the copies left as one number (SetTiling::leftWeight)
    std::uint64_t found_ = 0;   // tilings counted by countAll
    bool stopped_ = false;      // countAll interrupted
    std::vector<Frame> stack_;
    std::uint32_t polls_ = 0;
    bool started_ = false, done_ = false, blocked_ = false;
};

struct SetQuery {
    std::vector<LaidPiece> fixed;
    // Only the first tiling of each class under SetSymmetries
    // (core/set_symmetries.h), in the search's order: emitted, counted and
    // limited as if the others were not there.
    bool distinct = false;
    std::uint64_t limit = 0; // stop after emitting this many; 0 for all
    // Looked at every few thousand placements; once true the search stops.
    const std::atomic<bool>* interrupt = nullptr;
    // Called now and then with the number of tilings found so far.
    std::function<void(std::uint64_t found)> progress;
    // Threads to count with (an empty emit only); 0 or 1 for the calling
    // thread alone. Listing is on the calling thread, in order.
    int threads = 0;
};

// Counts the tilings, the quickest way (core/set_count.cpp): on query.threads
// threads, found in no particular order.
TilingResult countSet(const SetTiling& t, const SetQuery& query);

// Counts the default set's tilings of a query the quickest way: on a board
// that no box of 64 cells holds (where the default set's engine tries each
// orientation at a cell one at a time), with no piece fixed and no --distinct,
// by countSet; else by solveBoard.
TilingResult countDefaultSet(const TilingQuery& query);

// Emits the tilings in the search's order (core/set_solve.cpp); emit
// returning false stops the search. An empty emit only counts them (countSet).
TilingResult solveSet(const SetTiling& t, const SetQuery& query,
                      const std::function<bool(const Layout&)>& emit);

} // namespace kavelo
