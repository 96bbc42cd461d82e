// SPDX-License-Identifier: GPL-3.0-or-later
// The scene's geometry: board, frame and tray places, and the cleared surface.
#include <QtTest>

#include "model/board.h"
#include "model/hooks.h"
#include "model/search.h"
#include "model/settings.h"
#include "scene/layout.h"
#include "scene/outline.h"
#include "suites.h"
#include "support/scene_fixture.h"

using namespace kavelo;
using namespace kavelo::testing;

class LayoutTest : public QObject {
    Q_OBJECT

  private slots:
    // The board sits 50 pixels below the title panel's height; the frame is a
    // 4-pixel ring around it.
    void boardAndFrame_data() {
        QTest::addColumn<int>("panelHeight");
        QTest::addColumn<int>("top");
        QTest::newRow("designed panel") << 68 << 118;
        QTest::newRow("lower panel") << 40 << 90;
    }
    void boardAndFrame() {
        QFETCH(int, panelHeight);
        QFETCH(int, top);
        freshScene(panelHeight);
        QCOMPARE(int(boardLeft), 30);
        QCOMPARE(int(boardTop), top);
        QCOMPARE(int(frameWidth), 4);
        QVERIFY(sameRegion(boardRgn, QRegion(30, top, 200, 120)));     // x 30..229
        QVERIFY(sameRegion(outerRgn, QRegion(26, top - 4, 208, 128))); // x 26..233
        QVERIFY(sameRegion(frameRgn,
                           QRegion(26, top - 4, 208, 128).subtracted(QRegion(30, top, 200, 120))));
        QVERIFY(outerRgn.contains(30, top) && outerRgn.contains(229, top + 119));
        QVERIFY(!frameRgn.contains(30, top) && !frameRgn.contains(229, top + 119));
        QVERIFY(frameRgn.contains(26, top - 4) && frameRgn.contains(233, top + 123));
        QVERIFY(!outerRgn.contains(234, top) && !outerRgn.contains(30, top + 124));
        freshScene();
    }

    // Every board cell is a 20 x 20 square of the board; together they tile it.
    void cellToPixel() {
        freshScene();
        QCOMPARE(QPoint(cellX(8), cellY(8)), QPoint(30, 118));
        QCOMPARE(QPoint(cellX(85), cellY(85)), QPoint(210, 218));
        QCOMPARE(QPoint(cellX(cellOf(4, 2)), cellY(cellOf(4, 2))), QPoint(90, 158));
        QRegion cells;
        long long area = 0;
        for (int col = 1; col <= 10; ++col)
            for (int row = 0; row <= 5; ++row) {
                const QRect sq(cellX(cellOf(col, row)), cellY(cellOf(col, row)), 20, 20);
                cells += sq;
                area += 400;
            }
        QVERIFY(sameRegion(boardRgn, cells));
        QCOMPARE(pixelCount(boardRgn), area);
    }

    // The twelve pieces lie in the tray in their first orientation, free and teal.
    void trayPlaces_data() {
        QTest::addColumn<int>("piece");
        QTest::addColumn<int>("numOrient");
        QTest::addColumn<int>("homeX");
        QTest::addColumn<int>("homeY");
        const int rows[12][3] = {{1, 27, 291},  {4, 54, 264},  {4, 81, 297},  {4, 108, 270},
                                 {8, 135, 303}, {8, 162, 276}, {4, 189, 309}, {8, 216, 282},
                                 {4, 243, 315}, {8, 270, 288}, {2, 297, 321}, {8, 324, 294}};
        for (int p = 1; p <= 12; ++p)
            QTest::newRow(QByteArray(1, pieceLetter[p]).constData())
                << p << rows[p - 1][0] << rows[p - 1][1] << rows[p - 1][2];
    }
    void trayPlaces() {
        QFETCH(int, piece);
        QFETCH(int, numOrient);
        QFETCH(int, homeX);
        QFETCH(int, homeY);
        freshScene();
        const TPieceRec& r = pieces[piece];
        QCOMPARE(int(r.numOrient), numOrient);
        QCOMPARE(int(r.orient), 1);
        QCOMPARE(r.homeX, homeX);
        QCOMPARE(r.homeY, homeY);
        QCOMPARE(QPoint(r.x, r.y), QPoint(homeX, homeY));
        QVERIFY(!r.placed);
        QCOMPARE(pieceFill[piece], &pieceBrush);
        QVERIFY(sameRegion(pieceRgn[piece], squaresOf(orientBase[piece] + 1, homeX, homeY)));
    }

    // The upright I in the tray reaches past the bottom of the surface.
    void trayIReachesBelowTheSurface() {
        freshScene();
        const QRect box = pieceRgn[11].qt().boundingRect();
        QCOMPARE(box.top(), 321);
        QCOMPARE(box.bottom(), 420);
        QVERIFY(box.bottom() >= canvas().height());
    }

    // The surface is the window's size and all in the window colour; the
    // brushes carry the scene's colours.
    void surfaceAndBrushes() {
        surface()->canvas().fill(Qt::white);
        freshScene();
        QCOMPARE(canvas().size(), QSize(501, 369));
        for (int y = 0; y < canvas().height(); ++y)
            for (int x = 0; x < canvas().width(); ++x)
                if (canvas().pixel(x, y) != bg)
                    QFAIL(qPrintable(QString("(%1, %2) not cleared").arg(x).arg(y)));
        QCOMPARE(pieceBrush.color().rgb(), teal);
        QCOMPARE(edgeBrush.color().rgb(), black);
        QCOMPARE(fixedBrush.color().rgb(), blue);
        QCOMPARE(dragBrush.color().rgb(), qRgb(255, 255, 255));
        QCOMPARE(bgBrush.color().rgb(), bg);
        QCOMPARE(frameBrush.color().rgb(), gray);
    }
};

int runLayoutTests(int argc, char** argv) {
    LayoutTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "layout_test.moc"
