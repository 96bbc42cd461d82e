// SPDX-License-Identifier: GPL-3.0-or-later
// Moving pieces by hand, without a mouse: the handlers are called as the
// window calls them, on a scene laid out as the window lays it out.
#include <QtTest>

#include <QPushButton>

#include "model/board.h"
#include "model/hooks.h"
#include "model/search.h"
#include "model/settings.h"
#include "model/solve.h"
#include "placement/placement.h"
#include "scene/layout.h"
#include "scene/painting.h"
#include "support/scene_fixture.h"

using namespace kavelo;
using namespace kavelo::testing;

namespace {

QStringList sounds;
QString answerText;

QImage picture() {
    return canvas().copy();
}

// The board as it must be: walls, and each fixed piece's number in its five
// cells, worked out from the records with the test's own cell lists.
QString boardMismatch() {
    std::int16_t want[boardCells];
    clearBoard(want);
    for (int p = 1; p <= pieceCount; ++p) {
        if (!pieces[p].placed) continue;
        const int col = colOf(pieces[p].cell), row = rowOf(pieces[p].cell);
        for (QPoint c : cellsOf(globalOrient(static_cast<std::int16_t>(p))))
            want[cellOf(col + c.x(), row + c.y())] = static_cast<std::int16_t>(p);
    }
    for (int c = 0; c < boardCells; ++c)
        if (board[c] != want[c])
            return QString("cell %1 holds %2, want %3").arg(c).arg(board[c]).arg(want[c]);
    return {};
}
#define CHECK_BOARD_HOLDS_FIXED_PIECES()                                                           \
    do {                                                                                           \
        const QString m_ = boardMismatch();                                                        \
        QVERIFY2(m_.isEmpty(), qPrintable(m_));                                                    \
    } while (false)

// Puts piece p in orientation orient with its origin at (x, y), decides
// about it and draws it there, as a drop does.
void putAndDecide(int p, int orient, int x, int y) {
    setPieceShape(p, PieceOrient(orient), x, y);
    tryPlace(static_cast<std::int16_t>(p));
    drawPiece(p);
}

// A point inside cell (dc, dr) of piece p, counted from its anchor.
QPoint inCell(int p, int dc = 0, int dr = 0) {
    return {pieces[p].x + 20 * dc + 10, pieces[p].y + 20 * dr + 10};
}

void press(QPoint at, Qt::MouseButton b = Qt::LeftButton) {
    Image1MouseDown(b, at.x(), at.y());
}
void moveTo(QPoint at, Qt::MouseButtons held = Qt::LeftButton) {
    Image1MouseMove(held, at.x(), at.y());
}
void release(QPoint at, Qt::MouseButton b = Qt::LeftButton) {
    Image1MouseUp(b, at.x(), at.y());
}
void drag(QPoint from, QPoint to) {
    press(from);
    moveTo((from + to) / 2);
    moveTo(to);
    release(to);
}
// Press, release, double-click, press, release: the order the window delivers.
void doubleClick(QPoint at) {
    press(at);
    release(at);
    Image1DblClick();
    press(at);
    release(at);
}

// The picture with the white exclusive-or outline of r on it.
QImage withOutline(QImage img, const Region& r) {
    const QRect box = r.qt().boundingRect() & img.rect();
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (r.contains(x, y) && nearEdge(r, x, y))
                img.setPixel(x, y, img.pixel(x, y) ^ 0xFFFFFF);
    return img;
}

QRgb colourAt(QPoint p) {
    return canvas().pixel(p);
}

// What the scene holds after a gesture: each piece's place, shape, home and
// whether it is fixed, the sounds and the picture.
struct Outcome {
    QList<QList<int>> records;
    QStringList sounds;
    QImage picture;
};
Outcome outcome() {
    Outcome o{{}, sounds, picture()};
    for (int p = 1; p <= pieceCount; ++p)
        o.records << QList<int>{pieces[p].x,     pieces[p].y,     int(pieces[p].orient),
                                pieces[p].homeX, pieces[p].homeY, pieces[p].placed};
    return o;
}

// One key of a list as the tests write them: a letter (upper case with
// Shift), Left, Right, Up, Down, Space.
std::pair<int, Qt::KeyboardModifiers> keyOf(const QString& k) {
    static const QMap<QString, int> named = {{"Left", Qt::Key_Left},
                                             {"Right", Qt::Key_Right},
                                             {"Up", Qt::Key_Up},
                                             {"Down", Qt::Key_Down},
                                             {"Space", Qt::Key_Space}};
    if (named.contains(k)) return {named[k], Qt::NoModifier};
    return {Qt::Key_A + (k[0].toUpper().unicode() - 'A'),
            k[0].isUpper() ? Qt::ShiftModifier : Qt::NoModifier};
}

// Keys on the picture, as a space-separated list of keys; "busy" starts a
// search that is still running for the keys after it. Returns what
// Image1KeyDown answered for each.
QList<bool> typeKeys(const QString& keys) {
    QList<bool> used;
    for (const QString& k : keys.split(' ', Qt::SkipEmptyParts)) {
        if (k == "busy") {
            busy = true;
            continue;
        }
        const auto [key, mods] = keyOf(k);
        used << Image1KeyDown(key, mods);
    }
    busy = false;
    return used;
}

// The same as typeKeys, with the mouse: an arrow is a drag by the step
// arrowStep gives, from the middle of the chosen piece's anchor cell; Space
// a double-click there; a letter chooses nothing the mouse needs.
void sameWithTheMouse(const QString& keys) {
    int chosen = 0;
    for (const QString& k : keys.split(' ', Qt::SkipEmptyParts)) {
        if (k == "busy") {
            busy = true;
            continue;
        }
        const int key = keyOf(k).first;
        const QPoint from(pieces[chosen].x + 10, pieces[chosen].y + 10);
        std::int16_t dx, dy;
        arrowStep(key, pieces[chosen].x, pieces[chosen].y, dx, dy);
        if (pieceOfKey(key))
            chosen = pieceOfKey(key);
        else if (key == Qt::Key_Space)
            doubleClick(from);
        else
            drag(from, from + QPoint(dx, dy));
    }
    busy = false;
}

} // namespace

