// SPDX-License-Identifier: GPL-3.0-or-later
#include "fast_search.h"

#include <array>
#include <bit>

#include "hooks.h"
#include "settings.h"
#include "window_table.h"

namespace kavelo {
namespace {

// The window's board in the placement table: one bit per playing cell, bit
// (col - 1) * 6 + row, so that increasing bits are the scan order and the
// first empty cell is the lowest clear bit.
using Cells = CellSet;

constexpr int playingCells = 60;
// The farthest cell of any orientation lies 24 bits after its anchor, so the
// fit test of a node looks at three bytes of the board after the anchor.
static_assert(windowTable.bytes == 3);

constexpr int bitOf(int cell) {
    return windowBit(cell);
}

// The orientations after o in catalogue order.
constexpr OrientSet after(int o) {
    return o >= orientTotal ? 0 : ~OrientSet{1} << o;
}

constexpr auto cellOfBit = [] {
    std::array<std::int16_t, playingCells> t{};
    for (int col = 1; col <= 10; ++col)
        for (int row = 0; row <= 5; ++row)
            t[static_cast<std::size_t>(bitOf(cellOf(col, row)))] = cellOf(col, row);
    return t;
}();

inline Cells shapeAt(int o, int b) {
    return windowTable.shape[static_cast<std::size_t>(o)] << b;
}

// Every orientation that fits with its anchor on the empty cell at bit b.
inline OrientSet fitting(int b, Cells covered) {
    return windowTable.fitting<3>(b, covered);
}

// Writes value into the five cells of a placement that lies on the board:
// writePlacement without its test of each index, which the engine never needs.
inline void setCells(int cell, int orient, std::int16_t value) {
    const std::int16_t* off = orientOffsets[orient];
    const int a = off[0], b = off[1], c = off[2], d = off[3];
    std::int16_t* at = board + cell;
    at[0] = value;
    at[a] = value;
    at[b] = value;
    at[c] = value;
    at[d] = value;
}

// The first empty cell; bits 60 to 63 are never set, so there always is one.
inline int firstEmpty(Cells covered) {
    return std::countr_zero(~covered);
}

// One slot of the search: the cell it fills and the orientations left to try
// there.
struct Node {
    Cells covered;  // the cells covered before this slot's piece
    OrientSet free; // the orientations of the pieces not in use before it
    // The orientations still to place here, in catalogue order. Running
    // quietly, only those after which something fits at the next cell.
    OrientSet left;
    int bit; // the cell being filled, when this slot is 12 or less
    std::int16_t cell;
    std::int16_t orient; // the last orientation placed here, 0 for none
    // Running quietly: the last orientation that fits here, 0 if none is
    // left, and the next cell after it.
    std::int16_t lastOrient;
    std::int16_t lastNextCell;
    // For each orientation that fits here, the next cell to fill after it
    // and what fits there.
    std::int16_t nextCell[orientTotal + 1];
    OrientSet nextFits[orientTotal + 1];
};
Node nodes[pieceCount + 2]; // [fixedCount + 1 .. 13]
Cells fixedCells;           // the cells of the pieces the user fixed

// Works out at once, for every orientation that fits at a new node, what
// fits at the cell to be filled after it. The fits of all of them are
// independent, so the processor overlaps them; and a placement after which
// nothing fits is then known before it is made.
//
// Running quietly such placements are passed over: placing and taking them
// changes nothing anyone looks at but the two stack entries they leave
// behind, which the last of them leaves for good and run-out writes.
template <bool quiet> void expand(Node& n, int slot, OrientSet fits) {
    n.lastOrient = 0;
    n.left = fits;
    if (slot == pieceCount || fits == 0) return; // at slot 12 each is a solution
    OrientSet live = 0;
    int o = 0, next = 0;
    for (OrientSet f = fits; f != 0; f &= f - 1) {
        o = firstOf(f);
        const Cells covered = n.covered | shapeAt(o, n.bit);
        next = firstEmpty(covered);
        const OrientSet g =
            fitting(next, covered) & n.free & ofOtherPieces[static_cast<std::size_t>(o)];
        n.nextCell[o] = cellOfBit[static_cast<std::size_t>(next)];
        n.nextFits[o] = g;
        if constexpr (quiet) live |= OrientSet{g != 0} << o;
    }
    if constexpr (!quiet) return;
    n.left = live;
    n.lastOrient = static_cast<std::int16_t>(o);
    n.lastNextCell = cellOfBit[static_cast<std::size_t>(next)];
}

// The node after placing orientation o at n.
template <bool quiet> void enter(Node& next, const Node& n, int o, int slot) {
    next.covered = n.covered | shapeAt(o, n.bit);
    next.free = n.free & ofOtherPieces[static_cast<std::size_t>(o)];
    next.bit = firstEmpty(next.covered);
    next.cell = n.nextCell[o];
    next.orient = 0;
    expand<quiet>(next, slot, n.nextFits[o]);
}

// Builds the nodes from the plain state, as it stands at A.
void loadNodes(bool quiet) {
    fixedCells = 0;
    OrientSet free = everyOrient;
    for (int s = 1; s <= fixedCount; ++s) {
        fixedCells |= shapeAt(orientStack[s], bitOf(cellStack[s]));
        free &= ~orientsOfPiece[static_cast<std::size_t>(pieceOfOrient[orientStack[s]])];
    }
    Cells covered = fixedCells;
    for (int s = fixedCount + 1; s <= depth; ++s) {
        Node& n = nodes[s];
        n.covered = covered;
        n.free = free;
        if (s < depth) {
            n.cell = cellStack[s];
            n.orient = orientStack[s];
        } else {
            n.cell = targetCell;
            n.orient = curOrient;
        }
        if (s > pieceCount) {
            // After a solution: every piece is in use, nothing is left to try.
            n.bit = 0;
            n.left = 0;
            n.lastOrient = 0;
            break;
        }
        n.bit = bitOf(n.cell);
        const OrientSet fits = fitting(n.bit, covered) & free & after(n.orient);
        if (quiet)
            expand<true>(n, s, fits);
        else
            expand<false>(n, s, fits);
        covered |= shapeAt(n.orient, n.bit);
        free &= ~orientsOfPiece[static_cast<std::size_t>(pieceOfOrient[n.orient])];
    }
}

// Brings the board and pieceUsed up to date with the nodes below slot upTo.
void writeBack(int upTo) {
    for (int b = 0; b < playingCells; ++b)
        if ((fixedCells >> b & 1) == 0) board[cellOfBit[static_cast<std::size_t>(b)]] = emptyCell;
    for (int p = 1; p <= pieceCount; ++p)
        pieceUsed[p] = 0;
    for (int s = 1; s <= fixedCount; ++s)
        pieceUsed[pieceOfOrient[orientStack[s]]] = 1;
    for (int s = fixedCount + 1; s < upTo; ++s) {
        const int p = pieceOfOrient[nodes[s].orient];
        setCells(nodes[s].cell, nodes[s].orient, static_cast<std::int16_t>(p));
        pieceUsed[p] = 1;
    }
}

// Sets the current placement and the depth as the plain steps keep them.
inline void store(int cell, int orient, int slot, int piece) {
    targetCell = static_cast<std::int16_t>(cell);
    curOrient = static_cast<std::int16_t>(orient);
    depth = static_cast<std::int16_t>(slot);
    curPiece = static_cast<std::int16_t>(piece);
}

// Takes the next orientation to place at n off its set, as the one placed there.
inline int placeNext(Node& n) {
    const int o = firstOf(n.left);
    n.left &= n.left - 1;
    n.orient = static_cast<std::int16_t>(o);
    return o;
}

constexpr auto goOn = static_cast<SolveState>(0xFF); // neither a result nor handOver

// Twelve pieces on the board, the last placed at n with the state written
// back. With Pause off, the hooks of a solution run, which may ask for a
// break, switch Animation on or set a message pump; then the plain steps' B
// takes the last piece off, with the state whole.
SolveState atSolution(Node& n, int piece) {
    store(n.cell, n.orient, pieceCount + 1, piece);
    ++answerCount;
    solveState = stFound;
    if (pauseOn) return stFound;
    callHook(hooks.showSolution);
    showAnswerCount(false);
    setCells(n.cell, n.orient, emptyCell);
    store(n.cell, n.orient, pieceCount, piece);
    if (animeOn) callHook(hooks.animTake);
    pieceUsed[piece] = 0;
    if (breakReq) {
        solveState = stBroken;
        return stBroken;
    }
    return animeOn || hooks.processMessages ? handOver : goOn;
}

// One loop, in two variants. Mirrored, with a message pump, which may look
// at the board after any placement: the board, the stacks and pieceUsed kept
// up to date at every step. Quiet, without one, nothing looks at the state
// between two solutions: the board and pieceUsed are written back only at
// solutions and returns, and the placements after which nothing fits are
// passed over.
template <bool quiet> SolveState run() {
    loadNodes(quiet);
    int slot = depth;
    int piece = curPiece;
    Node* n = &nodes[slot];
    for (;;) {
        if (n->left != 0) {
            const int o = placeNext(*n);
            bool hooked = false;
            if constexpr (!quiet) {
                piece = pieceOfOrient[o];
                setCells(n->cell, o, static_cast<std::int16_t>(piece));
                pieceUsed[piece] = 1;
            }
            orientStack[slot] = static_cast<std::int16_t>(o);
            if constexpr (!quiet) {
                if (const auto pump = hooks.processMessages) {
                    store(n->cell, o, slot, piece);
                    pump();
                    hooked = true;
                }
            }
            if (slot < pieceCount) {
                const std::int16_t next = n->nextCell[o];
                cellStack[slot + 1] = next;
                if constexpr (!quiet) {
                    // The plain steps look at a break request at the next A,
                    // which with twelve pieces down comes only after the solution.
                    if (hooked && (breakReq | animeOn)) {
                        store(next, 0, slot + 1, piece);
                        if (!breakReq) return handOver;
                        solveState = stBroken;
                        return stBroken;
                    }
                    if (n->nextFits[o] == 0) {
                        // Nothing fits at the next cell: the plain steps try all
                        // 63 orientations there, then take this piece off again.
                        piece = pieceCount;
                        setCells(n->cell, o, emptyCell);
                        pieceUsed[pieceOfOrient[o]] = 0;
                        continue;
                    }
                }
                enter<quiet>(n[1], *n, o, slot + 1);
                ++n;
                ++slot;
                continue;
            }
            if constexpr (quiet) {
                piece = pieceOfOrient[o];
                writeBack(pieceCount + 1);
            }
            if (const SolveState r = atSolution(*n, piece); r != goOn) return r;
            continue;
        }
        if constexpr (quiet) {
            // The passed-over placements leave their stack entries behind.
            if (n->lastOrient != 0) {
                orientStack[slot] = n->lastOrient;
                cellStack[slot + 1] = n->lastNextCell;
            }
        }
        // The plain steps looked at every orientation up to the last, a piece 12's.
        if (n->orient < orientTotal) piece = pieceCount;
        // Take the last piece off.
        if (--slot == fixedCount) {
            if constexpr (quiet) writeBack(slot + 1);
            store(n->cell, 64, slot, piece);
            solveState = stComplete;
            return stComplete;
        }
        --n;
        if constexpr (!quiet) {
            setCells(n->cell, n->orient, emptyCell);
            pieceUsed[pieceOfOrient[n->orient]] = 0;
        }
    }
}

} // namespace

// The plain steps try the 63 orientations one by one at each cell; here the
// fit test of all of them is a few table look-ups when a cell is reached, and
// the placements are taken from that set in catalogue order. The placements,
// removals and hook calls are exactly those of the plain steps, and whenever
// a hook runs or the engine returns, the plain state reads as those steps
// would leave it, down to curPiece, which they leave at the piece of the last
// orientation they looked at.
//
// Only hooks can set a break request or switch Animation on, so both are
// looked at only after a hook has run, at the next A.
SolveState fastSearch() {
    return hooks.processMessages ? run<false>() : run<true>();
}

} // namespace kavelo
