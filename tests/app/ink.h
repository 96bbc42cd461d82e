// SPDX-License-Identifier: GPL-3.0-or-later
// Where a control's own pixels land on the screen, to check that its text
// fits where the form places it.
#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

namespace kavelo::testing {

// The box around the pixels that w paints over its parent, in the parent's
// coordinates: what changes in the parent's picture when w is hidden.
inline QRect inkBox(QWidget* w) {
    QWidget* parent = w->parentWidget();
    const QImage with = parent->grab().toImage();
    w->hide();
    const QImage without = parent->grab().toImage();
    w->show();
    QRect box;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) box |= QRect(x, y, 1, 1);
    return box;
}

// The area inside a frame's lines of the given width, in its parent's coordinates.
inline QRect insideLines(const QWidget* frame, int lineWidth) {
    return frame->geometry().adjusted(lineWidth, lineWidth, -lineWidth, -lineWidth);
}

} // namespace kavelo::testing
