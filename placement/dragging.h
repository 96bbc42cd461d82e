// SPDX-License-Identifier: GPL-3.0-or-later
// The mouse on the drawing surface: a press grabs a piece and shows its white
// outline, a held left button moves the outline, a release moves the piece
// there and snaps it onto the grid, a double-click turns it. The drag state
// is written in placement/ and nowhere else.
#pragma once

#include <Qt>
#include <cstdint>

namespace kavelo {

extern std::int16_t selPiece;     // piece grabbed by the last press that counted, 0 if it hit none
extern std::int32_t downX, downY; // where that press was (on the Solve button: button-relative)
extern std::int32_t lastX, lastY; // where the outline was last put
extern bool pieceDragging;        // a piece's outline is on the surface
extern bool btnDragging;          // the Solve button's outline is on the surface

// Shows the white outline of dragRgn, or removes it: exclusive-or, so a second
// call at the same place restores every pixel.
void toggleDragOutline();
// Moves the outline by the pointer's travel since it was last put, and shows it.
void followPointer(std::int32_t x, std::int32_t y);

// The correction that pulls an origin's x (y) onto the grid: within 4 pixels
// of a grid line on either side it is pulled onto the line, else left alone.
std::int16_t snapX(std::int16_t x);
std::int16_t snapY(std::int16_t y);

// The mouse on the drawing surface, in surface coordinates. The window handles
// a right-button release itself (it opens the options); the others come here.
void Image1MouseDown(Qt::MouseButton button, std::int32_t x, std::int32_t y);
void Image1MouseMove(Qt::MouseButtons held, std::int32_t x, std::int32_t y);
void Image1MouseUp(Qt::MouseButton button, std::int32_t x, std::int32_t y);
// The drop that ends a drag of piece p by (dx, dy), on the picture: the piece
// moves by that much, then its origin is pulled onto the grid if it lies on
// the board or the frame; elsewhere the drop becomes the piece's home.
void dropPiece(std::int16_t p, std::int16_t dx, std::int16_t dy);
// Turns the piece under the last press to its next orientation.
void Image1DblClick();

// Ends any drag in progress without moving anything and removes its outline.
// Called before a search starts, so that no outline outlives the picture it was
// drawn on, and by every press that starts a drag, in case a release never came.
void cancelDrags();

} // namespace kavelo
