// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene/layout.h"

#include "scene/outline.h"

namespace kavelo {

// Turns cell and piece numbers into pixel regions that the painting code fills and frames. Set-up
// runs in order: surface, board geometry, outlines, then tray. Afterwards setPieceShape and
// shiftPiece keep each piece's record and region in step.
ImageControl* image1;
std::int16_t boardLeft, boardTop, frameWidth;
Region boardRgn, outerRgn, frameRgn, workRgn, dragRgn;
Region pieceRgn[pieceCount + 1];
Brush pieceBrush, edgeBrush, fixedBrush, dragBrush, bgBrush, frameBrush;
Brush* pieceFill[pieceCount + 1];

void prepareSurface(ImageControl* image) {
    image1 = image;
    image1->clear(QColor(rgbFromBgr(formColorBgr)));
    workRgn = Region::rect(0, 0, 1, 1);
    dragRgn = Region::rect(0, 0, 1, 1);
}

void buildBoardAndPieces(int titlePanelHeight) {
    boardLeft = 30;
    boardTop = static_cast<std::int16_t>(titlePanelHeight + 50);
    frameWidth = 4;

    boardRgn = Region::rect(0, 0, 10 * cellSize, 6 * cellSize);
    boardRgn.offset(boardLeft, boardTop);
    frameRgn = Region::rect(0, 0, 10 * cellSize + 2 * frameWidth, 6 * cellSize + 2 * frameWidth);
    frameRgn.offset(boardLeft - frameWidth, boardTop - frameWidth);
    // The full 208 x 128 rectangle is saved before the board is cut out, leaving frameRgn a ring 4
    // pixels wide.
    outerRgn.copyFrom(frameRgn);
    frameRgn.setDifference(outerRgn, boardRgn);

    frameBrush.setColor(grayBgr);
    pieceBrush.setColor(tealBgr);
    edgeBrush.setColor(blackBgr);
    fixedBrush.setColor(blueBgr);
    dragBrush.setColor(whiteBgr);
    bgBrush.setColor(formColorBgr);

    // Must precede the loop below, since setPieceShape copies its regions from orientRgn.
    traceAllOutlines();

    // The tray: a step of 27 pixels to the right, odd pieces 30 pixels lower.
    for (std::int16_t i = 1; i <= pieceCount; ++i) {
        TPieceRec& p = pieces[i];
        p.placed = false;
        p.numOrient = orientCount[i];
        p.cell = 0;
        // Piece 1 lands at (27, boardTop + 173), piece 2 at (54, boardTop + 146).
        setPieceShape(i, PieceOrient{1}, 27 * i, boardTop + 7 * cellSize + 3 * i + 30 * (i % 2));
        p.homeX = p.x;
        p.homeY = p.y;
        pieceFill[i] = &pieceBrush;
    }
}

void buildScene(ImageControl* image, int titlePanelHeight) {
    prepareSurface(image);
    buildBoardAndPieces(titlePanelHeight);
}

std::int16_t cellAtCorner(std::int32_t x, std::int32_t y) {
    const std::int32_t dx = x - boardLeft, dy = y - boardTop;
    // The board test comes first in effect: it rules out negative offsets. With dx 40 and dy 20
    // the result is column 3, row 1, as columns count from 1 and rows from 0.
    if (!boardRgn.contains(x, y) || dx % cellSize != 0 || dy % cellSize != 0) return 0;
    return cellOf(dx / cellSize + 1, dy / cellSize);
}

void setPieceShape(int p, PieceOrient orient, std::int32_t x, std::int32_t y) {
    TPieceRec& rec = pieces[p];
    rec.orient = orient;
    rec.x = x;
    rec.y = y;
    // The copy replaces the old region, so the offset that follows is absolute and never
    // accumulates.
    pieceRgn[p].copyFrom(orientRgn[globalOrient(static_cast<std::int16_t>(p))]);
    pieceRgn[p].offset(x, y);
}

void shiftPiece(int p, std::int32_t dx, std::int32_t dy) {
    TPieceRec& rec = pieces[p];
    rec.x += dx;
    rec.y += dy;
    pieceRgn[p].offset(dx, dy);
}

} // namespace kavelo
