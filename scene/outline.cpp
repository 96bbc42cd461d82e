// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene/outline.h"

#include "core/space_pieces.h"
#include "scene/layout.h"

namespace kavelo {

Region orientRgn[orientTotal + 1];
int traceGrid[boardCells];
QPoint tracePoints[13];
int tracePointCount;

namespace {
constexpr int anchor = 10; // column 1, row 2: room above and to the left of every shape

void markShape(int o, int value) {
    for (const CellAt c : cellsOf(o, CellAt{colOf(anchor), rowOf(anchor)}))
        traceGrid[cellOf(c.col, c.row)] = value;
}
} // namespace

// Walks the outline clockwise, keeping the shape on its right. A corner is
// named by the cell whose top-left corner it is, so the four cells around
// corner v are v - 9 (up-left), v - 1 (up-right), v - 8 (down-left) and v
// (down-right). Each step is one cell side and adds one point, collinear
// points included; the walk ends back at the anchor's top-left corner.
void traceOutline(int o) {
    markShape(o, 1);
    int v = anchor;
    int x = 0, y = 0;
    int k = 0;
    tracePoints[0] = QPoint(0, 0);
    do {
        const int ul = traceGrid[v - 9], ur = traceGrid[v - 1];
        const int dl = traceGrid[v - 8], dr = traceGrid[v];
        if (ul == 0 && ur == 1) {
            v -= 1;
            y -= cellSize; // up
        } else if (dr == 1 && ur == 0) {
            v += 8;
            x += cellSize; // right
        } else if (dr == 0 && dl == 1) {
            v += 1;
            y += cellSize; // down
        } else if (ul == 1 && dl == 0) {
            v -= 8;
            x -= cellSize; // left
        }
        ++k;
        if (k < 13) tracePoints[k] = QPoint(x, y);
    } while (v != anchor && k < 12);
    tracePointCount = k; // the closing point equals the first and is left out
    orientRgn[o] = Region::polygon(tracePoints, tracePointCount);
    markShape(o, 0);
}

void traceAllOutlines() {
    for (int& g : traceGrid)
        g = 0;
    for (int o = 1; o <= orientTotal; ++o)
        traceOutline(o);
}

} // namespace kavelo
