// SPDX-License-Identifier: GPL-3.0-or-later
#include "placement/keyboard.h"

#include "model/solve.h"
#include "placement/dragging.h"
#include "placement/fixing.h"
#include "scene/layout.h"

namespace kavelo {

namespace {

// The step from v to the grid line nearest to it (lines every cell from
// edge), then one cell on in the direction dir (-1, 0 or 1).
std::int16_t stepFrom(std::int32_t edge, std::int32_t v, int dir) {
    int r = (v - edge) % cellSize;
    if (r < 0) r += cellSize;
    const int toLine = r <= cellSize / 2 ? -r : cellSize - r;
    return static_cast<std::int16_t>(toLine + dir * cellSize);
}

} // namespace

std::int16_t pieceOfKey(int qtKey) {
    if (qtKey < Qt::Key_A || qtKey > Qt::Key_Z) return 0;
    for (std::int16_t p = 1; p <= pieceCount; ++p)
        if (pieceLetter[p] == 'A' + (qtKey - Qt::Key_A)) return p;
    return 0;
}

void arrowStep(int qtKey, std::int32_t x, std::int32_t y, std::int16_t& dx, std::int16_t& dy) {
    int across = 0, down = 0;
    switch (qtKey) {
    case Qt::Key_Left:
        across = -1;
        break;
    case Qt::Key_Right:
        across = 1;
        break;
    case Qt::Key_Up:
        down = -1;
        break;
    case Qt::Key_Down:
        down = 1;
        break;
    default:
        dx = dy = 0;
        return;
    }
    dx = stepFrom(boardLeft, x, across);
    dy = stepFrom(boardTop, y, down);
}

bool Image1KeyDown(int qtKey, Qt::KeyboardModifiers mods) {
    // Ctrl+C and the like are the window's; Shift only chooses the case.
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const std::int16_t named = pieceOfKey(qtKey);
    const bool arrow = qtKey == Qt::Key_Left || qtKey == Qt::Key_Right || qtKey == Qt::Key_Up ||
                       qtKey == Qt::Key_Down;
    if (!named && !arrow && qtKey != Qt::Key_Space) return false;
    if (busy) return true;
    if (named) {
        // A drag the keys interrupt ends where it began, as any new press ends it.
        cancelDrags();
        selPiece = named;
        return true;
    }
    if (selPiece <= 0 || pieceDragging) return true;
    if (qtKey == Qt::Key_Space) {
        turnPiece(selPiece);
    } else {
        const TPieceRec& rec = pieces[selPiece];
        std::int16_t dx, dy;
        arrowStep(qtKey, rec.x, rec.y, dx, dy);
        // A drag by (dx, dy) from the middle of the piece's anchor cell, which
        // lies on the picture wherever the piece can be seen: released off the
        // picture, it moves nothing.
        const std::int32_t fromX = rec.x + cellSize / 2, fromY = rec.y + cellSize / 2;
        if (!image1->pointVisible(fromX + dx, fromY + dy)) return true;
        dropPiece(selPiece, dx, dy);
    }
    image1->repaintNow();
    return true;
}

std::int16_t chosenPiece() {
    return selPiece > 0 && selPiece <= pieceCount && !pieceDragging ? selPiece : 0;
}

} // namespace kavelo
