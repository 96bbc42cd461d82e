// SPDX-License-Identifier: GPL-3.0-or-later
// Comparing pictures pixel by pixel, with a readable failure.
#pragma once

#include <QImage>
#include <QRegion>
#include <QString>
#include <QtTest>

namespace kavelo::testing {

// The first pixel where two pictures differ, or nothing.
QString firstDifference(const QImage& got, const QImage& want);
int changedPixels(const QImage& a, const QImage& b);
// Paints every pixel of r that lies on the picture.
void fillShape(QImage& img, const QRegion& r, QRgb color);

#define KAVELO_COMPARE_IMAGES(got, want)                                                           \
    do {                                                                                           \
        const QString diff_ = kavelo::testing::firstDifference((got), (want));                     \
        QVERIFY2(diff_.isEmpty(), qPrintable(diff_));                                              \
    } while (false)

} // namespace kavelo::testing
