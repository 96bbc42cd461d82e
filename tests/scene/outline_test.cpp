// SPDX-License-Identifier: GPL-3.0-or-later
// The 63 outline regions: traced once, each covering exactly its five cells.
#include <QtTest>

#include "model/board.h"
#include "model/hooks.h"
#include "model/search.h"
#include "model/settings.h"
#include "scene/layout.h"
#include "scene/outline.h"
#include "suites.h"
#include "support/scene_fixture.h"

#include <set>

using namespace kavelo;
using namespace kavelo::testing;

using Points = QList<QPoint>;

// Checks the outline regions against regions built from plain cell squares. The slots work on
// shared globals: a trace leaves its corner points in tracePoints, its scratch marks in traceGrid,
// and the next trace overwrites the points. So a slot that reads points calls traceOutline first,
// while region checks read orientRgn directly. Further slots compare hand-written corner lists,
// test moved copies for common pixels, and trace from a dirty grid.
class OutlineTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this once before the other slots, so they share one scene and none may rely on
    // a reset in between.
    void initTestCase() { freshScene(); }

    // Region o is exactly the five 20 x 20 squares, origin at the anchor's
    // top-left; its outline runs clockwise in unit steps, one point a step.
    void everyOutlineIsItsFiveCells() {
        for (int o = 1; o <= orientTotal; ++o) {
            const QByteArray what = "orientation " + QByteArray::number(o);
            QVERIFY2(sameRegion(orientRgn[o], squaresOf(o, 0, 0)), what);
            // Five cells of 400 pixels; the count would also expose expected squares that
            // overlapped one another.
            QVERIFY2(pixelCount(orientRgn[o]) == 2000, what);

            traceOutline(o);
            const int n = tracePointCount;
            // A pentomino with four inner seams has 5 * 4 - 2 * 4 = 12 edge steps. Piece 12
            // contains a 2 x 2 block, hence five seams and 10 steps.
            QVERIFY2(n == (pieceOfOrient[o] == 12 ? 10 : 12), what);
            QVERIFY2(tracePoints[0] == QPoint(0, 0) && tracePoints[1] == QPoint(20, 0), what);
            long long twiceArea = 0;
            for (int k = 0; k < n; ++k) {
                // The modulo joins the last point back to the first, so the closing step is
                // checked too.
                const QPoint a = tracePoints[k], b = tracePoints[(k + 1) % n];
                const QPoint step = b - a;
                // The length alone would admit a diagonal step such as (10, 10), so one axis must
                // be zero.
                QVERIFY2(step.manhattanLength() == 20 && (step.x() == 0 || step.y() == 0), what);
                // Shoelace sum: a single cell walked clockwise from (0, 0) gives 0 + 400 + 400 + 0
                // = 800, twice its 400 pixels.
                twiceArea +=
                    static_cast<long long>(a.x()) * b.y() - static_cast<long long>(b.x()) * a.y();
            }
            // Positive with y growing downwards: clockwise on the screen.
            QVERIFY2(twiceArea == 2 * 2000, what);
            for (int i = 0; i < boardCells; ++i)
                QVERIFY2(traceGrid[i] == 0, what);
        }
        QVERIFY(sameRegion(orientRgn[orientTotal], squaresOf(orientTotal, 0, 0)));
    }

    void tracedCorners_data() {
        QTest::addColumn<int>("orient");
        QTest::addColumn<Points>("corners");
        QTest::newRow("1 X") << 1
                             << Points{{0, 0},   {20, 0},  {20, -20}, {40, -20}, {40, 0},  {60, 0},
                                       {60, 20}, {40, 20}, {40, 40},  {20, 40},  {20, 20}, {0, 20}};
        // The anchor need not be the topmost cell: this shape rises to y = -60 from an origin at
        // its lower left.
        QTest::newRow("51 L reaching up")
            << 51 << Points{{0, 0},    {20, 0},   {20, -20}, {20, -40}, {20, -60}, {40, -60},
                            {40, -40}, {40, -20}, {40, 0},   {40, 20},  {20, 20},  {0, 20}};
        QTest::newRow("54 upright I")
            << 54 << Points{{0, 0},    {20, 0},  {20, 20}, {20, 40}, {20, 60}, {20, 80},
                            {20, 100}, {0, 100}, {0, 80},  {0, 60},  {0, 40},  {0, 20}};
        QTest::newRow("56 P") << 56 << Points{{0, 0},   {20, 0},  {20, 20}, {40, 20}, {40, 40},
                                              {40, 60}, {20, 60}, {0, 60},  {0, 40},  {0, 20}};
    }
    void tracedCorners() {
        QFETCH(int, orient);
        QFETCH(Points, corners);
        traceOutline(orient);
        // Comparing whole lists fixes the starting corner and the direction as well as the set of
        // points.
        QCOMPARE(Points(tracePoints, tracePoints + tracePointCount), corners);
    }

    // Moved copies of two outlines share a pixel exactly when the shapes share
    // a cell: touching along an edge or at a corner is no overlap.
    void overlapIsSharingACell() {
        // These counts keep the test from passing without having met enough of both cases.
        int touchingOnly = 0, overlapping = 0;
        Region a, b, common;
        for (int oa = 1; oa <= orientTotal; ++oa) {
            a = orientAt(oa, 100, 100);
            std::set<std::pair<int, int>> cellsA;
            for (QPoint c : cellsOf(oa))
                cellsA.insert({c.x(), c.y()});
            for (int ob = 1; ob <= orientTotal; ++ob)
                for (int dc = -2; dc <= 2; ++dc)
                    for (int dr = -2; dr <= 2; ++dr) {
                        bool shares = false, touches = false;
                        for (QPoint c : cellsOf(ob)) {
                            // Moves ob's cell into oa's grid, so the offset (dc, dr) here must
                            // match the pixel offset given to orientAt below.
                            const int col = c.x() + dc, row = c.y() + dr;
                            shares |= cellsA.count({col, row}) > 0;
                            touches |= cellsA.count({col - 1, row}) ||
                                       cellsA.count({col + 1, row}) ||
                                       cellsA.count({col, row - 1}) || cellsA.count({col, row + 1});
                        }
                        // One cell is 20 pixels: dc = -2 puts the anchor at x = 60, and dc = 1 at
                        // x = 120.
                        b = orientAt(ob, 100 + 20 * dc, 100 + 20 * dr);
                        if (common.setIntersection(a, b) != shares)
                            QFAIL(qPrintable(QString("orientations %1 and %2 at (%3, %4): %5")
                                                 .arg(oa)
                                                 .arg(ob)
                                                 .arg(dc)
                                                 .arg(dr)
                                                 .arg(shares ? "share a cell, no pixel in common"
                                                             : "share no cell, but pixels")));
                        overlapping += shares;
                        // Only edge neighbours count here; pairs meeting just at a corner are
                        // still checked above but not tallied.
                        touchingOnly += !shares && touches;
                    }
        }
        QVERIFY(touchingOnly > 1000 && overlapping > 1000);
    }

    // The scratch grid starts clean whatever it held, and ends clean.
    void traceGridIsClearedBeforeAndAfter() {
        // Ones stand in for leftovers of an earlier trace, which would otherwise pass for cells of
        // the shape.
        for (int& g : traceGrid)
            g = 1;
        traceAllOutlines();
        for (int i = 0; i < boardCells; ++i)
            QCOMPARE(traceGrid[i], 0);
        QVERIFY(sameRegion(orientRgn[1], squaresOf(1, 0, 0)));
    }
};

int runOutlineTests(int argc, char** argv) {
    OutlineTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "outline_test.moc"
