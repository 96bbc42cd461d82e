// SPDX-License-Identifier: GPL-3.0-or-later
// Moving pieces by hand: dragging a piece's outline across the surface,
// snapping it to the grid, deciding whether it is fixed on the board, turning
// it by a double-click, and dragging the Solve button to another place.
//
// Everything here runs on the window's thread and only when no search runs
// (busy clear), except that a search may be started while a drag is in
// progress; cancelDrags() ends any drag before it starts. The drag state is
// written here and nowhere else.
#pragma once

#include <Qt>
#include <cstdint>

#include "platform/region.h"

class QWidget;

namespace kavelo {

// Piece dragging.
extern std::int16_t selPiece;     // piece grabbed by the last press that counted, 0 if it hit none
extern std::int32_t downX, downY; // where that press was (on the Solve button: button-relative)
extern std::int32_t lastX, lastY; // where the outline was last put
extern bool pieceDragging;        // a piece's outline is on the surface

// Solve-button relocation.
extern std::int32_t solBtnLeft, solBtnTop;
extern std::int16_t solBtnWidth, solBtnHeight;
extern Region solBtnRgn; // the button's rectangle on the surface
extern bool btnDragging;

// Shows the white outline of dragRgn, or removes it: exclusive-or, so a second
// call at the same place restores every pixel.
void toggleDragOutline();

// The correction that pulls an origin's x (y) onto the grid: within 4 pixels
// of a grid line on either side it is pulled onto the line, else left alone.
std::int16_t snapX(std::int16_t x);
std::int16_t snapY(std::int16_t y);

// The mouse on the drawing surface, in surface coordinates. The window handles
// a right-button release itself (it opens the options); the others come here.
void Image1MouseDown(Qt::MouseButton button, std::int32_t x, std::int32_t y);
void Image1MouseMove(Qt::MouseButtons held, std::int32_t x, std::int32_t y);
void Image1MouseUp(Qt::MouseButton button, std::int32_t x, std::int32_t y);
// Turns the piece under the last press to its next orientation.
void Image1DblClick();

// Fixing: the one road by which a piece changes place and is found fixed or free.
void movePiece(std::int16_t p, std::int16_t dx, std::int16_t dy);
void movePieceBy(std::int16_t p, std::int16_t dx, std::int16_t dy);
void tryPlace(std::int16_t p);
bool canPlace(std::int16_t p);
void setPlaced(std::int16_t p, bool on);

// Takes the Solve button's place and size, at start-up.
void takeSolveButtonPlace(QWidget* button);
// The mouse on the Solve button, in button coordinates.
void getSolutionBtnMouseDown(Qt::MouseButton button, std::int32_t x, std::int32_t y);
void getSolutionBtnMouseMove(Qt::MouseButtons held, std::int32_t x, std::int32_t y);
void getSolutionBtnMouseUp(Qt::MouseButton button, std::int32_t x, std::int32_t y);

// Ends any drag in progress without moving anything and removes its outline.
// Called before a search starts, so that no outline outlives the picture it was
// drawn on, and by every press that starts a drag, in case a release never came.
void cancelDrags();

} // namespace kavelo
