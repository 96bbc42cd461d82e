// SPDX-License-Identifier: GPL-3.0-or-later
// Tells what the mouse does on a control that has its own handling of it (a
// push button), in the control's own coordinates, without taking anything
// from the control: the button still works as a button. What the mouse does
// on an enabled control is the control's alone: a press the control itself
// has no use for (a push button's right or middle button) goes no further,
// not to the surface the control lies on. A disabled control takes no mouse
// input, so that goes to what lies under it, as on the classic platform.
#pragma once

#include <QObject>

class QWidget;

namespace kavelo {

class MouseRelay : public QObject {
    Q_OBJECT
  public:
    // Watches `control`; the relay belongs to it.
    explicit MouseRelay(QWidget* control);

  signals:
    // A double-click's second press comes as a press of its button.
    void pressed(Qt::MouseButton button, int x, int y);
    void moved(Qt::MouseButtons held, int x, int y);
    void released(Qt::MouseButton button, int x, int y);

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
};

} // namespace kavelo
