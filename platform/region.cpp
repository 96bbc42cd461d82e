// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/region.h"

#include <QPolygon>

namespace kavelo {

Region Region::rect(int left, int top, int right, int bottom) {
    return Region(QRegion(left, top, right - left, bottom - top));
}

Region Region::polygon(const QPoint* points, int count) {
    return Region(QRegion(QPolygon(QList<QPoint>(points, points + count)), Qt::WindingFill));
}

void Region::knowFrame() const {
    if (frameKnown_) return;
    const QRegion& r = shape_;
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
}

const QRegion& Region::qt() const {
    if (!origin_.isNull()) {
        shape_.translate(origin_);
        if (frameKnown_) frame_.translate(origin_);
        origin_ = QPoint();
    }
    return shape_;
}

bool Region::setIntersection(const Region& a, const Region& b) {
    QRegion r = a.qt().intersected(b.qt());
    shape_.swap(r);
    origin_ = QPoint();
    frameKnown_ = false;
    return !shape_.isEmpty();
}

void Region::setDifference(const Region& a, const Region& b) {
    QRegion r = a.qt().subtracted(b.qt());
    shape_.swap(r);
    origin_ = QPoint();
    frameKnown_ = false;
}

Region Region::innerFrame() const {
    knowFrame();
    Region f(frame_);
    f.origin_ = origin_;
    return f;
}

long long pixelCount(const Region& r) {
    long long n = 0;
    for (const QRect& rect : r.shape())
        n += static_cast<long long>(rect.width()) * rect.height();
    return n;
}

} // namespace kavelo
