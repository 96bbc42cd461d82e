// SPDX-License-Identifier: GPL-3.0-or-later
// The tiling engine's depth-first search from one state: the first empty
// cell in scan order, the placements that fit there in catalogue order, as
// the placement table gives them. Every engine of core/tiling walks here.
#pragma once

#include <atomic>
#include <bit>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <variant>

#include "tiling_layout.h"

namespace kavelo {

constexpr CellSet fullBoard = ~CellSet{0};
constexpr std::uint32_t pollEvery = 4096; // placements between two looks at the flags
// The walk measures the empty areas a placement leaves only while fewer than
// this many slots are made: there a dead area cuts off a large part of the
// search, deeper the measuring costs more than the little it cuts (on the
// window's board, measured at every depth it takes half as long again for 4 %
// fewer placements). An empty cell or two cut off are found at every depth.
// In a solid the same holds, sooner: the 3 x 4 x 5 box counted on one thread
// took 13.3 s measuring no area, 11.2 s in the first two slots, 13.5 s in
// four and 19.7 s at every depth.
template <class Orients>
constexpr int deadAreaDepthIn = std::is_same_v<Orients, SpaceOrients> ? 2 : 6;

// What every thread of one search shares: whether to stop, and how many
// tilings have been found.
struct Shared {
    const std::atomic<bool>* interrupt = nullptr;
    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> found{0};
};

// Looks at the flags every pollEvery placements.
class Poller {
  public:
    Poller(Shared& shared, const std::function<bool()>& onPoll)
        : shared_(shared), onPoll_(onPoll) {}
    bool tick() { return ++polls_ != pollEvery || poll(); }

