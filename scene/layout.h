// SPDX-License-Identifier: GPL-3.0-or-later
// The scene's geometry in pixels, the regions and brushes made once at
// start-up, and the first places of the twelve pieces in the tray.
#pragma once

#include <cstdint>

#include "model/board.h"
#include "platform/brush.h"
#include "platform/image_control.h"
#include "platform/region.h"

namespace kavelo {

extern ImageControl* image1; // the drawing surface

constexpr std::int16_t cellSize = 20; // side of one board cell

extern std::int16_t boardLeft;  // 30
extern std::int16_t boardTop;   // title panel height + 50
extern std::int16_t frameWidth; // 4

extern Region boardRgn, outerRgn, frameRgn, workRgn, dragRgn;
// Each piece's shape at its place (its orientation's outline moved to its
// origin), and the brush it is filled with: pieceBrush while free, fixedBrush
// while fixed. Its edge is always edgeBrush. By piece number, [1..12].
extern Region pieceRgn[pieceCount + 1];
extern Brush* pieceFill[pieceCount + 1];

extern Brush pieceBrush, edgeBrush, fixedBrush, dragBrush, bgBrush, frameBrush;

// The window's colour, 0x00BBGGRR: red 172, green 216, blue 154. It is the
// background of the whole scene, the empty board included.
constexpr std::uint32_t formColorBgr = 10148012;
// The drawing surface's designed size: the main window's client area below the menu bar.
constexpr int clientWidth = 501;
constexpr int clientHeight = 369;

constexpr std::uint32_t tealBgr = 0x808000;
constexpr std::uint32_t blackBgr = 0x000000;
constexpr std::uint32_t blueBgr = 0xFF0000;
constexpr std::uint32_t whiteBgr = 0xFFFFFF;
constexpr std::uint32_t grayBgr = 0x808080;

// Top-left pixel of a board cell.
inline std::int32_t cellX(int cell) {
    return (cell / 8 - 1) * cellSize + boardLeft;
}
inline std::int32_t cellY(int cell) {
    return (cell % 8) * cellSize + boardTop;
}
// And back: the board cell whose top-left pixel is (x, y), or 0 (a wall,
// never a playing cell) when (x, y) is not a crossing of grid lines on the board.
std::int16_t cellAtCorner(std::int32_t x, std::int32_t y);

// Steps 1 and 2 of setting up the scene: the surface cleared to the window
// colour, and the two scratch regions. The Solve button's own set-up comes next.
void prepareSurface(ImageControl* image);
// The rest: geometry, board regions, brushes, outlines, and the pieces in the tray.
void buildBoardAndPieces(int titlePanelHeight);
// Both, in order.
void buildScene(ImageControl* image, int titlePanelHeight);

// The one place a piece's shape and place change together: piece p takes its
// orientation orient (1..numOrient) with its origin, the top-left corner of its
// anchor cell, at (x, y), and its region becomes that orientation's outline there.
void setPieceShape(int p, PieceOrient orient, std::int32_t x, std::int32_t y);
// Moves piece p, origin and region, by (dx, dy).
void shiftPiece(int p, std::int32_t dx, std::int32_t dy);

} // namespace kavelo
