// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/region.h"

#include <QPolygon>
#include <cmath>

namespace kavelo {

// A region is a shape plus an offset kept apart from it. The edge band and the device-pixel
// versions are worked out on first use and cached relative to the shape, so they hold while only
// the offset differs. Folding the offset in or replacing the shape marks stale what no longer
// fits.
Region Region::rect(int left, int top, int right, int bottom) {
    return Region(QRegion(left, top, right - left, bottom - top));
}

Region Region::polygon(const QPoint* points, int count) {
    return Region(QRegion(QPolygon(QList<QPoint>(points, points + count)), Qt::WindingFill));
}

void Region::knowFrame() const {
    if (frameKnown_) return;
    const QRegion& r = shape_;
    // A pixel is inside if the pixels two away on all four sides belong too. Of columns 0 to 9, 2
    // to 7 remain, leaving 0, 1, 8 and 9 as band; a shape four wide is all band.
    const QRegion inside =
        r.translated(-2, 0) & r.translated(2, 0) & r.translated(0, -2) & r.translated(0, 2) & r;
    frame_ = r.subtracted(inside);
    frameKnown_ = true;
}

void Region::copyFrom(const Region& other) {
    other.knowFrame();
    shape_ = other.shape_;
    origin_ = other.origin_;
    frame_ = other.frame_;
    frameKnown_ = true;
    deviceShape_ = other.deviceShape_;
    deviceFrame_ = other.deviceFrame_;
    deviceScale_ = other.deviceScale_;
    deviceFrameScale_ = other.deviceFrameScale_;
}

const QRegion& Region::qt() const {
    if (!origin_.isNull()) {
        shape_.translate(origin_);
        if (frameKnown_) frame_.translate(origin_);
        origin_ = QPoint();
        // Moved into place, the shape's edges round anew.
        deviceScale_ = deviceFrameScale_ = 0;
    }
    return shape_;
}

bool Region::setIntersection(const Region& a, const Region& b) {
    // Built aside before shape_ changes, so a or b may be this region.
    QRegion r = a.qt().intersected(b.qt());
    shape_.swap(r);
    origin_ = QPoint();
    frameKnown_ = false;
    deviceScale_ = deviceFrameScale_ = 0;
    return !shape_.isEmpty();
}

void Region::setDifference(const Region& a, const Region& b) {
    QRegion r = a.qt().subtracted(b.qt());
    shape_.swap(r);
    origin_ = QPoint();
    frameKnown_ = false;
    deviceScale_ = deviceFrameScale_ = 0;
}

int toDevice(int v, double s) {
    // Floor sends halves upward on both sides of zero: 1.5 gives 2, -1.5 gives -1.
    return static_cast<int>(std::floor(v * s + 0.5));
}

const QRegion& Region::deviceShape(double s) const {
    if (s == 1) return shape_;
    if (deviceScale_ != s) {
        QRegion d;
        for (const QRect& r : shape_) {
            const int left = toDevice(r.left(), s), top = toDevice(r.top(), s);
            // The far edge is rounded, not the width, so neighbours still meet: at 1.5, edges 0,
            // 1, 2 become 0, 2, 3.
            const int right = toDevice(r.left() + r.width(), s);
            const int bottom = toDevice(r.top() + r.height(), s);
            if (right > left && bottom > top) d += QRect(left, top, right - left, bottom - top);
        }
        deviceShape_ = d;
        deviceScale_ = s;
    }
    return deviceShape_;
}

const QRegion& Region::deviceFrame(double s) const {
    if (s == 1) {
        knowFrame();
        return frame_;
    }
    if (deviceFrameScale_ != s) {
        const QRegion& r = deviceShape(s);
        // At least one, since a shift of 0 would make everything inside and the band empty.
        const int w = std::max(1, toDevice(2, s));
        const QRegion inside =
            r.translated(-w, 0) & r.translated(w, 0) & r.translated(0, -w) & r.translated(0, w) & r;
        deviceFrame_ = r.subtracted(inside);
        deviceFrameScale_ = s;
    }
    return deviceFrame_;
}

QPoint Region::deviceOrigin(double s) const {
    return s == 1 ? origin_ : QPoint(toDevice(origin_.x(), s), toDevice(origin_.y(), s));
}

Region Region::innerFrame() const {
    knowFrame();
    Region f(frame_);
    f.origin_ = origin_;
    return f;
}

long long pixelCount(const Region& r) {
    long long n = 0;
    // A QRegion's rectangles never overlap, so their areas add up without counting a pixel twice.
    for (const QRect& rect : r.shape())
        n += static_cast<long long>(rect.width()) * rect.height();
    return n;
}

} // namespace kavelo
