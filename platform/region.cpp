#include "platform/region.h"

#include <QPolygon>

namespace kavelo {

Region Region::rect(int left, int top, int right, int bottom) {
    return Region(QRegion(left, top, right - left, bottom - top));
}

Region Region::polygon(const QPoint* points, int count) {
    return Region(QRegion(QPolygon(QList<QPoint>(points, points + count)), Qt::WindingFill));
}

bool Region::setIntersection(const Region& a, const Region& b) {
    r_ = a.r_.intersected(b.r_);
    return !r_.isEmpty();
}

void Region::setDifference(const Region& a, const Region& b) {
    r_ = a.r_.subtracted(b.r_);
}

Region Region::innerFrame() const {
    const QRegion inside = r_.translated(-2, 0) & r_.translated(2, 0) & r_.translated(0, -2) &
                           r_.translated(0, 2) & r_;
    return Region(r_.subtracted(inside));
}

long long pixelCount(const Region& r) {
    long long n = 0;
    for (const QRect& rect : r.qt())
        n += static_cast<long long>(rect.width()) * rect.height();
    return n;
}

} // namespace kavelo
