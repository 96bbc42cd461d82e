// SPDX-License-Identifier: GPL-3.0-or-later
#include "placement/placement.h"

#include <QWidget>

#include "core/hooks.h"
#include "core/search.h"
#include "core/settings.h"
#include "core/solve.h"
#include "scene/layout.h"
#include "scene/painting.h"

namespace kavelo {

std::int16_t selPiece;
std::int32_t downX, downY;
std::int32_t lastX, lastY;
bool pieceDragging;

std::int32_t solBtnLeft, solBtnTop;
std::int16_t solBtnWidth, solBtnHeight;
Region solBtnRgn;
bool btnDragging;

namespace {

QWidget* solveButton;

// Moves the outline by the pointer's travel since it was last put.
void followPointer(std::int32_t x, std::int32_t y) {
    toggleDragOutline();
    dragRgn.offset(x - lastX, y - lastY);
    lastX = x;
    lastY = y;
    toggleDragOutline();
    image1->repaintNow();
}

// Makes piece p the current placement, as it lies on the board.
void selectPlacementOf(std::int16_t p) {
    targetCell = pieces[p].cell;
    curPiece = p;
    curOrient = globalOrient(p);
}

// The snap correction for one coordinate, measured from the board's edge.
std::int16_t snapFrom(std::int32_t edge, std::int16_t v) {
    const int r = (v - edge) % cellSize; // truncating: r has the sign of v - edge
    if (r >= -4 && r <= 4) return static_cast<std::int16_t>(-r);
    if (r > cellSize - 5) return static_cast<std::int16_t>(cellSize - r);
    return 0;
}

} // namespace

void toggleDragOutline() {
    image1->setXorMode(true);
    image1->frame(dragRgn, dragBrush);
    image1->setXorMode(false);
}

std::int16_t snapX(std::int16_t x) {
    return snapFrom(boardLeft, x);
}

std::int16_t snapY(std::int16_t y) {
    return snapFrom(boardTop, y);
}

// ---- Dragging pieces ----

void Image1MouseDown(Qt::MouseButton button, std::int32_t x, std::int32_t y) {
    if (button == Qt::RightButton) return;
    if (busy) return;
    // A second button pressed during a drag, or a release the window never
    // saw (of a piece or of the Solve button), must not leave the old outline
    // behind: this press starts afresh.
    cancelDrags();
    selPiece = 0;
    for (std::int16_t i = 1; i <= pieceCount; ++i) {
        if (!pieces[i].rgn->contains(x, y)) continue;
        selPiece = i;
        lastX = downX = x;
        lastY = downY = y;
        dragRgn.copyFrom(*pieces[i].rgn);
        toggleDragOutline();
        pieceDragging = true;
        break;
    }
}

void Image1MouseMove(Qt::MouseButtons held, std::int32_t x, std::int32_t y) {
    if (busy || !(held & Qt::LeftButton) || !pieceDragging) return;
    followPointer(x, y);
}

void Image1MouseUp(Qt::MouseButton button, std::int32_t x, std::int32_t y) {
    if (button == Qt::RightButton || busy) return;
    if (pieceDragging) {
        pieceDragging = false;
        if (image1->pointVisible(x, y)) {
            // The moved piece is drawn over its outline.
            movePiece(selPiece, static_cast<std::int16_t>(x - downX),
                      static_cast<std::int16_t>(y - downY));
            TPieceRec& rec = pieces[selPiece];
            if (outerRgn.contains(rec.x, rec.y)) {
                movePiece(selPiece, snapX(static_cast<std::int16_t>(rec.x)),
                          snapY(static_cast<std::int16_t>(rec.y)));
            } else {
                rec.homeX = rec.x;
                rec.homeY = rec.y;
            }
        } else {
            toggleDragOutline(); // dropped off the picture: nothing moves
        }
    }
    image1->repaintNow();
}

void Image1DblClick() {
    if (busy || selPiece <= 0) return;
    const std::int16_t p = selPiece;
    TPieceRec& rec = pieces[p];
    if (!rec.rgn->contains(downX, downY)) return;
    if (rec.placed) {
        selectPlacementOf(p);
        takePiece();
    }
    erasePiece(p);
    redrawOverlaps(p);
    setPieceShape(p, static_cast<std::int16_t>(rec.orient < rec.numOrient ? rec.orient + 1 : 1),
                  rec.x, rec.y);
    tryPlace(p);
    drawPiece(p);
}

// ---- Fixing ----

void movePiece(std::int16_t p, std::int16_t dx, std::int16_t dy) {
    if (pieces[p].placed) {
        selectPlacementOf(p);
        takePiece();
    }
    erasePiece(p);
    redrawOverlaps(p);
    movePieceBy(p, dx, dy);
    tryPlace(p);
    drawPiece(p);
}

void movePieceBy(std::int16_t p, std::int16_t dx, std::int16_t dy) {
    shiftPiece(p, dx, dy);
}

// Fixed when the origin lies on the board, the piece clear of the frame, the
// origin on a grid crossing, and the piece fits (canPlace). The search state
// is rebuilt from the fixed pieces whatever the outcome.
void tryPlace(std::int16_t p) {
    TPieceRec& rec = pieces[p];
    const std::int32_t dx = rec.x - boardLeft, dy = rec.y - boardTop;
    if (boardRgn.contains(rec.x, rec.y) && !workRgn.setIntersection(frameRgn, *rec.rgn) &&
        dx % cellSize == 0 && dy % cellSize == 0) {
        rec.cell = cellOf(dx / cellSize + 1, dy / cellSize);
        setPlaced(p, canPlace(p));
    } else {
        setPlaced(p, false);
    }
    resetPuzzle();
}

// The board cells under the piece are empty, and no other piece, fixed or
// free, shares a pixel with it.
bool canPlace(std::int16_t p) {
    selectPlacementOf(p);
    const bool fits = placementFits(board, targetCell, curOrient);
    bool clear = true;
    for (int i = 1; i <= pieceCount; ++i)
        if (i != p && workRgn.setIntersection(*pieces[i].rgn, *pieces[p].rgn)) clear = false;
    return fits && clear;
}

void setPlaced(std::int16_t p, bool on) {
    selectPlacementOf(p);
    TPieceRec& rec = pieces[p];
    rec.placed = on;
    if (on) {
        rec.fill = &fixedBrush;
        if (soundOn) callHook(hooks.playSound, "click.wav");
        putPiece();
    } else {
        rec.fill = &pieceBrush;
    }
}

// ---- Moving the Solve button ----

void takeSolveButtonPlace(QWidget* button) {
    solveButton = button;
    solBtnLeft = button->x();
    solBtnTop = button->y();
    solBtnWidth = static_cast<std::int16_t>(button->width());
    solBtnHeight = static_cast<std::int16_t>(button->height());
    solBtnRgn = Region::rect(0, 0, solBtnWidth, solBtnHeight);
    solBtnRgn.offset(solBtnLeft, solBtnTop);
    btnDragging = false;
    solBtnFixedOn = true;
}

// Any button starts a relocation; a disabled button gets no mouse input at all.
void getSolutionBtnMouseDown(Qt::MouseButton, std::int32_t x, std::int32_t y) {
    if (solBtnFixedOn) return;
    cancelDrags(); // a second button, or a drag whose release never came: start afresh
    btnDragging = true;
    solBtnLeft = solveButton->x();
    solBtnTop = solveButton->y();
    lastX = downX = x;
    lastY = downY = y;
    dragRgn.copyFrom(solBtnRgn);
    toggleDragOutline();
}

// Button coordinates serve as they are: the button stays put during the drag,
// so differences of them are differences on the surface.
void getSolutionBtnMouseMove(Qt::MouseButtons held, std::int32_t x, std::int32_t y) {
    if (!(held & Qt::LeftButton) || !btnDragging) return;
    followPointer(x, y);
}

// The button lands where the outline was last put, if the release is on the picture.
void getSolutionBtnMouseUp(Qt::MouseButton, std::int32_t x, std::int32_t y) {
    if (!btnDragging) return;
    const int left = solveButton->x(), top = solveButton->y();
    if (image1->pointVisible(x + left, y + top)) {
        solBtnLeft = left + (lastX - downX);
        solBtnTop = top + (lastY - downY);
        solveButton->move(solBtnLeft, solBtnTop);
        solBtnRgn.offset(lastX - downX, lastY - downY);
        toggleDragOutline();
        solveButton->repaint();
    } else {
        toggleDragOutline();
    }
    btnDragging = false;
    // The outline's removal reaches the screen too, where the button does not cover it.
    image1->repaintNow();
}

void cancelDrags() {
    if (pieceDragging || btnDragging) {
        toggleDragOutline();
        image1->repaintNow();
    }
    pieceDragging = false;
    btnDragging = false;
}

} // namespace kavelo
