// SPDX-License-Identifier: GPL-3.0-or-later
// Regions and the drawing surface: the pixel sets the scene is built from,
// and what filling, framing and exclusive-or do to the bitmap.
#include <QtTest>

#include <QPushButton>

#include "platform/brush.h"
#include "platform/events.h"
#include "platform/frame_gate.h"
#include "platform/image_control.h"
#include "platform/mouse_relay.h"
#include "platform/region.h"
#include "support/colors.h"

using namespace kavelo;

Q_DECLARE_METATYPE(kavelo::Region)

namespace {

using testing::bg;

Region square(int x, int y, int side = 20) {
    return Region::rect(x, y, x + side, y + side);
}

Region polygonOf(std::initializer_list<QPoint> pts) {
    const std::vector<QPoint> v(pts);
    return Region::polygon(v.data(), static_cast<int>(v.size()));
}

// The pixels of a region, found by asking it about every pixel of a window around it.
QSet<QPair<int, int>> pixelsOf(const Region& r, const QRect& around) {
    QSet<QPair<int, int>> s;
    for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x)
            if (r.contains(x, y)) s.insert({x, y});
    return s;
}

// A 60 x 40 surface of the background colour, put on the screen.
bool showOnScreen(ImageControl& image) {
    image.resize(60, 40);
    image.canvas().fill(bg);
    image.show();
    return QTest::qWaitForWindowExposed(&image);
}

// A pixel of the surface as the screen shows it.
QRgb shownPixel(ImageControl& image, int x, int y) {
    return QGuiApplication::primaryScreen()->grabWindow(image.winId()).toImage().pixel(x, y);
}

} // namespace

class PlatformTest : public QObject {
    Q_OBJECT

