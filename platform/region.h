// A set of pixels, as the scene uses them: pieces, the board, the frame.
// Value type over QRegion; rectangles and polygons exclude their right and
// bottom edges, so shapes that only share an edge share no pixel.
#pragma once

#include <QPoint>
#include <QRegion>

namespace kavelo {

class Region {
  public:
    Region() = default;
    explicit Region(const QRegion& r) : r_(r) {}

    // The rectangle of pixels left <= x < right, top <= y < bottom.
    static Region rect(int left, int top, int right, int bottom);
    // The inside of a closed polygon, winding fill.
    static Region polygon(const QPoint* points, int count);

    void copyFrom(const Region& other) { r_ = other.r_; }
    // Sets this to a & b and answers whether the result has any pixel.
    bool setIntersection(const Region& a, const Region& b);
    void setDifference(const Region& a, const Region& b);
    void offset(int dx, int dy) { r_.translate(dx, dy); }
    bool contains(int x, int y) const { return r_.contains(QPoint(x, y)); }
    bool isEmpty() const { return r_.isEmpty(); }
    // The band two pixels wide and two high along the inside of the edge.
    Region innerFrame() const;

    const QRegion& qt() const { return r_; }
    friend bool operator==(const Region& a, const Region& b) { return a.r_ == b.r_; }

  private:
    QRegion r_;
};

// Number of pixels in a region.
long long pixelCount(const Region& r);

} // namespace kavelo
