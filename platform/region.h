// SPDX-License-Identifier: GPL-3.0-or-later
// A set of pixels, as the scene uses them: pieces, the board, the frame.
// Value type over QRegion; rectangles and polygons exclude their right and
// bottom edges, so shapes that only share an edge share no pixel.
//
// A region is kept as a shape and an origin it is moved by, and carries its
// inner frame once that has been worked out. Copying and moving a region
// therefore allocate nothing, however often a piece is laid out anew; the
// shape is moved into place only when it is combined with another region or
// handed out as one QRegion.
#pragma once

#include <QPoint>
#include <QRegion>

namespace kavelo {

class Region {
  public:
    Region() = default;
    explicit Region(const QRegion& r) : shape_(r) {}

    // The rectangle of pixels left <= x < right, top <= y < bottom.
    static Region rect(int left, int top, int right, int bottom);
    // The inside of a closed polygon, winding fill.
    static Region polygon(const QPoint* points, int count);

    // Shares other's pixels and its inner frame, which other works out now if
    // it has not yet, so that every later copy finds it.
    void copyFrom(const Region& other);
    // Sets this to a & b and answers whether the result has any pixel.
    bool setIntersection(const Region& a, const Region& b);
    void setDifference(const Region& a, const Region& b);
    void offset(int dx, int dy) { origin_ += QPoint(dx, dy); }
    bool contains(int x, int y) const { return shape_.contains(QPoint(x, y) - origin_); }
    bool isEmpty() const { return shape_.isEmpty(); }
    QRect boundingRect() const { return shape_.boundingRect().translated(origin_); }
    // The band two pixels wide and two high along the inside of the edge.
    Region innerFrame() const;

    // The region is shape() moved by origin(); the drawing surface paints it so.
    const QRegion& shape() const { return shape_; }
    QPoint origin() const { return origin_; }
    // The region as one QRegion.
    const QRegion& qt() const;

    // The same at a display's scale (device pixels per pixel of ours): the
    // region is deviceShape(s) moved by deviceOrigin(s). Every edge goes to
    // the device pixel nearest to it, so an edge the scene draws at one place
    // is one device edge wherever it comes from. The band along the inside of
    // the edge is worked out in device pixels, round(2 * s) wide all round,
    // so that every piece's edge has one width on the screen. At scale 1 all
    // three are the region's own pixels. Kept once worked out, and shared by
    // copies, as the frame is.
    const QRegion& deviceShape(double s) const;
    const QRegion& deviceFrame(double s) const;
    QPoint deviceOrigin(double s) const;
    friend bool operator==(const Region& a, const Region& b) { return a.qt() == b.qt(); }

  private:
    void knowFrame() const;

    // Moving the shape into place and working out the frame change how the
    // region is kept, not which pixels it holds.
    mutable QRegion shape_;
    mutable QPoint origin_;
    mutable QRegion frame_; // the inner frame of shape_, once frameKnown_
    mutable bool frameKnown_ = false;
    mutable QRegion deviceShape_, deviceFrame_; // at deviceScale_, 0 if not worked out
    mutable double deviceScale_ = 0;
    mutable double deviceFrameScale_ = 0;
};

// The device pixel edge nearest to a pixel edge of ours at scale s.
int toDevice(int v, double s);

// Number of pixels in a region.
long long pixelCount(const Region& r);

} // namespace kavelo
