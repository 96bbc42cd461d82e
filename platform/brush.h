// SPDX-License-Identifier: GPL-3.0-or-later
// A solid brush: a colour to fill with. Colours in the program are written as
// 0x00BBGGRR (blue in the high byte), the way the window's colour is given.
#pragma once

#include <QColor>
#include <cstdint>

namespace kavelo {

constexpr QRgb rgbFromBgr(std::uint32_t bgr) {
    return qRgb(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

class Brush {
  public:
    Brush() = default;
    explicit Brush(std::uint32_t bgr) : color_(rgbFromBgr(bgr)) {}
    void setColor(std::uint32_t bgr) { color_ = QColor(rgbFromBgr(bgr)); }
    const QColor& color() const { return color_; }

  private:
    QColor color_;
};

} // namespace kavelo
