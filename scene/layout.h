// The scene's geometry in pixels, the regions and brushes made once at
// start-up, and the first places of the twelve pieces in the tray.
#pragma once

#include <cstdint>

#include "core/catalog.h"
#include "platform/brush.h"
#include "platform/image_control.h"
#include "platform/region.h"

namespace kavelo {

extern ImageControl* image1; // the drawing surface

extern std::int16_t boardLeft;  // 30
extern std::int16_t boardTop;   // title panel height + 50
extern std::int16_t frameWidth; // 4

extern Region boardRgn, outerRgn, frameRgn, workRgn, dragRgn;
extern Region pieceRgn[pieceCount + 1]; // [1..12], what pieces[p].rgn points at

extern Brush pieceBrush, edgeBrush, fixedBrush, dragBrush, bgBrush, frameBrush;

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

// Steps 1 and 2 of setting up the scene: the surface cleared to the window
// colour, and the two scratch regions. The Solve button's own set-up comes next.
void prepareSurface(ImageControl* image, std::uint32_t formColorBgr);
// The rest: geometry, board regions, brushes, outlines, and the pieces in the tray.
void buildBoardAndPieces(int titlePanelHeight, std::uint32_t formColorBgr);
// Both, in order.
void buildScene(ImageControl* image, int titlePanelHeight, std::uint32_t formColorBgr);

} // namespace kavelo
