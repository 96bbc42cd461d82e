// SPDX-License-Identifier: GPL-3.0-or-later
// Moving pieces in the main window with the mouse, delivered through the
// window as the window system delivers it: the Solve that follows fills only
// the rest of the board, as the command line does for the same arrangement.
#include <QtTest>

#include <QLabel>
#include <QProcess>
#include <QPushButton>

#include "app/Unit1.h"
#include "forms_fixture.h"
#include "model/board.h"
#include "model/search.h"
#include "model/settings.h"
#include "placement/placement.h"
#include "platform/image_control.h"
#include "scene/layout.h"
#include "support/colors.h"
#include "support/pictures.h"

using namespace kavelo;
using namespace kavelo::testing;

namespace {

// The tiling the board holds, as the command line prints it: six rows of ten letters.
QString boardLetters() {
    QString s;
    for (int row = 0; row <= 5; ++row) {
        for (int col = 1; col <= 10; ++col)
            s += QChar(pieceLetter[board[cellOf(col, row)]]);
        s += '\n';
    }
    return s;
}

// How the command line names a fixed piece: L:O@C,R.
QString fixArgument(int p) {
    return QString("%1:%2@%3,%4")
        .arg(QChar(pieceLetter[p]))
        .arg(int(pieces[p].orient))
        .arg(colOf(pieces[p].cell))
        .arg(rowOf(pieces[p].cell));
}

// Every pixel is one the scene paints: no drag outline is left anywhere.
QString strayPixel(const QImage& img) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            if (c != bg && c != teal && c != blue && c != black && c != gray)
                return QString("(%1, %2) is %3").arg(x).arg(y).arg(c & 0xFFFFFF, 6, 16);
        }
    return {};
}

} // namespace

class PlacementWindowTest : public FormsTest {
    Q_OBJECT

    QWindow* window() const { return form->windowHandle(); }
    QPoint onWindow(QPoint surfacePoint) const { return form->Image1->mapTo(form, surfacePoint); }

    void press(QPoint at) { QTest::mousePress(window(), Qt::LeftButton, {}, onWindow(at)); }
    void moveTo(QPoint at) { QTest::mouseMove(window(), onWindow(at)); }
    void release(QPoint at) { QTest::mouseRelease(window(), Qt::LeftButton, {}, onWindow(at)); }
    void drag(QPoint from, QPoint to) {
        press(from);
        moveTo((from + to) / 2);
        moveTo(to);
        release(to);
    }

    // Takes piece p of the shown solution off the board and puts it back a
    // few pixels off the grid: it snaps into place and is fixed.
    bool fixByHand(int p) {
        const QPoint anchor(cellX(pieces[p].cell) + 10, cellY(pieces[p].cell) + 10);
        const QPoint away(anchor.x(), 330);
        drag(anchor, away);
        drag(away, anchor + QPoint(2, -3));
        return pieces[p].placed;
    }