class PlacementTest : public QObject {
    Q_OBJECT

  private slots:
    // The window's picture before anything is solved: frame and tray.
    void init() {
        freshScene();
        hooks.playSound = [](const char* name) { sounds << QString::fromLatin1(name); };
        hooks.setAnswerText = [](const char* text) { answerText = QString::fromLatin1(text); };
        hooks.showSolution = showSolution;
        hooks.redrawBoard = redrawBoard;
        hooks.eraseFreePieces = eraseFreePieces;
        showSolution();
        soundOn = true;
        sounds.clear();
        answerText.clear();
        selPiece = 0;
        pieceDragging = btnDragging = false;
        busy = false;
    }
    void cleanup() { hooks = Hooks{}; }

    void snapCorrections_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::newRow("onto the top-left cell") << 33 << 121 << -3 << -3;
        QTest::newRow("up to the next line") << 49 << 137 << 1 << 1;
        QTest::newRow("one pulled, one on the line") << 47 << 138 << 3 << 0;
        QTest::newRow("frame strip") << 27 << 115 << 3 << 3;
        QTest::newRow("frame corner") << 26 << 114 << 4 << 4;
        QTest::newRow("5 past a line stays") << 35 << 123 << 0 << 0;
        QTest::newRow("15 past a line stays") << 45 << 133 << 0 << 0;
        QTest::newRow("16 past a line is pulled on") << 46 << 134 << 4 << 4;
        QTest::newRow("far frame corner") << 233 << 241 << -3 << -3;
    }
    void snapCorrections() {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, dx);
        QFETCH(int, dy);
        QCOMPARE(int(snapX(static_cast<std::int16_t>(x))), dx);
        QCOMPARE(int(snapY(static_cast<std::int16_t>(y))), dy);
    }

    // Drops of the I piece, grabbed in the tray, with its origin landing at
    // (x, y): where it ends, whether it is fixed, and where its home is then.
    void drops_data() {
        QTest::addColumn<QPoint>("origin");
        QTest::addColumn<QPoint>("end");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<bool>("homeMoves");
        QTest::newRow("2 px off the top-right cell")
            << QPoint(212, 120) << QPoint(210, 118) << true << false;
        QTest::newRow("in the frame strip")
            << QPoint(207, 115) << QPoint(210, 118) << true << false;
        QTest::newRow("5-15 px off the grid")
            << QPoint(135, 128) << QPoint(135, 128) << false << false;
        QTest::newRow("frame's far corner")
            << QPoint(233, 241) << QPoint(230, 238) << false << false;
        QTest::newRow("left of the frame") << QPoint(25, 118) << QPoint(25, 118) << false << true;
        QTest::newRow("in the tray") << QPoint(300, 250) << QPoint(300, 250) << false << true;
    }
    void drops() {
        QFETCH(QPoint, origin);
        QFETCH(QPoint, end);
        QFETCH(bool, fixed);
        QFETCH(bool, homeMoves);
        const QPoint grab = inCell(11);
        const QPoint home(pieces[11].homeX, pieces[11].homeY);
        drag(grab, grab + origin - home);
        QCOMPARE(QPoint(pieces[11].x, pieces[11].y), end);
        QCOMPARE(pieces[11].placed, fixed);
        QCOMPARE(QPoint(pieces[11].homeX, pieces[11].homeY), homeMoves ? end : home);
        QCOMPARE(colourAt(QPoint(end.x() + 10, end.y() + 10)), fixed ? blue : teal);
        QCOMPARE(sounds, fixed ? QStringList{"click.wav"} : QStringList{});
        QVERIFY(!pieceDragging);
        CHECK_BOARD_HOLDS_FIXED_PIECES();
    }

    // One case for each way a piece put on the board stays free, beside cases
    // that are fixed; an obstacle (if any) is piece 1, lying free.
    void fixingConditions_data() {
        QTest::addColumn<int>("piece");
        QTest::addColumn<int>("orient");
        QTest::addColumn<QPoint>("origin");
        QTest::addColumn<QPoint>("obstacle");
        QTest::addColumn<bool>("fixed");
        const QPoint none(400, 300);
        QTest::newRow("I upright in the top-right cell")
            << 11 << 1 << QPoint(210, 118) << none << true;
        QTest::newRow("I lying in the bottom-left cell")
            << 11 << 2 << QPoint(30, 218) << none << true;
        QTest::newRow("origin off the board") << 11 << 1 << QPoint(330, 118) << none << false;
        QTest::newRow("X reaching above the board") << 1 << 1 << QPoint(30, 118) << none << false;
        QTest::newRow("half on the board") << 11 << 2 << QPoint(150, 138) << none << false;
        QTest::newRow("off the grid across") << 11 << 1 << QPoint(117, 138) << none << false;
        QTest::newRow("off the grid down") << 11 << 1 << QPoint(110, 125) << none << false;
        QTest::newRow("over a free piece")
            << 11 << 1 << QPoint(110, 138) << QPoint(85, 150) << false;
        QTest::newRow("beside a free piece")
            << 11 << 1 << QPoint(110, 138) << QPoint(50, 158) << true;
    }
    void fixingConditions() {
        QFETCH(int, piece);
        QFETCH(int, orient);
        QFETCH(QPoint, origin);
        QFETCH(QPoint, obstacle);
        QFETCH(bool, fixed);
        if (piece != 1) setPieceShape(1, PieceOrient{1}, obstacle.x(), obstacle.y());
        putAndDecide(piece, orient, origin.x(), origin.y());
        QCOMPARE(pieces[piece].placed, fixed);
        QCOMPARE(pieceFill[piece], fixed ? &fixedBrush : &pieceBrush);
        CHECK_BOARD_HOLDS_FIXED_PIECES();
        QCOMPARE(solveState, stFresh);
        QCOMPARE(answerText, QString("0"));
    }

    void fixedIPieceFillsItsColumn() {
        putAndDecide(11, 1, 210, 118);
        for (int c = 80; c <= 84; ++c)
            QCOMPARE(int(board[c]), 11);
        QCOMPARE(int(pieces[11].cell), 80);
    }

    // Shared edges are no common pixels, with the frame or with another piece.
    void neighboursAreBothFixed() {
        putAndDecide(11, 1, 30, 118);
        putAndDecide(10, 1, 50, 118); // L: O# / #. / #. / #.
        QVERIFY(pieces[11].placed);
        QVERIFY(pieces[10].placed);
        CHECK_BOARD_HOLDS_FIXED_PIECES();
        QCOMPARE(sounds, (QStringList{"click.wav", "click.wav"}));
    }

    void soundOffFixesSilently() {
        soundOn = false;
        putAndDecide(11, 1, 210, 118);
        QVERIFY(pieces[11].placed);
        QVERIFY(sounds.isEmpty());
    }

    // A click without a move takes the piece off and fixes it again: the click sounds again.
    void fixedPieceClickedStaysFixed() {
        soundOn = true;
        putAndDecide(11, 1, 210, 118);
        sounds.clear();
        const QImage before = picture();
        press(inCell(11, 0, 2));
        release(inCell(11, 0, 2));
        QVERIFY(pieces[11].placed);
        QCOMPARE(QPoint(pieces[11].x, pieces[11].y), QPoint(210, 118));
        // Two evaluations: the move by (0, 0) and the snapping pass.
        QCOMPARE(sounds, (QStringList{"click.wav", "click.wav"}));
        CHECK_BOARD_HOLDS_FIXED_PIECES();
        KAVELO_COMPARE_IMAGES(picture(), before);
    }

    void fixedPieceDraggedOffIsFree() {
        putAndDecide(11, 1, 210, 118);
        drag(inCell(11), inCell(11) + QPoint(200, 150));
        QVERIFY(!pieces[11].placed);
        for (int c = 80; c <= 84; ++c)
            QCOMPARE(int(board[c]), int(emptyCell));
        QCOMPARE(answerText, QString("0"));
        QCOMPARE(colourAt(inCell(11)), teal);
        QCOMPARE(colourAt(QPoint(220, 128)), bg); // its old place is empty board again
    }

    // After a solution the board still holds the search's placement: the first
    // evaluation of a piece lying in its solution place fails, its reset
    // clears the board, and the snapping pass of the same release fixes it.
    void pieceInItsSolutionPlaceIsFixedByTheSnappingPass() {
        solveCommand();
        QCOMPARE(solveState, stFound);
        const int p = board[cellOf(1, 0)];
        const QPoint at = inCell(p);
        press(at);
        release(at);
        QVERIFY(pieces[p].placed);
        QCOMPARE(sounds, QStringList{"click.wav"});
        CHECK_BOARD_HOLDS_FIXED_PIECES();
        // The next Solve keeps it where it is, in the same orientation.
        const std::int16_t cell = pieces[p].cell;
        const PieceOrient orient = pieces[p].orient;
        solveCommand();
        QCOMPARE(int(pieces[p].cell), int(cell));
        QCOMPARE(int(pieces[p].orient), int(orient));
        QCOMPARE(int(board[cell]), p);
        QCOMPARE(colourAt(at), blue);
    }

    // A piece moved away gives back what it lay over: the frame, and the
    // whole of every piece beneath it.
    void movedPieceRepairsWhatItCovered() {
        // Where W lies over X in the tray, and no other piece over them.
        QRegion under = squaresOf(globalOrient(1), pieces[1].x, pieces[1].y) &
                        squaresOf(globalOrient(2), pieces[2].x, pieces[2].y);
        for (int p = 3; p <= pieceCount; ++p)
            under -=
                squaresOf(globalOrient(static_cast<std::int16_t>(p)), pieces[p].x, pieces[p].y);
        QVERIFY(!under.isEmpty());
        setPieceShape(11, PieceOrient{1}, 224, 134); // across the frame's right side
        drawPiece(11);
        press(inCell(2, 1, 0));
        QCOMPARE(int(selPiece), 2);
        release(inCell(2, 1, 0) + QPoint(300, -200));
        press(inCell(11));
        release(QPoint(400, 300));
        QImage want = picture();
        paintShape(want, orientAt(globalOrient(1), pieces[1].x, pieces[1].y), teal);
        fillShape(want, QRegion(230, 134, 4, 100), gray);
        const QImage got = picture();
        for (const QRect& r : under + QRegion(230, 134, 4, 100))
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if (got.pixel(x, y) != want.pixel(x, y))
                        QFAIL(qPrintable(QString("(%1, %2) was not repaired").arg(x).arg(y)));
    }

    // Where pieces overlap (as in the tray), the lower-numbered one is grabbed.
    void overlapGrabsTheLowerNumbered() {
        const QRegion both = squaresOf(globalOrient(1), pieces[1].x, pieces[1].y) &
                             squaresOf(globalOrient(2), pieces[2].x, pieces[2].y);
        QVERIFY(!both.isEmpty());
        press(both.begin()->center());
        QCOMPARE(int(selPiece), 1);
    }

    // The press shows the white outline of the piece; it follows the left
    // button and leaves no trace where it was.
    void outlineFollowsTheLeftButton() {
        const QImage before = picture();
        const QPoint at = inCell(5);
        press(at);
        QCOMPARE(int(selPiece), 5);
        KAVELO_COMPARE_IMAGES(
            picture(), withOutline(before, orientAt(globalOrient(5), pieces[5].x, pieces[5].y)));
        moveTo(at + QPoint(-100, -150));
        KAVELO_COMPARE_IMAGES(
            picture(),
            withOutline(before, orientAt(globalOrient(5), pieces[5].x - 100, pieces[5].y - 150)));
        moveTo(at + QPoint(30, 5), Qt::MiddleButton); // only a held left button moves it
        KAVELO_COMPARE_IMAGES(
            picture(),
            withOutline(before, orientAt(globalOrient(5), pieces[5].x - 100, pieces[5].y - 150)));
    }

    void middleButtonDropsWithoutFollowing() {
        const QImage before = picture();
        const QPoint at = inCell(9, 2, 0), home(pieces[9].x, pieces[9].y);
        press(at, Qt::MiddleButton);
        QCOMPARE(int(selPiece), 9);
        const QImage outlined = picture();
        QVERIFY(outlined != before);
        moveTo(at + QPoint(50, -60), Qt::MiddleButton);
        KAVELO_COMPARE_IMAGES(picture(), outlined);
        release(at + QPoint(150, -60), Qt::MiddleButton);
        QCOMPARE(QPoint(pieces[9].x, pieces[9].y), home + QPoint(150, -60));
    }

    void rightButtonChangesNothing() {
        press(inCell(3));
        release(inCell(3));
        const QImage before = picture();
        press(inCell(7), Qt::RightButton);
        moveTo(inCell(7) + QPoint(40, 0), Qt::RightButton);
        release(inCell(7) + QPoint(40, 0), Qt::RightButton);
        QCOMPARE(int(selPiece), 3);
        KAVELO_COMPARE_IMAGES(picture(), before);
    }

    // A release off the picture cancels the drag: every pixel, the piece, its
    // home and the board stay as they were.
    void dropOffThePictureCancels_data() {
        QTest::addColumn<QPoint>("at");
        QTest::newRow("right of it") << QPoint(clientWidth, 200);
        QTest::newRow("below it") << QPoint(100, clientHeight);
        QTest::newRow("left of it") << QPoint(-1, 200);
        QTest::newRow("above it") << QPoint(100, -1);
        QTest::newRow("far away") << QPoint(5000, -3000);
    }
    void dropOffThePictureCancels() {
        QFETCH(QPoint, at);
        putAndDecide(11, 1, 210, 118);
        sounds.clear();
        const QImage before = picture();
        const TPieceRec rec = pieces[11];
        press(inCell(11, 0, 1));
        moveTo(QPoint(150, 200));
        moveTo(at);
        release(at);
        KAVELO_COMPARE_IMAGES(picture(), before);
        QCOMPARE(QPoint(pieces[11].x, pieces[11].y), QPoint(rec.x, rec.y));
        QCOMPARE(QPoint(pieces[11].homeX, pieces[11].homeY), QPoint(rec.homeX, rec.homeY));
        QVERIFY(pieces[11].placed);
        QVERIFY(sounds.isEmpty());
        CHECK_BOARD_HOLDS_FIXED_PIECES();
    }

    void pressOnEmptySurfaceGrabsNothing() {
        press(inCell(4));
        release(inCell(4));
        const QImage before = picture();
        press(QPoint(450, 340));
        QCOMPARE(int(selPiece), 0);
        moveTo(QPoint(100, 100));
        release(QPoint(100, 100));
        Image1DblClick();
        KAVELO_COMPARE_IMAGES(picture(), before);
    }

    void lastGrabIsKeptAfterTheRelease() {
        const QPoint at = inCell(6);
        press(at);
        release(at + QPoint(7, 9));
        QCOMPARE(int(selPiece), 6);
        QCOMPARE(QPoint(downX, downY), at);
    }

    // While a search runs the mouse moves nothing (the right-button release is the window's).
    void inputDuringASearchIsIgnored() {
        press(inCell(8));
        release(inCell(8));
        const int grabbed = selPiece;
        QVERIFY(grabbed > 0);
        const QImage before = picture();
        busy = true;
        press(inCell(8));
        moveTo(inCell(8) + QPoint(30, 30));
        release(inCell(8) + QPoint(30, 30));
        Image1DblClick();
        busy = false;
        QCOMPARE(int(selPiece), grabbed);
        KAVELO_COMPARE_IMAGES(picture(), before);
    }

    // A second press during a drag, or a release the window never saw, leaves
    // no outline behind: the new press starts afresh.
    void secondPressDuringADragStartsAfresh() {
        const QImage before = picture();
        press(inCell(12), Qt::MiddleButton);
        press(inCell(10));
        KAVELO_COMPARE_IMAGES(
            picture(), withOutline(before, orientAt(globalOrient(10), pieces[10].x, pieces[10].y)));
        release(inCell(10));
        release(inCell(10) + QPoint(80, 0), Qt::MiddleButton); // no drag left: nothing moves
        QCOMPARE(QPoint(pieces[12].x, pieces[12].y), QPoint(pieces[12].homeX, pieces[12].homeY));
    }

    void cancelledDragsLeaveNoOutline() {
        const QImage before = picture();
        press(inCell(4));
        moveTo(inCell(4) + QPoint(-60, -90));
        cancelDrags();
        KAVELO_COMPARE_IMAGES(picture(), before);
        release(inCell(4) + QPoint(-60, -90));
        QCOMPARE(QPoint(pieces[4].x, pieces[4].y), QPoint(pieces[4].homeX, pieces[4].homeY));
    }

    // ---- Turning ----

    void doubleClickTurnsToTheNextOrientation_data() {
        QTest::addColumn<int>("piece");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("X has one orientation") << 1 << 1 << 1;
        QTest::newRow("I upright to lying") << 11 << 1 << 2;
        QTest::newRow("I lying to upright") << 11 << 2 << 1;
        QTest::newRow("W") << 2 << 3 << 4;
        QTest::newRow("L, last back to first") << 10 << 8 << 1;
    }
    void doubleClickTurnsToTheNextOrientation() {
        QFETCH(int, piece);
        QFETCH(int, from);
        QFETCH(int, to);
        // Alone, in the empty space right of the board.
        setPieceShape(piece, PieceOrient(from), 400, 110);
        const QImage before = picture();
        doubleClick(QPoint(410, 120));
        QCOMPARE(int(pieces[piece].orient), to);
        QCOMPARE(QPoint(pieces[piece].x, pieces[piece].y), QPoint(400, 110));
        QVERIFY(sameRegion(pieceRgn[piece], squaresOf(orientBase[piece] + to, 400, 110)));
        QImage want = before;
        fillShape(want, squaresOf(orientBase[piece] + from, 400, 110), bg);
        paintShape(want, orientAt(orientBase[piece] + to, 400, 110), teal);
        KAVELO_COMPARE_IMAGES(picture(), want);
    }

    // A fixed piece is taken off the board before it turns, so an
    // orientation that fits where it lies keeps it fixed.
    void fixedPieceTurnedWhereItFitsStaysFixed() {
        putAndDecide(11, 1, 30, 118); // upright in column 1
        press(inCell(11));
        release(inCell(11));
        Image1DblClick();
        QCOMPARE(int(pieces[11].orient), 2); // lying along row 0
        QVERIFY(pieces[11].placed);
        CHECK_BOARD_HOLDS_FIXED_PIECES();
        press(inCell(11));
        release(inCell(11));
        QVERIFY(pieces[11].placed);
    }

    void fixedPieceTurnedIntoANeighbourBecomesFree() {
        putAndDecide(11, 1, 30, 118);
        putAndDecide(10, 1, 50, 118);
        doubleClick(inCell(11));
        QCOMPARE(int(pieces[11].orient), 2);
        QVERIFY(!pieces[11].placed);
        QVERIFY(pieces[10].placed);
        CHECK_BOARD_HOLDS_FIXED_PIECES();
        QCOMPARE(colourAt(QPoint(40, 128)), teal);
    }

    void freePieceTurnedOntoEmptyCellsBecomesFixed() {
        // L as O... / #### in the bottom row sticks out below the board ...
        putAndDecide(10, 7, 130, 218);
        QVERIFY(!pieces[10].placed);
        // ... and as ...# / O### it lies on it.
        doubleClick(inCell(10));
        QCOMPARE(int(pieces[10].orient), 8);
        QVERIFY(pieces[10].placed);
        CHECK_BOARD_HOLDS_FIXED_PIECES();
    }

    // The first click's release snapped the piece away from the press point.
    void doubleClickWhereThePieceNoLongerLiesDoesNothing() {
        setPieceShape(11, PieceOrient{1}, 226,
                      134); // 16 px past the grid both ways: snaps to (230, 138)
        const QPoint at(228, 150);
        press(at);
        release(at);
        QCOMPARE(QPoint(pieces[11].x, pieces[11].y), QPoint(230, 138));
        const QImage before = picture();
        Image1DblClick();
        QCOMPARE(int(pieces[11].orient), 1);
        KAVELO_COMPARE_IMAGES(picture(), before);
    }

    // ---- The keyboard ----

    // Keys on the I piece, from the tray or from a place on the board, with
    // its neighbour L fixed beside it in the top-left corner or not: each
    // ends as the same drags and double-clicks with the mouse end.
    void keys_data() {
        QTest::addColumn<QPoint>("start"); // (0, 0): at home in the tray
        QTest::addColumn<bool>("neighbour");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QPoint>("end");
        QTest::addColumn<int>("orient");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<bool>("homeMoves");
        const QPoint home(297, 321), top(30, 118);
        // The tray is off the grid: the first step goes from the nearest grid place.
        QTest::newRow("tray, left")
            << home << false << "I Left" << QPoint(270, 318) << 1 << false << true;
        QTest::newRow("tray, up, either case")
            << home << false << "i Up" << QPoint(290, 298) << 1 << false << true;
        QTest::newRow("onto the board's last column")
            << QPoint(230, 118) << false << "I Left" << QPoint(210, 118) << 1 << true << false;
        QTest::newRow("onto the frame")
            << QPoint(210, 118) << false << "I Right" << QPoint(230, 118) << 1 << false << false;
        QTest::newRow("off the board") << QPoint(210, 118) << false << "I Right Right"
                                       << QPoint(250, 118) << 1 << false << true;
        QTest::newRow("over a fixed neighbour")
            << top << true << "I Right" << QPoint(50, 118) << 1 << false << false;
        // (Not the mouse's: a press where two pieces overlap grabs the lower-numbered L.)
        QTest::newRow("over a neighbour and back")
            << top << true << "I Right Left" << top << 1 << true << false;
        QTest::newRow("turned where it fits")
            << top << false << "I Space" << top << 2 << true << false;
        QTest::newRow("turned into a neighbour")
            << top << true << "I Space" << top << 2 << false << false;
        QTest::newRow("turned twice")
            << top << false << "I Space Space" << top << 1 << true << false;
        QTest::newRow("not past the picture's edge")
            << home << false << "I Down Down Down" << QPoint(290, 358) << 1 << false << true;
        QTest::newRow("no piece chosen")
            << top << false << "Right Space" << top << 1 << true << false;
        QTest::newRow("another piece chosen")
            << top << true << "I L Right" << top << 1 << true << false;
        QTest::newRow("during a search")
            << top << false << "I busy Right Space L Down" << top << 1 << true << false;
    }
    void keys() {
        QFETCH(QPoint, start);
        QFETCH(bool, neighbour);
        QFETCH(QString, keys);
        QFETCH(QPoint, end);
        QFETCH(int, orient);
        QFETCH(bool, fixed);
        QFETCH(bool, homeMoves);
        const auto setUp = [&] {
            if (neighbour) putAndDecide(10, 1, 50, 118);
            if (start != QPoint(pieces[11].homeX, pieces[11].homeY))
                putAndDecide(11, 1, start.x(), start.y());
            sounds.clear();
            selPiece = 0;
        };
        setUp();
        const QList<bool> used = typeKeys(keys);
        QVERIFY(!used.contains(false));
        QCOMPARE(QPoint(pieces[11].x, pieces[11].y), end);
        QCOMPARE(int(pieces[11].orient), orient);
        QCOMPARE(pieces[11].placed, fixed);
        QCOMPARE(QPoint(pieces[11].homeX, pieces[11].homeY), homeMoves ? end : QPoint(297, 321));
        QCOMPARE(colourAt(QPoint(end.x() + 10, end.y() + 10)), fixed ? blue : teal);
        QVERIFY(!pieceDragging);
        CHECK_BOARD_HOLDS_FIXED_PIECES();
        const Outcome byKeys = outcome();
        if (QByteArray(QTest::currentDataTag()) == "over a neighbour and back") return;

        init();
        setUp();
        sameWithTheMouse(keys);
        const Outcome byMouse = outcome();
        QCOMPARE(byKeys.records, byMouse.records);
        QCOMPARE(byKeys.sounds, byMouse.sounds);
        KAVELO_COMPARE_IMAGES(byKeys.picture, byMouse.picture);
    }

    // Space is a double-click on the chosen piece in every state a search
    // leaves: the state made, then the keys; the same state made again, then
    // the mouse; the pieces, the sounds, the picture, the board and the
    // search's state compared.
    void spaceIsADoubleClick_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("keys");
        // X lies free on the board in a tiling; I in its tray at the start;
        // the first tiling with I fixed upright in the first column.
        for (const char* keys : {"X Space", "I Space", "X Space Space"}) {
            for (const char* state : {"start", "tiling", "second tiling", "break", "complete",
                                      "reset", "I fixed, tiling"})
                QTest::addRow("%s, %s", state, keys) << QString(state) << QString(keys);
        }
    }
    void spaceIsADoubleClick() {
        QFETCH(QString, state);
        QFETCH(QString, keys);
        const auto setUp = [&] {
            hooks.processMessages = nullptr;
            if (state == "I fixed, tiling") putAndDecide(11, 1, 30, 118);
            // X cuts off the board's top left corner: no tiling, at once.
            if (state == "complete") putAndDecide(1, 1, 30, 138);
            if (state != "start" && state != "break") solveCommand();
            if (state == "second tiling") solveCommand();
            if (state == "reset") resetCommand();
            if (state == "break") {
                static int steps;
                steps = 0;
                hooks.processMessages = [] {
                    if (++steps == 30) breakReq = true; // the first tiling takes 52
                };
                solveCommand();
                hooks.processMessages = nullptr;
            }
            sounds.clear();
            selPiece = 0;
        };
        const auto outcomeWithSearch = [] {
            Outcome o = outcome();
            o.records << QList<int>{int(solveState), int(answerCount), int(fixedCount)};
            return o;
        };
        setUp();
        const SolveState before = solveState;
        if (state == "break") QCOMPARE(before, stBroken);
        if (state == "complete") QCOMPARE(before, stComplete);
        QVERIFY(!typeKeys(keys).contains(false));
        CHECK_BOARD_HOLDS_FIXED_PIECES();
        const Outcome byKeys = outcomeWithSearch();

        init();
        setUp();
        sameWithTheMouse(keys);
        const Outcome byMouse = outcomeWithSearch();
        QCOMPARE(byKeys.records, byMouse.records);
        QCOMPARE(byKeys.sounds, byMouse.sounds);
        KAVELO_COMPARE_IMAGES(byKeys.picture, byMouse.picture);
    }

    // The case that was seen to differ: right after a tiling is shown, one
    // Space on X fixes it where it lies, as one double-click does.
    void spaceFixesAShownPiece() {
        solveCommand();
        QVERIFY(!pieces[1].placed);
        const QPoint at(pieces[1].x, pieces[1].y);
        typeKeys("X Space");
        QVERIFY(pieces[1].placed);
        QCOMPARE(QPoint(pieces[1].x, pieces[1].y), at);
        CHECK_BOARD_HOLDS_FIXED_PIECES();
    }

    // Keys that are not the picture's go on to the window: C alone (Ctrl+C
    // breaks, in the window), a letter with Ctrl or Alt, Return, Tab.
    void otherKeysAreTheWindows() {
        typeKeys("X");
        QCOMPARE(int(selPiece), 1);
        const QImage before = picture();
        for (auto [key, mods] : {std::pair{Qt::Key_C, Qt::KeyboardModifiers{}},
                                 {Qt::Key_C, Qt::ControlModifier},
                                 {Qt::Key_I, Qt::ControlModifier},
                                 {Qt::Key_I, Qt::AltModifier},
                                 {Qt::Key_Return, Qt::KeyboardModifiers{}},
                                 {Qt::Key_Tab, Qt::KeyboardModifiers{}}})
            QVERIFY(!Image1KeyDown(key, mods));
        QCOMPARE(int(selPiece), 1);
        KAVELO_COMPARE_IMAGES(picture(), before);
    }

    // A letter pressed during a drag ends it where it began, outline and all.
    void aLetterEndsADrag() {
        const QImage before = picture();
        press(inCell(4));
        moveTo(inCell(4) + QPoint(-60, -90));
        typeKeys("I");
        QCOMPARE(int(selPiece), 11);
        KAVELO_COMPARE_IMAGES(picture(), before);
        release(inCell(4) + QPoint(-60, -90));
        QCOMPARE(QPoint(pieces[4].x, pieces[4].y), QPoint(pieces[4].homeX, pieces[4].homeY));
    }

    // ---- The Solve button ----

    void solveButton_data() {
        QTest::addColumn<bool>("fixedSetting");
        QTest::addColumn<int>("button");
        QTest::addColumn<QPoint>("lastMove");
        QTest::addColumn<QPoint>("releaseAt");
        QTest::addColumn<QPoint>("landsAt");
        // Each drag grabs the button at its right end, (70, 10).
        const QPoint home(330, 107);
        const int left = Qt::LeftButton;
        QTest::newRow("setting on: nothing moves")
            << true << left << QPoint(-30, 40) << QPoint(-30, 40) << home;
        QTest::newRow("press and release in place")
            << false << left << QPoint(70, 10) << QPoint(70, 10) << home;
        QTest::newRow("lands at the last move")
            << false << left << QPoint(-130, 150) << QPoint(-90, 170) << QPoint(130, 247);
        QTest::newRow("unbounded: partly off the window")
            << false << left << QPoint(-330, 10) << QPoint(-330, 10) << QPoint(-70, 107);
        QTest::newRow("release right of the picture")
            << false << left << QPoint(100, 10) << QPoint(171, 10) << home;
        QTest::newRow("release below the picture")
            << false << left << QPoint(70, 240) << QPoint(70, 262) << home;
        QTest::newRow("release above the window")
            << false << left << QPoint(70, -100) << QPoint(70, -108) << home;
        QTest::newRow("right button")
            << false << int(Qt::RightButton) << QPoint(-30, 40) << QPoint(-30, 40) << home;
        QTest::newRow("middle button")
            << false << int(Qt::MiddleButton) << QPoint(-30, 40) << QPoint(-30, 40) << home;
    }
    void solveButton() {
        QFETCH(bool, fixedSetting);
        QFETCH(int, button);
        QFETCH(QPoint, lastMove);
        QFETCH(QPoint, releaseAt);
        QFETCH(QPoint, landsAt);
        QPushButton btn("Solve", surface());
        btn.setGeometry(330, 107, 75, 25);
        takeSolveButtonPlace(&btn);
        solBtnFixedOn = fixedSetting;
        const auto b = static_cast<Qt::MouseButton>(button);
        const QImage before = picture();
        getSolutionBtnMouseDown(b, 70, 10);
        QCOMPARE(picture() != before, !fixedSetting);
        getSolutionBtnMouseMove(b, lastMove.x() / 2, lastMove.y() / 2);
        getSolutionBtnMouseMove(b, lastMove.x(), lastMove.y());
        getSolutionBtnMouseUp(b, releaseAt.x(), releaseAt.y());
        QCOMPARE(btn.pos(), landsAt);
        QCOMPARE(QPoint(solBtnLeft, solBtnTop), landsAt);
        QVERIFY(sameRegion(solBtnRgn, QRegion(QRect(landsAt, QSize(75, 25)))));
        KAVELO_COMPARE_IMAGES(picture(), before); // the outline is gone
        QVERIFY(!btnDragging);
    }

    // The next relocation starts from where the last one left the button.
    void solveButtonMovesTwice() {
        QPushButton btn("Solve", surface());
        btn.setGeometry(330, 107, 75, 25);
        takeSolveButtonPlace(&btn);
        solBtnFixedOn = false;
        for (int i = 0; i < 2; ++i) {
            getSolutionBtnMouseDown(Qt::LeftButton, 5, 5);
            getSolutionBtnMouseMove(Qt::LeftButton, -45, 35);
            getSolutionBtnMouseUp(Qt::LeftButton, -45, 35);
        }
        QCOMPARE(btn.pos(), QPoint(230, 167));
        // The outline of a third drag is drawn around the button where it is now.
        const QImage before = picture();
        getSolutionBtnMouseDown(Qt::LeftButton, 5, 5);
        KAVELO_COMPARE_IMAGES(picture(), withOutline(before, Region::rect(230, 167, 305, 192)));
        getSolutionBtnMouseUp(Qt::LeftButton, 5, 5);
    }

    // A drag whose release never came (the window was minimised with the
    // button held) ends at the next press, of either kind: the other kind of
    // drag took the outline over and left the old one on the picture.
    void aDragWithoutReleaseEndsAtAnyPress() {
        QPushButton btn("Solve", surface());
        btn.setGeometry(330, 107, 75, 25);
        takeSolveButtonPlace(&btn);
        solBtnFixedOn = false;
        const QImage before = picture();
        getSolutionBtnMouseDown(Qt::LeftButton, 5, 5);
        press(QPoint(450, 300)); // on no piece
        release(QPoint(450, 300));
        KAVELO_COMPARE_IMAGES(picture(), before);

        press(inCell(4));
        getSolutionBtnMouseDown(Qt::LeftButton, 5, 5);
        getSolutionBtnMouseUp(Qt::LeftButton, 5, 5);
        KAVELO_COMPARE_IMAGES(picture(), before);
        QVERIFY(!pieceDragging && !btnDragging);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    PlacementTest t;
    return QTest::qExec(&t, argc, argv);
}
#include "placement_test.moc"
