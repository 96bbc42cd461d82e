// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mouse_relay.h"

#include <QMouseEvent>
#include <QWidget>

namespace kavelo {

// An event filter on the control turns its mouse events into signals before the control itself
// handles them, and consumes none.
MouseRelay::MouseRelay(QWidget* control) : QObject(control) {
    control->installEventFilter(this);
}

bool MouseRelay::eventFilter(QObject* watched, QEvent* e) {
    auto* control = static_cast<QWidget*>(watched);
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        // A disabled control gets no mouse input, whatever reaches its filters.
        control->setAttribute(Qt::WA_NoMousePropagation, control->isEnabled());
        // Propagation was just switched back on for the disabled control, so the event it ignores
        // can go on to its parent.
        if (!control->isEnabled()) return false;
        const auto* m = static_cast<QMouseEvent*>(e);
        const QPoint pt = m->position().toPoint();
        if (e->type() == QEvent::MouseMove)
            emit moved(m->buttons(), pt.x(), pt.y());
        else if (e->type() == QEvent::MouseButtonRelease)
            emit released(m->button(), pt.x(), pt.y());
        else
            emit pressed(m->button(), pt.x(), pt.y());
        break;
    }
    default:
        break;
    }
    // The base filter returns false, so the control still gets the event after the signal has gone
    // out.
    return QObject::eventFilter(watched, e);
}

} // namespace kavelo
