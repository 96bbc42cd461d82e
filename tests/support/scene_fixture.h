// SPDX-License-Identifier: GPL-3.0-or-later
// A scene on a surface of the window's size, built as the main window builds
// it, and helpers that work out shapes and paint pieces independently of the
// painting code under test.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <vector>

#include "platform/image_control.h"
#include "platform/region.h"
#include "support/colors.h"
#include "support/pictures.h"

namespace kavelo::testing {

// One surface for the whole run, of the window's size.
ImageControl* surface();

// The scene as the window's creation leaves it before its first search:
// pieces in the tray, empty board, default settings, sound off, no hooks.
void freshScene(int panelHeight = 68);

// The bitmap of the scene's surface.
QImage& canvas();

// The cells of orientation o as (column, row) steps from its anchor.
std::vector<QPoint> cellsOf(int o);

// The five cell squares of orientation o with the anchor's top-left at (x, y).
QRegion squaresOf(int o, int x, int y);

// The outline region of orientation o moved to (x, y).
Region orientAt(int o, int x, int y);

bool sameRegion(const Region& a, const QRegion& b);

// Whether a pixel of r lies within two pixels of r's edge, going left, right, up or down.
bool nearEdge(const Region& r, int x, int y);

// A piece as it should look: its fill, and black two pixels deep along the inside of its edge.
void paintShape(QImage& img, const Region& r, QRgb fill);

} // namespace kavelo::testing
