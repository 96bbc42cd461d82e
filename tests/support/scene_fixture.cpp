// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/scene_fixture.h"

#include "model/hooks.h"
#include "model/search.h"
#include "model/settings.h"
#include "scene/layout.h"
#include "scene/outline.h"

namespace kavelo::testing {

// Puts a scene on one shared surface and works out the expected shapes from the orientation
// tables. freshScene resets the shared state and rebuilds the scene, so a test calls it before it
// reads the canvas. The expected pictures come from plain cell squares or from pixel tests on a
// region.
ImageControl* surface() {
    static ImageControl* image = [] {
        auto* i = new ImageControl;
        i->resize(clientWidth, clientHeight);
        return i;
    }();
    return image;
}

void freshScene(int panelHeight) {
    hooks = Hooks{};
    surface()->canvas().fill(Qt::white);
    buildScene(surface(), panelHeight);
    initSolver();
    setDefaultSettings();
    soundOn = false;
}

QImage& canvas() {
    return image1->canvas();
}

std::vector<QPoint> cellsOf(int o) {
    // The offsets leave out the anchor itself, so it is put in first as (0, 0).
    std::vector<QPoint> cells{{0, 0}};
    for (int d : orientOffsets[o]) {
        const auto [dcol, drow] = stepOf(d);
        cells.emplace_back(dcol, drow);
    }
    return cells;
}

QRegion squaresOf(int o, int x, int y) {
    QRegion r;
    for (QPoint c : cellsOf(o))
        r += QRect(x + c.x() * 20, y + c.y() * 20, 20, 20);
    return r;
}

Region orientAt(int o, int x, int y) {
    Region r;
    r.copyFrom(orientRgn[o]);
    r.offset(x, y);
    return r;
}

bool sameRegion(const Region& a, const QRegion& b) {
    return a.qt().xored(b).isEmpty();
}

bool nearEdge(const Region& r, int x, int y) {
    // A pixel in r's leftmost column fails at x - 1, the next one at x - 2, and the third passes
    // on that side.
    for (int d : {1, 2})
        if (!r.contains(x - d, y) || !r.contains(x + d, y) || !r.contains(x, y - d) ||
            !r.contains(x, y + d))
            return true;
    return false;
}

void paintShape(QImage& img, const Region& r, QRgb fill) {
    // Only the box is clipped to the picture; nearEdge sees the whole region, so the picture's
    // border never counts as a piece's edge.
    const QRect box = r.qt().boundingRect() & img.rect();
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (r.contains(x, y)) img.setPixel(x, y, nearEdge(r, x, y) ? black : fill);
}

} // namespace kavelo::testing