  private:
    bool poll() {
        polls_ = 0;
        if (shared_.stop.load(std::memory_order_relaxed)) return false;
        if (shared_.interrupt && shared_.interrupt->load(std::memory_order_relaxed)) {
            shared_.stop.store(true, std::memory_order_relaxed);
            return false;
        }
        return !onPoll_ || onPoll_();
    }
    Shared& shared_;
    const std::function<bool()>& onPoll_;
    std::uint32_t polls_ = 0;
};

// The walk. Sink is called as sink(slots, covered, free, made) with each
// tiling's placements in slot order (covered then the full board, free no
// piece), or, when the walk is told to stop at a depth, with each state of
// that many slots (free the pieces not in use); it returns false to stop.
// What fits at a cell comes from the table in one go (Bytes + 1 look-ups
// when its orientations shift, Bytes == 0 one placement at a time), and for
// each placement what fits at the cell after it, so that a placement after
// which nothing fits is never made; on a boxed layout (Prune) neither is one
// that cuts off an empty cell or two, nor, in the first slots, one that
// leaves an empty area whose size is not a multiple of five.
template <class Orients, int Bytes, bool Prune, bool Split, class Sink> class Walk {
    using Set = typename Orients::Set;
    using Table = PlacementTableOf<Orients>;
    static constexpr bool solid = std::is_same_v<Orients, SpaceOrients>;

  public:
    Walk(const Layout& l, const Table& t, Poller& poller, Sink& sink, Slots& slots, int stopAt)
        : l_(l), t_(t), poller_(poller), sink_(sink), slots_(slots), stopAt_(stopAt) {}

    // Returns false when stopped.
    bool run(CellSet covered, std::uint32_t freePieces, int made) {
        if (covered == fullBoard || (Split && made == stopAt_))
            return sink_(slots_, covered, freePieces, made);
        const int b = std::countr_zero(~covered);
        const Set free = orientsOf<Orients>(freePieces);
        return step(covered, free, made, b, fitting(b, covered) & free);
    }

  private:
    Set fitting(int b, CellSet covered) const {
        if constexpr (Bytes == 0)
            return t_.fittingByCells(b, covered);
        else
            return t_.template fitting<Bytes>(b, covered);
    }
    CellSet cellsOf(int b, int o) const {
        if constexpr (Bytes == 0)
            return t_.at[static_cast<std::size_t>(b)][static_cast<std::size_t>(o)];
        else
            return t_.shape[static_cast<std::size_t>(o)] << b;
    }
    // Each cell's empty neighbours one way: the cells of e (the empty cells)
    // shifted so that bit c says whether c's neighbour that way is empty.
    struct Sides {
        CellSet down, up, right, left, back = 0, front = 0;
    };
    Sides sidesOf(CellSet e) const {
        const int h = l_.columnHeight;
        Sides s{e >> 1 & ~l_.bottomRow, e << 1 & ~l_.topRow, e >> h, e << h};
        if constexpr (solid) {
            const int n = l_.layerSize;
            s.right &= ~l_.lastColumn;
            s.left &= ~l_.firstColumn;
            s.back = e >> n;
            s.front = e << n;
        }
        return s;
    }
    // Whether an empty cell, or two next to each other, are cut off from the
    // other empty cells: no piece can cover them.
    bool isolatedCell(CellSet covered) const {
        const CellSet e = ~covered;
        const Sides s = sidesOf(e);
        const CellSet any = s.down | s.up | s.right | s.left | s.back | s.front;
        if ((e & ~any) != 0) return true;
        if constexpr (solid) {
            // Cells with at least two empty neighbours: the others have one.
            CellSet seen = 0, two = 0;
            for (const CellSet d : {s.down, s.up, s.right, s.left, s.back, s.front}) {
                two |= seen & d;
                seen |= d;
            }
            const CellSet one = e & ~two;
            return (one & (one >> 1) & s.down) != 0 ||
                   (one & (one >> l_.columnHeight) & s.right) != 0 ||
                   (one & (one >> l_.layerSize) & s.back) != 0;
        } else {
            const CellSet two =
                (s.down & s.up) | (s.right & s.left) | ((s.down | s.up) & (s.right | s.left));
            const CellSet one = e & ~two;
            return (one & (one >> 1) & ~l_.bottomRow & s.down) != 0 ||
                   (one & (one >> l_.columnHeight) & s.right) != 0;
        }
    }
    // Off a box: whether the piece on `piece` left an empty cell next to it
    // with no empty neighbour.
    bool cutsOffCell(CellSet covered, CellSet piece) const {
        CellSet next = 0;
        for (; piece != 0; piece &= piece - 1)
            next |= l_.neighbours[static_cast<std::size_t>(std::countr_zero(piece))];
        for (next &= ~covered; next != 0; next &= next - 1)
            if ((l_.neighbours[static_cast<std::size_t>(std::countr_zero(next))] & ~covered) == 0)
                return true;
        return false;
    }
    // The empty cells next to any of cells.
    CellSet around(CellSet cells, CellSet empty) const {
        const int h = l_.columnHeight;
        if constexpr (solid) {
            const int n = l_.layerSize;
            return ((cells << 1 & ~l_.topRow) | (cells >> 1 & ~l_.bottomRow) |
                    (cells & ~l_.lastColumn) << h | (cells & ~l_.firstColumn) >> h | cells << n |
                    cells >> n) &
                   empty;
        } else {
            return ((cells << 1 & ~l_.topRow) | (cells >> 1 & ~l_.bottomRow) | cells << h |
                    cells >> h) &
                   empty;
        }
    }
    // Whether laying the piece on `piece` left an empty area whose size is
    // not a multiple of five: no set of freePieces fills it. Before it every
    // area's was one, so only the piece's own area can have come apart:
    // grown from one empty cell next to the piece, an area that reaches the
    // others is all that is left of it, five cells fewer, and otherwise each
    // part but the last is measured.
    bool deadArea(CellSet covered, CellSet piece) const {
        CellSet empty = ~covered;
        CellSet next = around(piece, empty);
        while (next != 0) {
            CellSet area = next & (~next + 1);
            for (;;) {
                if ((next & ~area) == 0) return false;
                const CellSet grown = area | around(area, empty);
                if (grown == area) break;
                area = grown;
            }
            if (std::popcount(area) % 5 != 0) return true;
            next &= ~area;
            empty &= ~area;
        }
        return false;
    }
    bool step(CellSet covered, Set free, int made, int b, Set fits) {
        for (; !isEmpty(fits); dropFirst(fits)) {
            const int o = firstOf(fits);
            const CellSet c = covered | cellsOf(b, o);
            if (!poller_.tick()) return false;
            slots_[static_cast<std::size_t>(made)] =
                static_cast<std::uint16_t>(l_.idAt[Layout::idIndex<Orients>(b, o)]);
            const Set rest = free & ofOtherPiecesIn<Orients>[static_cast<std::size_t>(o)];
            if (c == fullBoard || (Split && made + 1 == stopAt_)) {
                if (!sink_(slots_, c, c == fullBoard ? 0 : piecesOf<Orients>(rest), made + 1))
                    return false;
                continue;
            }
            const int next = std::countr_zero(~c);
            const Set nextFits = fitting(next, c) & rest;
            if (isEmpty(nextFits)) continue;
            if constexpr (Prune) {
                if (isolatedCell(c) ||
                    (made < deadAreaDepthIn<Orients> && deadArea(c, cellsOf(b, o))))
                    continue;
            } else if (cutsOffCell(c, cellsOf(b, o))) {
                continue;
            }
            if (!step(c, rest, made + 1, next, nextFits)) return false;
        }
        return true;
    }

    const Layout& l_;
    const Table& t_;
    Poller& poller_;
    Sink& sink_;
    Slots& slots_;
    int stopAt_;
};

// The walk from a state: the cells covered, the freePieces not in use (bit p
// for piece p), and the first `made` slots made; down to stopAt slots at
// most. Returns false when stopped.
template <class Sink>
bool walkFrom(const Layout& l, Poller& poller, Sink& sink, Slots& slots, CellSet covered,
              std::uint32_t freePieces, int made, int stopAt = pieceCount + 1) {
    return std::visit(
        [&]<class Orients>(const PlacementTableOf<Orients>& t) {
            const auto walk = [&]<int Bytes, bool Prune>() {
                if (stopAt <= pieceCount)
                    return Walk<Orients, Bytes, Prune, true, Sink>(l, t, poller, sink, slots,
                                                                   stopAt)
                        .run(covered, freePieces, made);
                return Walk<Orients, Bytes, Prune, false, Sink>(l, t, poller, sink, slots, stopAt)
                    .run(covered, freePieces, made);
            };
            if (!l.boxed) return walk.template operator()<0, false>();
            switch (t.bytes) {
            case 1:
                return walk.template operator()<1, true>();
            case 2:
                return walk.template operator()<2, true>();
            case 3:
                return walk.template operator()<3, true>();
            case 4:
                return walk.template operator()<4, true>();
            case 5:
                return walk.template operator()<5, true>();
            case 6:
                return walk.template operator()<6, true>();
            case 7:
                return walk.template operator()<7, true>();
            case 8:
                return walk.template operator()<8, true>();
            default: // nothing fits anywhere
                return walk.template operator()<0, true>();
            }
        },
        l.table);
}

} // namespace kavelo
