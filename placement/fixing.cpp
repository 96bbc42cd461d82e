// SPDX-License-Identifier: GPL-3.0-or-later
#include "placement/fixing.h"

#include "model/hooks.h"
#include "model/search.h"
#include "model/settings.h"
#include "model/window_table.h"
#include "scene/layout.h"
#include "scene/painting.h"

namespace kavelo {

namespace {

// Makes piece p the current placement, as it lies on the board.
void selectPlacementOf(std::int16_t p) {
    targetCell = pieces[p].cell;
    curPiece = p;
    curOrient = globalOrient(p);
}

// Takes piece p off the board if it is fixed there, erases it and repairs
// what it covered: the first half of every move. `placed` is left for the
// decision that follows to set anew.
void liftPiece(std::int16_t p) {
    if (pieces[p].placed) {
        selectPlacementOf(p);
        takePiece();
    }
    erasePiece(p);
    redrawOverlaps(p);
}

} // namespace

void movePiece(std::int16_t p, std::int16_t dx, std::int16_t dy) {
    liftPiece(p);
    movePieceBy(p, dx, dy);
    tryPlace(p);
    drawPiece(p);
}

void turnPiece(std::int16_t p) {
    liftPiece(p);
    const TPieceRec& rec = pieces[p];
    const auto o = static_cast<std::int16_t>(rec.orient);
    setPieceShape(p, PieceOrient(o < rec.numOrient ? o + 1 : 1), rec.x, rec.y);
    tryPlace(p);
    drawPiece(p);
}

void movePieceBy(std::int16_t p, std::int16_t dx, std::int16_t dy) {
    shiftPiece(p, dx, dy);
}

// Where the piece lies becomes a cell when its origin is a grid crossing on
// the board and the piece is clear of the frame; then canPlace decides. The
// search state is rebuilt from the fixed pieces whatever the outcome.
void tryPlace(std::int16_t p) {
    TPieceRec& rec = pieces[p];
    const std::int16_t cell = cellAtCorner(rec.x, rec.y);
    if (cell != 0 && !workRgn.setIntersection(frameRgn, pieceRgn[p])) {
        rec.cell = cell;
        setPlaced(p, canPlace(p));
    } else {
        setPlaced(p, false);
    }
    resetPuzzle();
}

bool canPlace(std::int16_t p) {
    selectPlacementOf(p);
    const bool fits = fixingFit(board, p, pieces[p].orient, targetCell) == Fit::fits;
    bool clear = true;
    for (int i = 1; i <= pieceCount; ++i)
        if (i != p && workRgn.setIntersection(pieceRgn[i], pieceRgn[p])) clear = false;
    return fits && clear;
}

void setPlaced(std::int16_t p, bool on) {
    selectPlacementOf(p);
    TPieceRec& rec = pieces[p];
    rec.placed = on;
    if (on) {
        pieceFill[p] = &fixedBrush;
        if (soundOn) callHook(hooks.playSound, "click.wav");
        putPiece();
    } else {
        pieceFill[p] = &pieceBrush;
    }
}

} // namespace kavelo
