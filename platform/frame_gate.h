// SPDX-License-Identifier: GPL-3.0-or-later
// At most one showing a display frame. While a search runs the window could
// put thousands of pictures and counts a second on the screen, more than any
// screen shows; one asked for within a frame of the last is held back and
// made once that frame is over, however many were asked for meanwhile.
#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

namespace kavelo {

class FrameGate : public QObject {
  public:
    // show makes a showing that was held back; it calls shown() itself.
    explicit FrameGate(std::function<void()> show, QObject* parent = nullptr);

    // Whether a frame of the given length has passed since the last showing.
    // If not and hold is set, show runs once it has, unless a showing comes first.
    bool open(std::chrono::microseconds frame, bool hold = true);
    // Every showing calls this: the frame starts anew, and nothing is held any more.
    void shown();
    // A showing is held back.
    bool holding() const { return late_.isActive(); }

  private:
    std::chrono::steady_clock::time_point last_;
    QTimer late_;
};

} // namespace kavelo
