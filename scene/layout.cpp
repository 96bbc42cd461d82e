#include "scene/layout.h"

#include "scene/outline.h"

namespace kavelo {

ImageControl* image1;
std::int16_t boardLeft, boardTop, frameWidth;
Region boardRgn, outerRgn, frameRgn, workRgn, dragRgn;
Region pieceRgn[pieceCount + 1];
Brush pieceBrush, edgeBrush, fixedBrush, dragBrush, bgBrush, frameBrush;

void prepareSurface(ImageControl* image, std::uint32_t formColorBgr) {
    image1 = image;
    image1->canvas().fill(QColor(rgbFromBgr(formColorBgr)));
    workRgn = Region::rect(0, 0, 1, 1);
    dragRgn = Region::rect(0, 0, 1, 1);
}

void buildBoardAndPieces(int titlePanelHeight, std::uint32_t formColorBgr) {
    boardLeft = 30;
    boardTop = static_cast<std::int16_t>(titlePanelHeight + 50);
    frameWidth = 4;

    boardRgn = Region::rect(0, 0, 10 * cellSize, 6 * cellSize);
    boardRgn.offset(boardLeft, boardTop);
    frameRgn = Region::rect(0, 0, 10 * cellSize + 2 * frameWidth, 6 * cellSize + 2 * frameWidth);
    frameRgn.offset(boardLeft - frameWidth, boardTop - frameWidth);
    outerRgn.copyFrom(frameRgn);
    frameRgn.setDifference(outerRgn, boardRgn);

    frameBrush.setColor(grayBgr);
    pieceBrush.setColor(tealBgr);
    edgeBrush.setColor(blackBgr);
    fixedBrush.setColor(blueBgr);
    dragBrush.setColor(whiteBgr);
    bgBrush.setColor(formColorBgr);

    traceAllOutlines();

    // The tray: a step of 27 pixels to the right, odd pieces 30 pixels lower.
    for (std::int16_t i = 1; i <= pieceCount; ++i) {
        TPieceRec& p = pieces[i];
        p.rgn = &pieceRgn[i];
        p.placed = false;
        p.orient = 1;
        p.numOrient = orientCount[i];
        p.cell = 0;
        p.x = 27 * i;
        p.y = boardTop + 7 * cellSize + 3 * i + 30 * (i % 2);
        p.homeX = p.x;
        p.homeY = p.y;
        pieceRgn[i].copyFrom(orientRgn[globalOrient(i)]);
        pieceRgn[i].offset(p.x, p.y);
        p.fill = &pieceBrush;
        p.edge = &edgeBrush;
    }
}

void buildScene(ImageControl* image, int titlePanelHeight, std::uint32_t formColorBgr) {
    prepareSurface(image, formColorBgr);
    buildBoardAndPieces(titlePanelHeight, formColorBgr);
}

} // namespace kavelo
