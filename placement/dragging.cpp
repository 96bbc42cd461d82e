// SPDX-License-Identifier: GPL-3.0-or-later
#include "placement/dragging.h"

#include "model/solve.h"
#include "placement/fixing.h"
#include "scene/layout.h"

namespace kavelo {

std::int16_t selPiece;
std::int32_t downX, downY;
std::int32_t lastX, lastY;
bool pieceDragging;
bool btnDragging;

namespace {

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

void followPointer(std::int32_t x, std::int32_t y) {
    toggleDragOutline();
    dragRgn.offset(x - lastX, y - lastY);
    lastX = x;
    lastY = y;
    toggleDragOutline();
    image1->repaintNow();
}

std::int16_t snapX(std::int16_t x) {
    return snapFrom(boardLeft, x);
}

std::int16_t snapY(std::int16_t y) {
    return snapFrom(boardTop, y);
}

void Image1MouseDown(Qt::MouseButton button, std::int32_t x, std::int32_t y) {
    if (button == Qt::RightButton) return;
    if (busy) return;
    // A second button pressed during a drag, or a release the window never
    // saw (of a piece or of the Solve button), must not leave the old outline
    // behind: this press starts afresh.
    cancelDrags();
    selPiece = 0;
    for (std::int16_t i = 1; i <= pieceCount; ++i) {
        if (!pieceRgn[i].contains(x, y)) continue;
        selPiece = i;
        lastX = downX = x;
        lastY = downY = y;
        dragRgn.copyFrom(pieceRgn[i]);
        toggleDragOutline();
        pieceDragging = true;
        break;
    }
}

void Image1MouseMove(Qt::MouseButtons held, std::int32_t x, std::int32_t y) {
    if (busy || !(held & Qt::LeftButton) || !pieceDragging) return;
    followPointer(x, y);
}

void dropPiece(std::int16_t p, std::int16_t dx, std::int16_t dy) {
    // The moved piece is drawn over its outline.
    movePiece(p, dx, dy);
    TPieceRec& rec = pieces[p];
    if (outerRgn.contains(rec.x, rec.y)) {
        movePiece(p, snapX(static_cast<std::int16_t>(rec.x)),
                  snapY(static_cast<std::int16_t>(rec.y)));
    } else {
        rec.homeX = rec.x;
        rec.homeY = rec.y;
    }
}

void Image1MouseUp(Qt::MouseButton button, std::int32_t x, std::int32_t y) {
    if (button == Qt::RightButton || busy) return;
    if (pieceDragging) {
        pieceDragging = false;
        if (image1->pointVisible(x, y))
            dropPiece(selPiece, static_cast<std::int16_t>(x - downX),
                      static_cast<std::int16_t>(y - downY));
        else
            toggleDragOutline(); // dropped off the picture: nothing moves
    }
    image1->repaintNow();
}

// Only while the piece still lies under the press: the first click's release
// may have snapped it away.
void Image1DblClick() {
    if (busy || selPiece <= 0) return;
    if (!pieceRgn[selPiece].contains(downX, downY)) return;
    turnPiece(selPiece);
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
