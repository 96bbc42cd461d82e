// SPDX-License-Identifier: GPL-3.0-or-later
// Painting on the surface: solutions, trial placements, repairs after an
// erased piece, clearing the board, and the wait that keeps the window alive.
#include <QtTest>

#include "model/board.h"
#include "model/hooks.h"
#include "model/search.h"
#include "model/settings.h"
#include "scene/layout.h"
#include "scene/outline.h"
#include "suites.h"
#include "support/scene_fixture.h"

#include "platform/events.h"
#include "scene/painting.h"

using namespace kavelo;
using namespace kavelo::testing;

// Every heap allocation of the process, counted. The sanitizers keep their
// own allocator, so under them nothing is counted and the test that counts
// is left out.
#if !defined(__SANITIZE_ADDRESS__)
#define KAVELO_COUNT_ALLOCATIONS 1
#include <atomic>
#include <cstddef>
namespace {
std::atomic<long> allocations;
}
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* malloc(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}
}
#endif

namespace {

// Puts piece p, in its current orientation, with its anchor's top-left at (x, y).
void place(int p, int x, int y) {
    pieces[p].x = x;
    pieces[p].y = y;
    pieceRgn[p].copyFrom(orientAt(globalOrient(static_cast<std::int16_t>(p)), x, y));
}

QImage backgroundWithFrame() {
    QImage img(clientWidth, clientHeight, QImage::Format_RGB32);
    img.fill(bg);
    fillShape(img, frameRgn.qt(), gray);
    return img;
}

const char* lastSound;

} // namespace

class PaintingTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { freshScene(); }
    void cleanup() { hooks = Hooks{}; }

    // The first tiling laid out: every cell teal, black along the inside of
    // each piece's edge, so two pixels either side of a seam between
    // different pieces and none between cells of one piece; the ring gray.
    void firstSolution() {
        resetPuzzle();
        QCOMPARE(searchNext(), stFound);
        showSolution();
        const QImage& img = canvas();

        // The picture, worked out from the board alone.
        QImage want = backgroundWithFrame();
        for (int p = 1; p <= pieceCount; ++p) {
            QRegion cells;
            for (int c = 0; c < boardCells; ++c)
                if (board[c] == p) cells += QRect(cellX(c), cellY(c), 20, 20);
            QCOMPARE(cells.rectCount() > 0, true);
            paintShape(want, Region(cells), teal);
        }
        KAVELO_COMPARE_IMAGES(img, want);

        for (int col = 1; col <= 10; ++col)
            for (int row = 0; row <= 5; ++row) {
                const int c = cellOf(col, row), x = cellX(c), y = cellY(c);
                QCOMPARE(img.pixel(x + 10, y + 10), teal);
                if (col < 10) { // the seam on the right
                    const QRgb seam = board[c] != board[c + 8] ? black : teal;
                    for (int dx : {-2, -1, 0, 1})
                        QCOMPARE(img.pixel(x + 20 + dx, y + 10), seam);
                    QCOMPARE(img.pixel(x + 17, y + 10), teal);
                    QCOMPARE(img.pixel(x + 22, y + 10), teal);
                }
                if (row < 5) { // the seam below
                    const QRgb seam = board[c] != board[c + 1] ? black : teal;
                    for (int dy : {-2, -1, 0, 1})
                        QCOMPARE(img.pixel(x + 10, y + 20 + dy), seam);
                }
            }
        QCOMPARE(img.pixel(26, 114), gray);
        QCOMPARE(img.pixel(233, 241), gray);
        QCOMPARE(img.pixel(29, 200), gray);
        QCOMPARE(img.pixel(30, 200), black);

        // The records follow the stack: place, orientation and region.
        for (int d = 1; d <= pieceCount; ++d) {
            const int o = orientStack[d], c = cellStack[d];
            const std::int16_t p = pieceOfOrient[o];
            QCOMPARE(int(pieces[p].cell), c);
            QCOMPARE(QPoint(pieces[p].x, pieces[p].y), QPoint(cellX(c), cellY(c)));
            QCOMPARE(int(globalOrient(p)), o);
            QVERIFY(sameRegion(pieceRgn[p], squaresOf(o, cellX(c), cellY(c))));
        }
    }

    // Laying out a solution allocates nothing, once each outline has been
    // laid out once: a Pause-off search lays out thousands a second.
    void showSolutionAllocatesNothing() {
#ifndef KAVELO_COUNT_ALLOCATIONS
        QSKIP("the sanitizers count allocations their own way");
#else
        resetPuzzle();
        while (answerCount < 200 && searchNext() == stFound)
            showSolution();
        for (int o = 1; o <= orientTotal; ++o)
            Region().copyFrom(orientRgn[o]);
        const long warmedUp = allocations.load();
        while (answerCount < 400 && searchNext() == stFound)
            showSolution();
        QCOMPARE(allocations.load() - warmedUp, 0L);
        void* p = std::malloc(1); // the counter does count

        QCOMPARE(allocations.load() - warmedUp, 1L);
        std::free(p);
#endif
    }

    // With nothing on the stack every piece goes home, keeping its
    // orientation, in number order; the frame is drawn whole.
    void emptyStackLaysEveryPieceHome() {
        pieces[3].orient = PieceOrient{2}; // turned once and lying somewhere else
        place(3, 400, 20);
        showSolution();

        QImage want = backgroundWithFrame();
        for (std::int16_t p = 1; p <= pieceCount; ++p) {
            QCOMPARE(QPoint(pieces[p].x, pieces[p].y), QPoint(pieces[p].homeX, pieces[p].homeY));
            QCOMPARE(int(pieces[p].orient), p == 3 ? 2 : 1);
            QVERIFY(sameRegion(pieceRgn[p],
                               squaresOf(globalOrient(p), pieces[p].homeX, pieces[p].homeY)));
            paintShape(want, pieceRgn[p], teal);
        }
        KAVELO_COMPARE_IMAGES(canvas(), want);
        // The upright I is drawn down to the surface's last row.
        QVERIFY(canvas().pixel(305, 368) == teal);
        QVERIFY(canvas().pixel(298, 368) == black);

        // Erasing the free pieces leaves the frame alone.
        eraseFreePieces();
        KAVELO_COMPARE_IMAGES(canvas(), backgroundWithFrame());
    }

    // A trial placement is drawn at its cell and taken back without a trace.
    void animPutThenTake_data() {
        QTest::addColumn<int>("cell");
        QTest::addColumn<int>("orient");
        QTest::addColumn<bool>("laidOut");
        QTest::newRow("cell 8, bare surface") << 8 << 56 << false;
        QTest::newRow("cell 85, bare surface") << 85 << 54 << false;
        QTest::newRow("cell 8, frame and tray") << 8 << 56 << true;
        QTest::newRow("X mid-board, frame and tray") << int(cellOf(5, 2)) << 1 << true;
        QTest::newRow("I along the bottom row, frame and tray") << int(cellOf(4, 5)) << 55 << true;
    }
    void animPutThenTake() {
        QFETCH(int, cell);
        QFETCH(int, orient);
        QFETCH(bool, laidOut);
        waitMs = 0;
        if (laidOut) showSolution();
        const QImage before = canvas().copy();

        targetCell = static_cast<std::int16_t>(cell);
        curOrient = static_cast<std::int16_t>(orient);
        animPut();
        const int x = cell == 85 ? 210 : cellX(cell), y = cell == 85 ? 218 : cellY(cell);
        QImage want = before.copy();
        paintShape(want, Region(squaresOf(orient, x, y)), teal);
        KAVELO_COMPARE_IMAGES(canvas(), want);
        QCOMPARE(changedPixels(before, canvas()), 2000);
        QCOMPARE(canvas().pixel(x, y), black);
        QCOMPARE(canvas().pixel(x + 10, y + 10), teal);
        if (cell == 8) QCOMPARE(QPoint(x, y), QPoint(30, 118));

        animTake();
        KAVELO_COMPARE_IMAGES(canvas(), before);
    }

    // With sound on a placement clicks; it always waits its time.
    void animPutClicksAndWaits() {
        hooks.playSound = [](const char* name) { lastSound = name; };
        lastSound = nullptr;
        targetCell = 8;
        curOrient = 56;
        waitMs = 30;
        std::int64_t t0 = microTicks();
        animPut();
        QVERIFY(microTicks() - t0 >= 30000);
        QVERIFY(lastSound == nullptr);
        animTake();

        soundOn = true;
        waitMs = 0;
        animPut();
        QCOMPARE(QByteArray(lastSound), QByteArray("click.wav"));
        lastSound = nullptr;
        animTake();
        QVERIFY(lastSound == nullptr);
    }

    // A break request made during an animated placement's wait ends it:
    // Quit or the close box in the middle of a two-second wait ended the
    // program only after it.
    void animPutsWaitEndsAtABreakRequest() {
        targetCell = 8;
        curOrient = 56;
        waitMs = 2000;
        QTimer::singleShot(20, [] { breakReq = true; });
        const std::int64_t t0 = tickCount();
        animPut();
        const std::int64_t t1 = tickCount();
        QVERIFY2(t1 - t0 < 1000, qPrintable(QString("returned after %1 ticks").arg(t1 - t0)));
    }

    // Erasing a piece that lay across the frame and over two others: the ring
    // comes back gray, and the two are redrawn whole, lower number first.
    // A piece touching it only along edges is left alone.
    void redrawOverlapsRepairsFrameAndPieces() {
        place(4, 16, 160); // Z, across the left side of the frame
        place(3, 46, 150); // T, under Z and over N
        place(5, 60, 145); // N, under Z and T
        place(6, 16, 200); // F, touching Z along edges only
        pieceFill[3] = &fixedBrush;
        image1->fill(frameRgn, frameBrush);
        for (int p : {5, 3, 4, 6})
            drawPiece(p);
        canvas().setPixel(95, 180, marker); // on T, away from Z
        canvas().setPixel(25, 230, marker); // on F

        Region common;
        QVERIFY(common.setIntersection(pieceRgn[4], frameRgn));
        QVERIFY(common.setIntersection(pieceRgn[4], pieceRgn[3]));
        QVERIFY(common.setIntersection(pieceRgn[4], pieceRgn[5]));
        QVERIFY(!common.setIntersection(pieceRgn[4], pieceRgn[6]));
        QVERIFY(!pieceRgn[4].contains(95, 180) && pieceRgn[3].contains(95, 180));

        QImage want = canvas().copy();
        erasePiece(4);
        redrawOverlaps(4);

        fillShape(want, pieceRgn[4].qt(), bg);
        fillShape(want, pieceRgn[4].qt() & frameRgn.qt(), gray);
        paintShape(want, pieceRgn[3], blue);
        paintShape(want, pieceRgn[5], teal);
        KAVELO_COMPARE_IMAGES(canvas(), want);
        QCOMPARE(canvas().pixel(27, 170), gray);   // the ring under Z
        QCOMPARE(canvas().pixel(62, 155), teal);   // N over T where both lay under Z
        QCOMPARE(canvas().pixel(95, 180), blue);   // T redrawn whole
        QCOMPARE(canvas().pixel(25, 230), marker); // F not redrawn
    }

    // A piece over nothing: the repair paints nothing at all, even among
    // tray pieces that overlap one another.
    void redrawOverlapsOfALonePiecePaintsNothing() {
        image1->fill(frameRgn, frameBrush);
        place(7, 400, 300);
        for (int p = 1; p <= pieceCount; ++p)
            drawPiece(p);
        erasePiece(7);
        const QImage before = canvas().copy();
        redrawOverlaps(7);
        KAVELO_COMPARE_IMAGES(canvas(), before);
    }

    // Clearing the board keeps the fixed pieces (blue) and the frame; free
    // pieces lose what lies inside the board, and only that.
    void redrawBoardKeepsFixedPieces() {
        image1->fill(frameRgn, frameBrush);
        const std::int16_t fixedAt = cellOf(3, 1);
        pieces[2].placed = true;
        pieceFill[2] = &fixedBrush;
        pieces[2].cell = fixedAt;
        place(2, cellX(fixedAt), cellY(fixedAt));
        place(5, cellX(cellOf(7, 1)), cellY(cellOf(7, 1)));
        place(9, cellX(cellOf(5, 4)), cellY(cellOf(5, 4))); // V, reaching below the board
        for (int p : {1, 2, 5, 9})
            drawPiece(p);
        const QImage before = canvas().copy();

        redrawBoard();

        QImage want = before.copy();
        fillShape(want, boardRgn.qt(), bg);
        paintShape(want, pieceRgn[2], blue);
        KAVELO_COMPARE_IMAGES(canvas(), want);
        QCOMPARE(canvas().pixel(cellX(fixedAt) + 10, cellY(fixedAt) + 10), blue);
        QCOMPARE(canvas().pixel(cellX(cellOf(7, 1)) + 10, cellY(cellOf(7, 1)) + 10), bg);
        QCOMPARE(canvas().pixel(cellX(cellOf(5, 4)) + 10, 250), teal); // V below the board
        QCOMPARE(canvas().pixel(28, 150), gray);
    }
};

int runPaintingTests(int argc, char** argv) {
    PaintingTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "painting_test.moc"
