// A scene on a surface of the window's size, built as the main window builds
// it, and a few helpers that paint and read pixels independently of the
// painting code under test.
#pragma once

#include <QtTest>

#include <vector>

#include "core/catalog.h"
#include "core/hooks.h"
#include "core/search.h"
#include "core/settings.h"
#include "platform/image_control.h"
#include "platform/region.h"
#include "scene/layout.h"
#include "scene/outline.h"

namespace kavelo::testing {

constexpr std::uint32_t windowColorBgr = 10148012;
const QRgb bg = qRgb(172, 216, 154);
const QRgb teal = qRgb(0, 128, 128);
const QRgb black = qRgb(0, 0, 0);
const QRgb blue = qRgb(0, 0, 255);
const QRgb gray = qRgb(128, 128, 128);
const QRgb marker = qRgb(255, 0, 0);

// One surface for the whole run, 501 x 369 like the window's.
inline ImageControl* surface() {
    static ImageControl* image = [] {
        auto* i = new ImageControl;
        i->resize(501, 369);
        return i;
    }();
    return image;
}

// The scene as the window's creation leaves it before its first search.
inline void freshScene(int panelHeight = 68) {
    hooks = Hooks{};
    surface()->canvas().fill(Qt::white);
    buildScene(surface(), panelHeight, windowColorBgr);
    initSolver();
    setDefaultSettings();
    soundOn = false;
}

inline QImage& canvas() {
    return image1->canvas();
}

// The cells of orientation o as (column, row) steps from its anchor.
inline std::vector<QPoint> cellsOf(int o) {
    std::vector<QPoint> cells{{0, 0}};
    for (int d : orientOffsets[o]) {
        const int dc = (d + 3) / 8; // rows run from 3 above to 4 below the anchor
        cells.emplace_back(dc, d - 8 * dc);
    }
    return cells;
}

// The five cell squares of orientation o with the anchor's top-left at (x, y).
inline QRegion squaresOf(int o, int x, int y) {
    QRegion r;
    for (QPoint c : cellsOf(o))
        r += QRect(x + c.x() * 20, y + c.y() * 20, 20, 20);
    return r;
}

inline Region orientAt(int o, int x, int y) {
    Region r;
    r.copyFrom(orientRgn[o]);
    r.offset(x, y);
    return r;
}

inline bool sameRegion(const Region& a, const QRegion& b) {
    return a.qt().xored(b).isEmpty();
}

// Whether a pixel of r lies within two pixels of r's edge, going left, right, up or down.
inline bool nearEdge(const Region& r, int x, int y) {
    for (int d : {1, 2})
        if (!r.contains(x - d, y) || !r.contains(x + d, y) || !r.contains(x, y - d) ||
            !r.contains(x, y + d))
            return true;
    return false;
}

// A piece as it should look: its fill, and black along the inside of its edge.
inline void paintShape(QImage& img, const Region& r, QRgb fill) {
    const QRect box = r.qt().boundingRect() & img.rect();
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (r.contains(x, y)) img.setPixel(x, y, nearEdge(r, x, y) ? black : fill);
}

inline void fillShape(QImage& img, const QRegion& r, QRgb color) {
    for (const QRect& rect : r)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (img.rect().contains(x, y)) img.setPixel(x, y, color);
}

// The first pixel where two pictures differ, for a readable failure.
inline QString firstDifference(const QImage& got, const QImage& want) {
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

inline int changedPixels(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

#define KAVELO_COMPARE_IMAGES(got, want)                                                           \
    do {                                                                                           \
        const QString diff_ = kavelo::testing::firstDifference((got), (want));                     \
        QVERIFY2(diff_.isEmpty(), qPrintable(diff_));                                              \
    } while (false)

} // namespace kavelo::testing

int runOutlineTests(int argc, char** argv);
int runLayoutTests(int argc, char** argv);
int runPaintingTests(int argc, char** argv);
