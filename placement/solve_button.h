// SPDX-License-Identifier: GPL-3.0-or-later
// Dragging the Solve button to another place, while "Solve.Button.Fixed" is
// off: its outline follows the pointer, and the button lands where the
// outline was last drawn if the release is on the picture.
#pragma once

#include <Qt>
#include <cstdint>

#include "platform/region.h"

class QWidget;

namespace kavelo {

extern std::int32_t solBtnLeft, solBtnTop;
extern std::int16_t solBtnWidth, solBtnHeight;
extern Region solBtnRgn; // the button's rectangle on the surface

// Takes the Solve button's place and size, at start-up.
void takeSolveButtonPlace(QWidget* button);
// The mouse on the Solve button, in button coordinates.
void getSolutionBtnMouseDown(Qt::MouseButton button, std::int32_t x, std::int32_t y);
void getSolutionBtnMouseMove(Qt::MouseButtons held, std::int32_t x, std::int32_t y);
void getSolutionBtnMouseUp(Qt::MouseButton button, std::int32_t x, std::int32_t y);

} // namespace kavelo
