// SPDX-License-Identifier: GPL-3.0-or-later
#include "placement/solve_button.h"

#include <QWidget>

#include "model/settings.h"
#include "placement/dragging.h"
#include "scene/layout.h"

namespace kavelo {

std::int32_t solBtnLeft, solBtnTop;
std::int16_t solBtnWidth, solBtnHeight;
Region solBtnRgn;

namespace {
QWidget* solveButton;
} // namespace

void takeSolveButtonPlace(QWidget* button) {
    solveButton = button;
    solBtnLeft = button->x();
    solBtnTop = button->y();
    solBtnWidth = static_cast<std::int16_t>(button->width());
    solBtnHeight = static_cast<std::int16_t>(button->height());
    solBtnRgn = Region::rect(0, 0, solBtnWidth, solBtnHeight);
    solBtnRgn.offset(solBtnLeft, solBtnTop);
    btnDragging = false;
}

// Any button starts a relocation; a disabled button gets no mouse input at all.
void getSolutionBtnMouseDown(Qt::MouseButton, std::int32_t x, std::int32_t y) {
    if (solBtnFixedOn) return;
    cancelDrags(); // a second button, or a drag whose release never came: start afresh
    btnDragging = true;
    solBtnLeft = solveButton->x();
    solBtnTop = solveButton->y();
    lastX = downX = x;
    lastY = downY = y;
    dragRgn.copyFrom(solBtnRgn);
    toggleDragOutline();
}

// Button coordinates serve as they are: the button stays put during the drag,
// so differences of them are differences on the surface.
void getSolutionBtnMouseMove(Qt::MouseButtons held, std::int32_t x, std::int32_t y) {
    if (!(held & Qt::LeftButton) || !btnDragging) return;
    followPointer(x, y);
}

// The button lands where the outline was last put, if the release is on the picture.
void getSolutionBtnMouseUp(Qt::MouseButton, std::int32_t x, std::int32_t y) {
    if (!btnDragging) return;
    const int left = solveButton->x(), top = solveButton->y();
    if (image1->pointVisible(x + left, y + top)) {
        solBtnLeft = left + (lastX - downX);
        solBtnTop = top + (lastY - downY);
        solveButton->move(solBtnLeft, solBtnTop);
        solBtnRgn.offset(lastX - downX, lastY - downY);
        toggleDragOutline();
        solveButton->repaint();
    } else {
        toggleDragOutline();
    }
    btnDragging = false;
    // The outline's removal reaches the screen too, where the button does not cover it.
    image1->repaintNow();
}

} // namespace kavelo
