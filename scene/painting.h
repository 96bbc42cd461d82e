// SPDX-License-Identifier: GPL-3.0-or-later
// Every operation that paints the scene onto the drawing surface. Only
// animPut, animTake, showSolution and redrawBoard put the result on the
// screen; the others leave the repaint to their callers.
#pragma once

namespace kavelo {

void drawPiece(int p);
void erasePiece(int p);
void repairFrame(int p);
void redrawOverlaps(int p);
void animPut();
void animTake();
void showSolution();
void eraseFreePieces();
void redrawBoard();

} // namespace kavelo
