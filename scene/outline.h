// SPDX-License-Identifier: GPL-3.0-or-later
// The outline regions of the 63 orientations, traced once at start-up as
// clockwise rectilinear polygons around their five cells.
#pragma once

#include <QPoint>

#include "model/board.h"
#include "platform/region.h"

namespace kavelo {

// Region o covers exactly the five 20 x 20 cell squares of orientation o, with
// its origin at the top-left corner of the anchor cell.
extern Region orientRgn[orientTotal + 1]; // [1..63]

// Scratch grid of the walk, indexed like the board; all zero between tracings.
extern int traceGrid[boardCells];
// The corners of the last outline traced; the longest has 12, plus the closing point.
extern QPoint tracePoints[13];
extern int tracePointCount;

void traceOutline(int o);
void traceAllOutlines();

} // namespace kavelo