  private slots:
    // A rectangle or polygon with corners 0 and 20 covers pixels 0..19 and no more,
    // whatever way it was made, collinear corners included.
    void coverageIsHalfOpen_data() {
        QTest::addColumn<Region>("region");
        QTest::addColumn<QRect>("pixels");
        QTest::newRow("rectangle") << Region::rect(0, 0, 20, 20) << QRect(0, 0, 20, 20);
        QTest::newRow("moved rectangle")
            << Region::rect(30, 118, 230, 238) << QRect(30, 118, 200, 120);
        QTest::newRow("polygon") << polygonOf({{0, 0}, {20, 0}, {20, 20}, {0, 20}})
                                 << QRect(0, 0, 20, 20);
        QTest::newRow("polygon with collinear corners")
            << polygonOf({{0, 0}, {20, 0}, {20, 20}, {20, 40}, {20, 60}, {0, 60}, {0, 40}, {0, 20}})
            << QRect(0, 0, 20, 60);
        QTest::newRow("polygon above its origin")
            << polygonOf({{0, 0}, {20, 0}, {20, -20}, {40, -20}, {40, 20}, {0, 20}}) << QRect();
    }
    void coverageIsHalfOpen() {
        QFETCH(Region, region);
        QFETCH(QRect, pixels);
        const QRect around(-50, -50, 350, 350);
        QSet<QPair<int, int>> expected;
        if (pixels.isValid()) {
            for (int y = pixels.top(); y <= pixels.bottom(); ++y)
                for (int x = pixels.left(); x <= pixels.right(); ++x)
                    expected.insert({x, y});
        } else {
            // The step shape: a 20 x 20 square at the origin and a 20 x 40 bar right of it,
            // reaching 20 above the origin.
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 20; ++x)
                    expected.insert({x, y});
            for (int y = -20; y < 20; ++y)
                for (int x = 20; x < 40; ++x)
                    expected.insert({x, y});
        }
        QCOMPARE(pixelsOf(region, around), expected);
        QCOMPARE(pixelCount(region), static_cast<long long>(expected.size()));
    }

    // Squares that share only an edge or a corner have no pixel in common; the
    // intersection says so and is itself empty. One pixel of overlap is not empty.
    void intersectionEmptiness_data() {
        QTest::addColumn<Region>("a");
        QTest::addColumn<Region>("b");
        QTest::addColumn<long long>("common");
        QTest::newRow("shared vertical edge") << square(0, 0) << square(20, 0) << 0LL;
        QTest::newRow("shared horizontal edge") << square(0, 0) << square(0, 20) << 0LL;
        QTest::newRow("shared corner") << square(0, 0) << square(20, 20) << 0LL;
        QTest::newRow("apart") << square(0, 0) << square(100, 100) << 0LL;
        QTest::newRow("one pixel column") << square(0, 0) << square(19, 0) << 20LL;
        QTest::newRow("one pixel") << square(0, 0) << square(19, 19) << 1LL;
        QTest::newRow("same") << square(5, 5) << square(5, 5) << 400LL;
        QTest::newRow("polygon against its own neighbour")
            << polygonOf({{0, 0}, {20, 0}, {20, 20}, {20, 40}, {0, 40}, {0, 20}}) << square(20, 20)
            << 0LL;
    }
    void intersectionEmptiness() {
        QFETCH(Region, a);
        QFETCH(Region, b);
        QFETCH(long long, common);
        Region work = Region::rect(0, 0, 1, 1);
        QCOMPARE(work.setIntersection(a, b), common != 0);
        QCOMPARE(work.isEmpty(), common == 0);
        QCOMPARE(pixelCount(work), common);
    }

    void differenceAndOffset() {
        Region outer = Region::rect(26, 114, 234, 242);
        Region ring;
        ring.setDifference(outer, Region::rect(30, 118, 230, 238));
        QCOMPARE(pixelCount(ring), 208LL * 128 - 200 * 120);
        QVERIFY(ring.contains(26, 114) && ring.contains(233, 241) && ring.contains(29, 200));
        QVERIFY(!ring.contains(30, 118) && !ring.contains(229, 237) && !ring.contains(234, 242));
        ring.offset(-26, -114);
        QVERIFY(ring.contains(0, 0) && ring.contains(207, 127) && !ring.contains(4, 4));
    }

    // A region copied and moved, however often, holds the pixels, frame and
    // combinations of the same shape built in its place, and its source stays put.
    void movedCopyIsTheShapeBuiltInPlace_data() {
        QTest::addColumn<Region>("shape");
        Region ring;
        ring.setDifference(square(0, 0, 60), square(10, 10, 40));
        QTest::newRow("square") << square(3, 4);
        QTest::newRow("L") << polygonOf({{0, 0}, {20, 0}, {20, 20}, {40, 20}, {40, 40}, {0, 40}});
        QTest::newRow("ring") << ring;
    }
    void movedCopyIsTheShapeBuiltInPlace() {
        QFETCH(Region, shape);
        const QRegion original = shape.qt();
        Region moved;
        moved.copyFrom(shape);
        moved.offset(50, 7);
        moved.offset(-20, 30);
        const Region inPlace(original.translated(30, 37));

        const QRect around(-10, -10, 140, 140);
        QCOMPARE(pixelsOf(moved, around), pixelsOf(inPlace, around));
        QCOMPARE(pixelsOf(moved.innerFrame(), around), pixelsOf(inPlace.innerFrame(), around));
        QCOMPARE(pixelCount(moved), pixelCount(inPlace));
        QCOMPARE(moved.boundingRect(), inPlace.qt().boundingRect());
        Region work, want;
        QCOMPARE(work.setIntersection(moved, square(35, 40)),
                 want.setIntersection(inPlace, square(35, 40)));
        QVERIFY(work == want);
        work.setDifference(square(35, 40), moved);
        want.setDifference(square(35, 40), inPlace);
        QVERIFY(work == want);
        QVERIFY(moved == inPlace);
        // Asked for as one QRegion, it keeps its frame where it was.
        QCOMPARE(moved.qt(), original.translated(30, 37));
        QCOMPARE(pixelsOf(moved.innerFrame(), around), pixelsOf(inPlace.innerFrame(), around));
        QCOMPARE(shape.qt(), original);
    }

    // The frame band lies inside the edge, two pixels wide and two high, and
    // follows the outline of the whole region, not of the pieces it was made from.
    void innerFrameIsTheTwoPixelBand() {
        const Region sq = square(10, 10);
        const Region band = sq.innerFrame();
        QCOMPARE(pixelCount(band), 400LL - 16 * 16);
        for (int y = 10; y < 30; ++y)
            for (int x = 10; x < 30; ++x) {
                const bool edge = x < 12 || x > 27 || y < 12 || y > 27;
                QVERIFY2(band.contains(x, y) == edge,
                         qPrintable(QString("(%1, %2)").arg(x).arg(y)));
            }
        QVERIFY(!band.contains(9, 10) && !band.contains(30, 10) && !band.contains(10, 30));

        // Two squares side by side: no band along the seam between them.
        Region domino = Region(square(0, 0).qt().united(square(20, 0).qt()));
        const Region dband = domino.innerFrame();
        QCOMPARE(pixelCount(dband), 800LL - 36 * 16);
        QVERIFY(!dband.contains(19, 10) && !dband.contains(20, 10));
        QVERIFY(dband.contains(0, 10) && dband.contains(1, 10) && dband.contains(38, 10) &&
                dband.contains(39, 10));

        // An L: the band turns the inside corner too.
        const Region ell = polygonOf({{0, 0}, {20, 0}, {20, 20}, {40, 20}, {40, 40}, {0, 40}});
        const Region eband = ell.innerFrame();
        QVERIFY(eband.contains(18, 5) && eband.contains(19, 5));   // right edge of the upright
        QVERIFY(eband.contains(30, 20) && eband.contains(30, 21)); // top edge of the foot
        QVERIFY(!eband.contains(17, 5) && !eband.contains(30, 22) && !eband.contains(10, 30));
    }

    void surfaceIsMadeOnFirstUseAndKept() {
        ImageControl image;
        image.resize(37, 23);
        QCOMPARE(image.canvas().size(), QSize(37, 23));
        QCOMPARE(image.canvas().format(), QImage::Format_RGB32);
        image.resize(100, 100);
        QCOMPARE(image.canvas().size(), QSize(37, 23));
        QVERIFY(image.pointVisible(0, 0) && image.pointVisible(36, 22));
        QVERIFY(!image.pointVisible(37, 0) && !image.pointVisible(0, 23) &&
                !image.pointVisible(-1, 5));
    }

    void fillAndFramePaintExactlyTheirPixels() {
        ImageControl image;
        image.resize(60, 60);
        image.canvas().fill(bg);
        const QImage before = image.canvas().copy();
        const Region sq = square(10, 10);
        image.fill(sq, Brush(0x808000));
        image.frame(sq, Brush(0));
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x) {
                QRgb want = before.pixel(x, y);
                if (sq.contains(x, y))
                    want = sq.innerFrame().contains(x, y) ? qRgb(0, 0, 0) : qRgb(0, 128, 128);
                QCOMPARE(image.canvas().pixel(x, y), want);
            }
    }

    // A fill clipped to a region paints only inside the clip, and the clip is
    // gone afterwards: the next fill paints everywhere it is asked to.
    void clippedFillLeavesNoClip() {
        ImageControl image;
        image.resize(60, 60);
        image.canvas().fill(bg);
        image.fillClipped(Region::rect(0, 0, 60, 60), square(10, 10), Brush(0x808080));
        QCOMPARE(image.canvas().pixel(10, 10), qRgb(128, 128, 128));
        QCOMPARE(image.canvas().pixel(29, 29), qRgb(128, 128, 128));
        QCOMPARE(image.canvas().pixel(30, 30), bg);
        QCOMPARE(image.canvas().pixel(9, 10), bg);
        image.fill(square(40, 40), Brush(0xFF0000));
        QCOMPARE(image.canvas().pixel(59, 59), qRgb(0, 0, 255));
    }

    // Exclusive-or with white inverts; doing it twice gives every pixel back.
    void xorFillTwiceRestores() {
        ImageControl image;
        image.resize(80, 60);
        QImage& c = image.canvas();
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x)
                c.setPixel(x, y, qRgb(x * 3, y * 4, (x * y) & 0xFF));
        const QImage before = c.copy();
        const Region box = square(5, 5, 70);
        const Region outline = box.innerFrame();
        const Brush white(0xFFFFFF);

        image.setXorMode(true);
        image.frame(box, white);
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) {
                const QRgb was = before.pixel(x, y);
                const QRgb want = outline.contains(x, y)
                                      ? qRgb(255 - qRed(was), 255 - qGreen(was), 255 - qBlue(was))
                                      : was;
                QCOMPARE(c.pixel(x, y), want);
            }
        image.frame(box, white);
        QCOMPARE(c, before);
        image.fill(square(0, 0, 30), white);
        QVERIFY(c != before);
        image.fill(square(0, 0, 30), white);
        QCOMPARE(c, before);

        // Back in copy mode a fill paints its own colour again.
        image.setXorMode(false);
        image.fill(square(0, 0), white);
        QCOMPARE(c.pixel(0, 0), qRgb(255, 255, 255));
        QCOMPARE(c.pixel(20, 20), before.pixel(20, 20));
    }

    // What the widget shows is the bitmap, and the window colour where the
    // widget is larger than it.
    void widgetShowsTheBitmap() {
        ImageControl image;
        QPalette pal = image.palette();
        pal.setColor(QPalette::Window, QColor(bg));
        image.setPalette(pal);
        image.resize(40, 30);
        image.canvas().fill(Qt::black);
        image.fill(square(0, 0, 10), Brush(0x808000));
        image.resize(60, 50);
        const QImage shown = image.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.pixel(5, 5), qRgb(0, 128, 128));
        QCOMPARE(shown.pixel(39, 29), qRgb(0, 0, 0));
        QCOMPARE(shown.pixel(40, 10), bg);
        QCOMPARE(shown.pixel(10, 30), bg);
    }

    // Repainting puts the bitmap on the screen before it returns, without
    // going back to the event loop; until then the screen shows the old picture.
    void repaintIsOnTheScreenAtOnce() {
        ImageControl image;
        QVERIFY(showOnScreen(image));
        const auto onScreen = [&](int x, int y) { return shownPixel(image, x, y); };
        QCOMPARE(onScreen(30, 20), bg);

        image.fill(square(20, 10), Brush(0x808000));
        QCOMPARE(onScreen(30, 20), bg);
        image.repaintNow();
        QCOMPARE(onScreen(30, 20), qRgb(0, 128, 128));
        QCOMPARE(onScreen(5, 5), bg);
    }

    // While frame-limited, a repaint within a frame of the last waits: it
    // reaches the screen a frame later by itself, or at once when the limit
    // is switched off.
    void frameLimitedRepaintWaitsForTheNextFrame() {
        ImageControl image;
        QVERIFY(showOnScreen(image));
        const auto onScreen = [&](int x, int y) { return shownPixel(image, x, y); };
        const QRgb teal = qRgb(0, 128, 128), black = qRgb(0, 0, 0);
        image.setFrameLimited(true);
        QVERIFY(image.frameTime() > std::chrono::milliseconds(1));

        QElapsedTimer sinceShown;
        image.flush();
        sinceShown.start();
        image.fill(square(20, 10), Brush(0x808000));
        image.repaintNow();
        const bool sameFrame = sinceShown.nsecsElapsed() / 1000 < image.frameTime().count();
        if (sameFrame) QCOMPARE(onScreen(30, 20), bg);
        QTRY_COMPARE_WITH_TIMEOUT(onScreen(30, 20), teal, 2000);

        image.flush();
        image.fill(square(20, 10), Brush(0));
        image.repaintNow();
        image.setFrameLimited(false);
        QCOMPARE(onScreen(30, 20), black);

        // Not limited, every repaint is on the screen at once.
        image.fill(square(20, 10), Brush(0x808000));
        image.repaintNow();
        QCOMPARE(onScreen(30, 20), teal);
    }

    // Showings asked for within a frame of the last are held back and made
    // once, when the frame is over; a showing made meanwhile drops them.
    void frameGateHoldsBackWithinAFrame() {
        int shows = 0;
        FrameGate gate([&] {
            ++shows;
            gate.shown();
        });
        const std::chrono::hours long_(1);
        gate.shown();
        QVERIFY(!gate.open(long_, false));
        QVERIFY(!gate.holding());
        QVERIFY(!gate.open(long_));
        QVERIFY(gate.holding());
        gate.shown();
        QVERIFY(!gate.holding());

        const std::chrono::seconds frame(1);
        gate.shown();
        QVERIFY(!gate.open(frame));
        QVERIFY(!gate.open(frame));
        QTRY_COMPARE_WITH_TIMEOUT(shows, 1, 5000);
        QVERIFY(!gate.holding());
        QTest::qWait(50);
        QCOMPARE(shows, 1);
        QVERIFY(gate.open(std::chrono::microseconds(0)));
    }

    // Painting that no repaint follows still reaches the screen, at the next
    // pass of the event loop. (A Solve erases the free pieces and the search
    // may then end with nothing drawn: the screen kept showing them.)
    void paintingWithoutRepaintReachesTheScreenLater() {
        ImageControl image;
        image.resize(60, 40);
        image.canvas().fill(bg);
        image.show();
        QVERIFY(QTest::qWaitForWindowExposed(&image));
        image.fill(square(20, 10), Brush(0x808000));
        image.fill(square(0, 0, 5), Brush(0x808000));
        QCoreApplication::processEvents();
        const QImage shown = QGuiApplication::primaryScreen()->grabWindow(image.winId()).toImage();
        QCOMPARE(shown.pixel(30, 20), qRgb(0, 128, 128));
        QCOMPARE(shown.pixel(2, 2), qRgb(0, 128, 128));
        QCOMPARE(shown.pixel(10, 30), bg);
    }

    // Serving the queue, and waiting for it, run what waits there.
    void pumpServesPendingWork() {
        bool ran = false;
        QTimer::singleShot(0, [&] { ran = true; });
        serveMessages();
        QVERIFY(ran);

        bool woke = false;
        QTimer::singleShot(0, [&] { woke = true; });
        waitForMessages(50);
        QVERIFY(woke);
    }

    // The wait serves pending work, at least once even for 0, and ends only
    // when the whole wait has passed, to the microsecond; a wait of 0 ends
    // as soon as that is done, with no sleep until the next millisecond.
    void waitTicksServesAndOutlastsTheWait_data() {
        QTest::addColumn<int>("ms");
        QTest::newRow("0") << 0;
        QTest::newRow("1") << 1;
        QTest::newRow("25") << 25;
    }
    void waitTicksServesAndOutlastsTheWait() {
        QFETCH(int, ms);
        bool served = false;
        const bool never = false;
        QTimer::singleShot(ms / 2, Qt::PreciseTimer, [&] { served = true; });
        const std::int64_t t0 = microTicks();
        waitTicks(ms, never);
        const std::int64_t t1 = microTicks();
        QVERIFY(served);
        QVERIFY2(t1 - t0 >= ms * 1000, qPrintable(QString("returned after %1 us").arg(t1 - t0)));
    }

    // The stop flag set by something the wait served ends it.
    void waitTicksEndsWhenStopIsSet() {
        bool stop = false;
        QTimer::singleShot(20, [&] { stop = true; });
        const std::int64_t t0 = tickCount();
        waitTicks(2000, stop);
        const std::int64_t t1 = tickCount();
        QVERIFY2(t1 - t0 < 1000, qPrintable(QString("returned after %1 ticks").arg(t1 - t0)));
    }

    // A double-click arrives as the window system delivers it. With the left
    // button: press, release, the double-click, then the second press as a
    // left press, and its release. The other buttons make no double-click.
    void doubleClickOrder_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("left") << int(Qt::LeftButton)
                              << QStringList{"press 1", "release 1", "double-click", "press 1",
                                             "release 1"};
        QTest::newRow("right") << int(Qt::RightButton)
                               << QStringList{"press 2", "release 2", "press 2", "release 2"};
        QTest::newRow("middle") << int(Qt::MiddleButton)
                                << QStringList{"press 4", "release 4", "press 4", "release 4"};
    }
    void doubleClickOrder() {
        QFETCH(int, button);
        QFETCH(QStringList, events);
        ImageControl w;
        w.resize(100, 100);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QStringList got;
        connect(&w, &ImageControl::mousePressed, [&](Qt::MouseButton b, auto, int x, int y) {
            got << QString("press %1").arg(int(b));
            QCOMPARE(QPoint(x, y), QPoint(30, 40));
        });
        connect(&w, &ImageControl::mouseReleased, [&](Qt::MouseButton b, auto, int, int) {
            got << QString("release %1").arg(int(b));
        });
        connect(&w, &ImageControl::doubleClicked, [&] { got << "double-click"; });
        QTest::mouseDClick(w.windowHandle(), static_cast<Qt::MouseButton>(button), {},
                           QPoint(30, 40));
        QCOMPARE(got, events);
    }

    // The mouse on a push button, told in its own coordinates, while the button
    // still gets its click; nothing at all while it is disabled.
    void relayTellsAndKeepsTheClick() {
        QWidget window;
        window.resize(200, 100);
        auto* button = new QPushButton("Solve", &window);
        button->setGeometry(50, 30, 75, 25);
        MouseRelay relay(button);
        QStringList got;
        connect(&relay, &MouseRelay::pressed, [&](Qt::MouseButton b, int x, int y) {
            got << QString("press %1 %2,%3").arg(int(b)).arg(x).arg(y);
        });
        connect(&relay, &MouseRelay::moved, [&](Qt::MouseButtons held, int x, int y) {
            got << QString("move %1 %2,%3").arg(int(held)).arg(x).arg(y);
        });
        connect(&relay, &MouseRelay::released, [&](Qt::MouseButton b, int x, int y) {
            got << QString("release %1 %2,%3").arg(int(b)).arg(x).arg(y);
        });
        int clicks = 0;
        connect(button, &QPushButton::clicked, [&] { ++clicks; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWindow* win = window.windowHandle();
        QTest::mousePress(win, Qt::LeftButton, {}, QPoint(60, 40));
        QTest::mouseMove(win, QPoint(180, 90)); // outside the button: it still hears
        QTest::mouseMove(win, QPoint(70, 45));
        QTest::mouseRelease(win, Qt::LeftButton, {}, QPoint(70, 45));
        QCOMPARE(got, (QStringList{"press 1 10,10", "move 1 130,60", "move 1 20,15",
                                   "release 1 20,15"}));
        QCOMPARE(clicks, 1);
        got.clear();
        button->setEnabled(false);
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(got.isEmpty());
    }
};

QTEST_MAIN(PlatformTest)
#include "platform_test.moc"
