// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/pictures.h"

namespace kavelo::testing {

// Compares two pictures pixel by pixel, reporting the first difference in row order or counting
// them all, and paints regions one pixel at a time.
QString firstDifference(const QImage& got, const QImage& want) {
    if (got.size() != want.size()) return "different sizes";
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            if (got.pixel(x, y) != want.pixel(x, y))
                return QString("(%1, %2): got %3, want %4")
                    .arg(x)
                    .arg(y)
                    .arg(got.pixel(x, y) & 0xFFFFFF, 6, 16, QChar('0'))
                    .arg(want.pixel(x, y) & 0xFFFFFF, 6, 16, QChar('0'));
    return {};
}

// The bounds come from a alone, so b must be at least as large.
int changedPixels(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

void fillShape(QImage& img, const QRegion& r, QRgb color) {
    // QRect's bottom() and right() are the last pixels inside, hence <= in both loops.
    for (const QRect& rect : r)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (img.rect().contains(x, y)) img.setPixel(x, y, color);
}

} // namespace kavelo::testing
