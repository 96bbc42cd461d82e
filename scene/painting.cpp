// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene/painting.h"

#include <chrono>

#include "model/hooks.h"
#include "model/search.h"
#include "model/settings.h"
#include "platform/events.h"
#include "scene/layout.h"
#include "scene/outline.h"

namespace kavelo {

// A piece is its region filled with its own brush, then framed in black.
void drawPiece(int p) {
    image1->fill(pieceRgn[p], *pieceFill[p]);
    image1->frame(pieceRgn[p], edgeBrush);
}

void erasePiece(int p) {
    workRgn.copyFrom(pieceRgn[p]);
    image1->fill(workRgn, bgBrush);
}

// Puts back the gray frame where piece p lay over it.
void repairFrame(int p) {
    if (!workRgn.setIntersection(frameRgn, pieceRgn[p])) return;
    image1->fillClipped(workRgn, workRgn, frameBrush);
}

// After piece p was erased: repaint the frame and every piece it lay over,
// whole and in number order, while p's region is still where it was.
void redrawOverlaps(int p) {
    repairFrame(p);
    for (int i = 1; i <= pieceCount; ++i) {
        if (i == p) continue;
        if (workRgn.setIntersection(pieceRgn[i], pieceRgn[p])) drawPiece(i);
    }
}

namespace {
// The trial placement targetCell/curOrient as a region on the surface.
const Region& placementRegion() {
    workRgn.copyFrom(orientRgn[curOrient]);
    workRgn.offset(cellX(targetCell), cellY(targetCell));
    return workRgn;
}
} // namespace

void animPut() {
    const Region& r = placementRegion();
    image1->fill(r, pieceBrush);
    image1->frame(r, edgeBrush);
    // A placement that stays for a display frame or more is on the screen for
    // all of its wait; shorter ones are shown as often as the screen can.
    if (std::chrono::milliseconds(waitMs) >= image1->frameTime())
        image1->flush();
    else
        image1->repaintNow();
    if (soundOn) callHook(hooks.playSound, "click.wav");
    // A break request (Break, Ctrl+C, Quit, the close box) ends the wait, so
    // the search stops at once rather than after up to two seconds.
    waitTicks(waitMs, breakReq);
}

void animTake() {
    image1->fill(placementRegion(), bgBrush);
    image1->repaintNow();
}

// Lays the pieces out as the search stacks hold them; the rest go home.
void showSolution() {
    image1->fill(frameRgn, frameBrush);
    for (int d = 1; d <= depth - 1; ++d) {
        const int o = orientStack[d];
        if (o == 0) continue;
        const int p = pieceOfOrient[o];
        const std::int16_t c = cellStack[d];
        pieces[p].cell = c;
        setPieceShape(p, pieceOrientOf(o), cellX(c), cellY(c));
        drawPiece(p);
    }
    for (std::int16_t i = 1; i <= pieceCount; ++i) {
        if (pieceUsed[i]) continue;
        // A piece the solution does not use goes home in its current orientation.
        const TPieceRec& rec = pieces[i];
        setPieceShape(i, rec.orient, rec.homeX, rec.homeY);
        drawPiece(i);
    }
    image1->repaintNow();
}

void eraseFreePieces() {
    for (int i = 1; i <= pieceCount; ++i)
        if (!pieceUsed[i]) erasePiece(i);
}

void redrawBoard() {
    image1->fill(boardRgn, bgBrush);
    for (int i = 1; i <= pieceCount; ++i)
        if (pieces[i].placed) drawPiece(i);
    image1->repaintNow();
}

} // namespace kavelo