  private slots:
    void windowAndCommandLineAgree() {
        clickSolve(); // the second tiling
        const int first = board[cellOf(10, 3)], second = board[cellOf(6, 1)];
        QVERIFY(fixByHand(first));
        QVERIFY(fixByHand(second));
        QCOMPARE(form->Label2->text(), QString("0"));
        // What the window shows for three Solves, as the command line prints it.
        QStringList shown;
        for (int k = 1; k <= 3; ++k) {
            clickSolve();
            for (int p : {first, second})
                QCOMPARE(picture().pixel(cellX(pieces[p].cell) + 10, cellY(pieces[p].cell) + 10),
                         blue);
            if (form->Label2->text().endsWith(" : complete!")) {
                shown << form->Label2->text() + "\n";
                break;
            }
            QCOMPARE(form->Label2->text(), QString::number(k));
            shown << QString("#%1\n").arg(k) + boardLetters();
        }

        QProcess cli;
        cli.start(KAVELO_CLI,
                  {"--fix", fixArgument(first), "--fix", fixArgument(second), "--first", "3"});
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 0);
        QCOMPARE(QString::fromLatin1(cli.readAllStandardOutput()), shown.join('\n'));
    }

    // The keyboard alone: Tab to the picture, X chooses the X piece, Right
    // and Left take it off its place in the first tiling and put it back,
    // fixed, and Return shows the first tiling with X fixed there, as the
    // command line prints it.
    void keyboardFixesAPieceAndSolves() {
        const auto key = [this](Qt::Key k) {
            QTest::keyClick(QApplication::focusWidget(), k);
            return QApplication::focusWidget();
        };
        const QPoint x0(pieces[1].x, pieces[1].y);
        QCOMPARE(key(Qt::Key_Tab), form->Image1);
        key(Qt::Key_X);
        QCOMPARE(int(selPiece), 1);
        key(Qt::Key_Right);
        QCOMPARE(QPoint(pieces[1].x, pieces[1].y), x0 + QPoint(20, 0));
        QVERIFY(!pieces[1].placed);
        key(Qt::Key_Left);
        QCOMPARE(QPoint(pieces[1].x, pieces[1].y), x0);
        QVERIFY(pieces[1].placed);
        QCOMPARE(fixArgument(1), QString("X:1@5,1"));
        QCOMPARE(key(Qt::Key_Return), form->Image1);
        QCOMPARE(form->Label2->text(), QString("1"));
        QCOMPARE(picture().pixel(x0 + QPoint(10, 10)), blue);

        QProcess cli;
        cli.start(KAVELO_CLI, {"--fix", "X@5,1", "--first", "1"});
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 0);
        QCOMPARE(QString::fromLatin1(cli.readAllStandardOutput()), "#1\n" + boardLetters());
        // Tab goes back to the Solve button, and Space presses it there.
        QCOMPARE(key(Qt::Key_Tab), form->getSolutionBtn);
        key(Qt::Key_Space);
        QCOMPARE(form->Label2->text(), QString("2"));
    }

    // Once a button is pressed on the surface, the release still comes to it
    // when the pointer has left the window, in the surface's coordinates;
    // dropped there, the piece goes nowhere and no pixel changes.
    void releaseOutsideTheWindowReachesTheSurface() {
        const QImage before = picture();
        QPoint released;
        connect(form->Image1, &ImageControl::mouseReleased, this,
                [&](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
                    released = {x, y};
                });
        const QPoint far(clientWidth + 200, clientHeight + 150);
        press(QPoint(100, 150));
        moveTo(QPoint(300, 300));
        moveTo(far);
        release(far);
        QCOMPARE(released, far);
        KAVELO_COMPARE_IMAGES(picture(), before);
        QVERIFY(!pieceDragging);
    }

    // With the setting off, the Solve button can be dragged, and still solves.
    void solveButtonMovesAndStillSolves() {
        solBtnFixedOn = false;
        QPushButton* solve = form->getSolutionBtn;
        const QPoint grab = solve->geometry().center();
        drag(grab, grab + QPoint(-150, 100));
        QCOMPARE(solve->pos(), QPoint(180, 207));
        QCOMPARE(form->Label2->text(), QString("1"));
        const QString stray = strayPixel(picture());
        QVERIFY2(stray.isEmpty(), qPrintable(stray));
        QTest::mouseClick(solve, Qt::LeftButton);
        QCOMPARE(form->Label2->text(), QString("2"));
    }

    // Enter starts a search while a piece is being dragged: the outline goes,
    // and the release that follows moves nothing.
    void solveDuringADragLeavesNoOutline() {
        press(QPoint(40, 128));
        moveTo(QPoint(150, 300));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(form->Label2->text(), QString("2"));
        const QString stray = strayPixel(picture());
        QVERIFY2(stray.isEmpty(), qPrintable(stray));
        const QImage shown = picture();
        release(QPoint(150, 300));
        KAVELO_COMPARE_IMAGES(picture(), shown);
    }
};

QTEST_MAIN(PlacementWindowTest)
#include "placement_window_test.moc"
