#include "search.h"

#include <array>
#include <bit>
#include <charconv>

#include "hooks.h"
#include "settings.h"

namespace kavelo {

std::int16_t depth;
std::int16_t cellStack[pieceCount + 2];
std::int16_t orientStack[pieceCount + 2];
std::uint8_t pieceUsed[pieceCount + 1];
std::int16_t fixedCount;
std::int16_t answerCount;
std::uint8_t solveState;
bool breakReq;

void initSolver() {
    clearBoard();
    targetCell = 8;
    curOrient = 0;
    answerCount = 0;
    fixedCount = 0;
    depth = 1;
    for (int i = 0; i <= pieceCount + 1; ++i)
        cellStack[i] = orientStack[i] = 0;
    for (auto& u : pieceUsed)
        u = 0;
    solveState = stFresh;
    breakReq = false;
}

void showAnswerCount(bool complete) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + 16, answerCount);
    (void)ec; // a 16-bit count always fits
    const char suffix[] = " : complete!";
    if (complete)
        for (const char* s = suffix; *s;)
            *end++ = *s++;
    *end = '\0';
    callHook(hooks.setAnswerText, static_cast<const char*>(text));
}

namespace {

// A set of orientations, bit o for orientation o.
using OrientSet = std::uint64_t;

// For every cell, the orientations that lie wholly on the board when anchored
// there. Worked out by the compiler from the catalogue.
constexpr std::array<OrientSet, boardCells> onBoardAt = [] {
    std::array<OrientSet, boardCells> sets{};
    for (int cell = 0; cell < boardCells; ++cell) {
        if (!isPlayingCell(colOf(cell), rowOf(cell))) continue;
        for (int o = 1; o <= orientTotal; ++o) {
            bool inside = true;
            for (int off : orientOffsets[o]) {
                const int c = cell + off;
                inside = inside && isPlayingCell(colOf(c), rowOf(c));
            }
            if (inside) sets[cell] |= OrientSet{1} << o;
        }
    }
    return sets;
}();

// The fit test for an orientation known to lie on the board here: only
// emptiness is left to ask, with no bound to check and a single branch.
inline bool freeAt(int cell, int orient) {
    const std::int16_t* off = orientOffsets[orient];
    return (board[cell + off[0]] | board[cell + off[1]] | board[cell + off[2]] |
            board[cell + off[3]]) == emptyCell;
}

constexpr OrientSet orientsOf(int piece) {
    OrientSet set = 0;
    for (int o = orientBase[piece] + 1; o <= orientBase[piece + 1]; ++o)
        set |= OrientSet{1} << o;
    return set;
}

} // namespace

// Every orientation is tried only with its anchor on the first empty cell in
// scan order: the piece covering that cell must have it as its own first cell.
// So each tiling is reached exactly once, in increasing order of orientation
// numbers slot by slot. The state is whole at the top of the loop, which is
// the only place a break is taken, so the next call goes on exactly there.
//
// The orientations are tried in catalogue order, but those whose piece is in
// use or which would leave the board are passed over with one bit scan rather
// than one by one: they fail their tests whatever the board holds, and nothing
// can set a break request between them. The placements made, and their order,
// are exactly those of trying all 63.
//
// The loop keeps the current placement and the depth in locals and writes
// them back before every outward call and every return, so a window (or the
// next call) always sees the globals as the plain steps would leave them.
std::uint8_t searchNext() {
    breakReq = false;
    if (solveState == stComplete) return searchComplete;

    int cell = targetCell, orient = curOrient, slot = depth, piece = curPiece;
    OrientSet inUse = 0;
    for (int p = 1; p <= pieceCount; ++p)
        if (pieceUsed[p]) inUse |= orientsOf(p);
    const auto store = [&] {
        targetCell = static_cast<std::int16_t>(cell);
        curOrient = static_cast<std::int16_t>(orient);
        depth = static_cast<std::int16_t>(slot);
        curPiece = static_cast<std::int16_t>(piece);
    };
    for (;;) {
        if (breakReq) {
            store();
            solveState = stBroken;
            return searchBroken;
        }
        const OrientSet next = onBoardAt[cell] & ~inUse & (~OrientSet{1} << orient);
        if (next == 0) {
            // Every orientation has been tried at this cell. Trying them one by
            // one would have ended on 63, leaving its piece in curPiece.
            orient = 64;
            piece = pieceOfOrient[orientTotal];
        } else {
            orient = std::countr_zero(next);
            piece = pieceOfOrient[orient];
            if (!freeAt(cell, orient)) continue;
            writePlacement(cell, orient, static_cast<std::int16_t>(piece));
            pieceUsed[piece] = 1;
            inUse |= orientsOf(piece);
            orientStack[slot] = static_cast<std::int16_t>(orient);
            if (animeOn) {
                store();
                callHook(hooks.animPut);
            }
            if (hooks.processMessages) {
                store();
                hooks.processMessages();
            }
            if (++slot <= pieceCount) {
                // Every cell before this one is covered already.
                cell = findEmptyCellFrom(cell);
                cellStack[slot] = static_cast<std::int16_t>(cell);
                orient = 0;
                continue;
            }
            ++answerCount;
            solveState = stFound;
            store();
            if (pauseOn) return foundSolution;
            callHook(hooks.showSolution);
            showAnswerCount(false);
        }
        // Take the last piece off and go on with the orientation after its own.
        if (--slot == fixedCount) {
            store();
            solveState = stComplete;
            return searchComplete;
        }
        cell = cellStack[slot];
        orient = orientStack[slot];
        writePlacement(cell, orient, emptyCell);
        if (animeOn) {
            store();
            callHook(hooks.animTake);
        }
        const int taken = pieceOfOrient[orient];
        pieceUsed[taken] = 0;
        inUse &= ~orientsOf(taken);
    }
}

void resetPuzzle() {
    solveState = stFresh;
    for (int i = 1; i <= pieceCount; ++i) {
        cellStack[i] = orientStack[i] = 0;
        pieceUsed[i] = 0;
    }
    clearBoard();
    std::int16_t slot = 1;
    for (std::int16_t p = 1; p <= pieceCount; ++p) {
        if (!pieces[p].placed) continue;
        pieceUsed[p] = 1;
        targetCell = pieces[p].cell;
        cellStack[slot] = targetCell;
        curOrient = globalOrient(p);
        orientStack[slot] = curOrient;
        curPiece = p;
        putPiece();
        ++slot;
    }
    answerCount = 0;
    showAnswerCount(false);
    targetCell = findEmptyCell();
    depth = slot;
    curOrient = 0;
    cellStack[depth] = targetCell; // with all twelve fixed this is the spare slot 13
    fixedCount = static_cast<std::int16_t>(depth - 1);
    callHook(hooks.setSolveEnabled, true);
    callHook(hooks.setResetEnabled, false);
}

} // namespace kavelo
