// SPDX-License-Identifier: GPL-3.0-or-later
#include "placement/keyboard.h"

#include "model/solve.h"
#include "placement/dragging.h"
#include "placement/fixing.h"
#include "placement/keymap.h"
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

// The piece a press at (x, y) grabs: the lowest-numbered one there.
std::int16_t grabbedAt(std::int32_t x, std::int32_t y) {
    for (std::int16_t i = 1; i <= pieceCount; ++i)
        if (pieceRgn[i].contains(x, y)) return i;
    return 0;
}

} // namespace

void arrowStep(int qtKey, std::int32_t x, std::int32_t y, std::int16_t& dx, std::int16_t& dy) {
    int across, down;
    arrowDirection(qtKey, across, down);
    if (!across && !down) {
        dx = dy = 0;
        return;
    }
    dx = stepFrom(boardLeft, x, across);
    dy = stepFrom(boardTop, y, down);
}

bool doubleClickPoint(std::int16_t p, std::int32_t& x, std::int32_t& y) {
    const TPieceRec& rec = pieces[p];
    // A piece's cells lie at most four columns right of its anchor cell and
    // four rows above or below it.
    for (int dc = 0; dc <= 4; ++dc)
        for (int dr : {0, 1, -1, 2, -2, 3, -3, 4, -4}) {
            const std::int32_t px = rec.x + dc * cellSize + cellSize / 2;
            const std::int32_t py = rec.y + dr * cellSize + cellSize / 2;
            if (image1->pointVisible(px, py) && grabbedAt(px, py) == p) {
                x = px;
                y = py;
                return true;
            }
        }
    return false;
}

bool Image1KeyDown(int qtKey, Qt::KeyboardModifiers mods) {
    const KeyCommand command = keyCommand(KeyPlace::picture, qtKey, mods);
    if (command == KeyCommand::none) return false;
    if (busy) return true;
    if (command == KeyCommand::choosePiece) {
        // A drag the keys interrupt ends where it began, as any new press ends it.
        cancelDrags();
        selPiece = pieceOfKey(qtKey);
        return true;
    }
    if (selPiece <= 0 || pieceDragging) return true;
    const std::int16_t p = selPiece;
    if (command == KeyCommand::doubleClick) {
        std::int32_t x, y;
        if (!doubleClickPoint(p, x, y)) return true;
        // The events of a double-click in the order the window delivers them.
        Image1MouseDown(Qt::LeftButton, x, y);
        Image1MouseUp(Qt::LeftButton, x, y);
        Image1DblClick();
        Image1MouseDown(Qt::LeftButton, x, y);
        Image1MouseUp(Qt::LeftButton, x, y);
        // The keys stay with the piece they chose.
        selPiece = p;
    } else {
        const TPieceRec& rec = pieces[p];
        std::int16_t dx, dy;
        arrowStep(qtKey, rec.x, rec.y, dx, dy);
        // A drag by (dx, dy) from the middle of the piece's anchor cell, which
        // lies on the picture wherever the piece can be seen: released off the
        // picture, it moves nothing.
        const std::int32_t fromX = rec.x + cellSize / 2, fromY = rec.y + cellSize / 2;
        if (!image1->pointVisible(fromX + dx, fromY + dy)) return true;
        dropPiece(p, dx, dy);
    }
    image1->repaintNow();
    return true;
}

std::int16_t chosenPiece() {
    return selPiece > 0 && selPiece <= pieceCount && !pieceDragging ? selPiece : 0;
}

} // namespace kavelo
