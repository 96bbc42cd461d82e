// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as the program builds it: what it shows when it opens, and
// what Solve, Break, the break keys, reset, the title switch, Quit and the
// close box do, driven by real clicks and keys.
#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "app/Unit1.h"
#include "app/version.h"
#include "forms_fixture.h"
#include "ink.h"
#include "model/board.h"
#include "model/search.h"
#include "model/settings.h"
#include "model/solve.h"
#include "platform/image_control.h"
#include "platform/sound.h"
#include "scene/layout.h"
#include "support/colors.h"

using namespace kavelo;
using kavelo::testing::inkBox;
using kavelo::testing::insideLines;

namespace {

using testing::bg;
using testing::gray;
using testing::teal;

QStringList soundsPlayed;
void recordSound(const char* name) {
    soundsPlayed << QString::fromLatin1(name);
}

QRgb cellCentre(const QImage& img, int cell) {
    return img.pixel(cellX(cell) + 10, cellY(cell) + 10);
}

} // namespace

class MainWindowTest : public testing::FormsTest {
    Q_OBJECT

    // Where a key typed now goes: the focused control, else the window.
    QWidget* keyTarget() const {
        QWidget* w = QApplication::focusWidget();
        return w && w->window() == form ? w : form;
    }

    // The board picture shows the pieces the board holds (after a break,
    // only the cells the search had filled), or a whole tiling.
    void checkBoardPicture(bool wholeTiling = false) {
        const QImage img = picture();
        for (int col = 1; col <= 10; ++col)
            for (int row = 0; row <= 5; ++row) {
                const int c = cellOf(col, row);
                const QRgb want = wholeTiling || board[c] != emptyCell ? teal : bg;
                if (cellCentre(img, c) != want)
                    QFAIL(qPrintable(QString("cell %1 (col %2, row %3) shows the wrong colour")
                                         .arg(c)
                                         .arg(col)
                                         .arg(row)));
            }
        QCOMPARE(img.pixel(27, 115), gray);
        QCOMPARE(img.pixel(232, 240), gray);
    }

  private slots:
    void opensOnTheFirstSolution() {
        QCOMPARE(form->windowTitle(), QString("Kavelo version ") + kaveloVersion);
        QCOMPARE(form->Image1->size(), QSize(501, 369));
        QCOMPARE(form->Label2->text(), QString("1"));
        QVERIFY(form->getSolutionBtn->isEnabled());
        QVERIFY(!form->restartKav->isEnabled());
        QCOMPARE(form->titleSW->text(), QString("hide Title"));
        QVERIFY(form->Panel1->isVisible());
        QCOMPARE(QApplication::focusWidget(), form->getSolutionBtn);
        QVERIFY(!busy);
        QCOMPARE(form->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(solveState, stFound);
        QCOMPARE(int(boardTop), 118);
        QCOMPARE(form->Image1->canvas().size(), QSize(501, 369));
        checkBoardPicture();
        // Every piece is on the board, so the tray is empty.
        QCOMPARE(picture().pixel(150, 300), bg);
        QCOMPARE(picture().pixel(480, 360), bg);
    }

    void solveShowsTheNextSolution() {
        const QImage first = picture();
        clickSolve();
        QCOMPARE(form->Label2->text(), QString("2"));
        QVERIFY(picture() != first);
        checkBoardPicture();
        clickSolve();
        QCOMPARE(form->Label2->text(), QString("3"));
        QVERIFY(form->getSolutionBtn->isEnabled());
        QCOMPARE(form->cursor().shape(), Qt::ArrowCursor);
    }

    // Enter presses Solve, once each time.
    void enterPressesSolve_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("mods");
        QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
        QTest::newRow("keypad Enter")
            << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
    }
    void enterPressesSolve() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, mods);
        QTest::keyClick(keyTarget(), Qt::Key(key), mods);
        QCOMPARE(form->Label2->text(), QString("2"));
        // Disabled while its search ran, the button has the focus again.
        QCOMPARE(form->focusWidget(), form->getSolutionBtn);
        QTest::keyClick(keyTarget(), Qt::Key(key), mods);
        QCOMPARE(form->Label2->text(), QString("3"));
    }

    // With Pause off one click counts every tiling; then only reset leads on,
    // leaving the picture as it is, and the next Solve starts afresh.
    void pauseOffRunsToTheEndThenReset() {
        pauseOn = false;
        QString during;
        QTimer::singleShot(20, [&] { during = form->Label2->text(); });
        clickSolve();
        QCOMPARE(form->Label2->text(), QString("9356 : complete!"));
        bool ok = false;
        const int seen = during.toInt(&ok);
        QVERIFY2(ok && seen >= 1 && seen < 9356, qPrintable("label while counting: " + during));
        QVERIFY(!form->getSolutionBtn->isEnabled());
        QVERIFY(form->restartKav->isEnabled());
        QVERIFY(!busy);
        QCOMPARE(form->cursor().shape(), Qt::ArrowCursor);
        checkBoardPicture(true); // the last tiling stays in view

        // Solve is disabled: neither a click nor Enter does anything now.
        clickSolve();
        QTest::keyClick(keyTarget(), Qt::Key_Return);
        QCOMPARE(form->Label2->text(), QString("9356 : complete!"));

        const QImage last = picture();
        form->restartKav->trigger();
        QCOMPARE(form->Label2->text(), QString("0"));
        QVERIFY(form->getSolutionBtn->isEnabled());
        QVERIFY(!form->restartKav->isEnabled());
        QCOMPARE(picture(), last);

        pauseOn = true;
        clickSolve();
        QCOMPARE(form->Label2->text(), QString("1"));
    }

    // The keyboard is never left on nothing to be seen: a search that runs
    // for a while, started from the Solve button, hands its keyboard to the
    // picture, and Solve has it back when enabled again; a short one changes
    // nothing; one that shows every tiling leaves it on the picture.
    void disabledSolveHandsTheKeyboardToThePicture() {
        form->getSolutionBtn->setFocus();
        clickSolve(); // Pause on: the next tiling, at once
        QCOMPARE(QApplication::focusWidget(), form->getSolutionBtn);

        pauseOn = false;
        QWidget* during = nullptr;
        QTimer::singleShot(600, [&] {
            during = QApplication::focusWidget();
            form->Break1->trigger();
        });
        prepareAnimatedSearch(); // no wait: it runs until it is stopped
        pauseOn = false;
        clickSolve();
        QCOMPARE(during, static_cast<QWidget*>(form->Image1));
        QCOMPARE(QApplication::focusWidget(), form->getSolutionBtn);

        animeOn = false;
        resetCommand();
        clickSolve(); // every tiling
        QVERIFY(!form->getSolutionBtn->isEnabled());
        QCOMPARE(QApplication::focusWidget(), form->Image1);
        form->restartKav->trigger();
        QCOMPARE(QApplication::focusWidget(), form->getSolutionBtn);
    }

    // Break and the break keys stop a running search at once; the picture
    // shows the pieces placed so far, and the next Solve goes on from there.
    // Other keys leave the search running.
    void breakDuringASearch_data() {
        QTest::addColumn<bool>("menu");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("mods");
        QTest::addColumn<bool>("breaks");
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, keypad = Qt::KeypadModifier;
        QTest::newRow("Break item") << true << 0 << Qt::KeyboardModifiers() << true;
        QTest::newRow("Ctrl+C") << false << int(Qt::Key_C) << ctrl << true;
        QTest::newRow("Ctrl+Shift+C")
            << false << int(Qt::Key_C) << (ctrl | Qt::ShiftModifier) << true;
        QTest::newRow("Ctrl+keypad 3") << false << int(Qt::Key_3) << (ctrl | keypad) << true;
        QTest::newRow("C alone") << false << int(Qt::Key_C) << Qt::KeyboardModifiers() << false;
        QTest::newRow("Ctrl+3") << false << int(Qt::Key_3) << ctrl << false;
        QTest::newRow("keypad 3 alone") << false << int(Qt::Key_3) << keypad << false;
        QTest::newRow("Ctrl+D") << false << int(Qt::Key_D) << ctrl << false;
    }
    void breakDuringASearch() {
        QFETCH(bool, menu);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, mods);
        QFETCH(bool, breaks);
        pauseOn = false;
        bool running = false, requested = false, stillRunning = false;
        int countAtRequest = -1;
        QTimer::singleShot(50, [&] {
            running = busy && !form->getSolutionBtn->isEnabled() &&
                      !form->restartKav->isEnabled() && form->cursor().shape() == Qt::WaitCursor;
            countAtRequest = answerCount;
            if (menu)
                form->Break1->trigger();
            else
                QTest::keyClick(keyTarget(), Qt::Key(key), mods);
            requested = breakReq;
            if (!breaks)
                QTimer::singleShot(20, [&] {
                    stillRunning = busy;
                    form->Break1->trigger();
                });
        });
        clickSolve();

        QVERIFY2(running, "the search was not running when the request came");
        QCOMPARE(requested, breaks);
        if (!breaks) QVERIFY2(stillRunning, "the search stopped without a break request");
        QCOMPARE(solveState, stBroken);
        const int count = answerCount;
        QVERIFY(count >= 1 && count < 9356);
        QCOMPARE(form->Label2->text(), QString::number(count));
        if (breaks) QCOMPARE(count, countAtRequest); // stopped at once
        QVERIFY(form->getSolutionBtn->isEnabled());
        QVERIFY(!form->restartKav->isEnabled());
        QVERIFY(!busy);
        QCOMPARE(form->cursor().shape(), Qt::ArrowCursor);
        checkBoardPicture();

        pauseOn = true;
        clickSolve();
        QCOMPARE(form->Label2->text(), QString::number(count + 1));
        QCOMPARE(solveState, stFound);
        checkBoardPicture();
    }

    // While a search runs, input that arrives is served within 50 ms: another
    // thread posts an event every 15 ms, as the window system would, and each
    // one's wait is measured. One late event in nine is forgiven (a busy
    // machine can stall any process once); a pump that served input less
    // often would make half of them late.
    void inputIsServedWithin50msDuringASearch() {
        using Clock = std::chrono::steady_clock;
        struct Arrival : QEvent {
            Clock::time_point posted = Clock::now();
            Arrival() : QEvent(QEvent::User) {}
        };
        struct Receiver : QObject {
            std::vector<double> waits;
            bool allDuringTheSearch = true;
            bool event(QEvent* e) override {
                if (e->type() != QEvent::User) return QObject::event(e);
                const auto posted = static_cast<Arrival*>(e)->posted;
                waits.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - posted).count());
                allDuringTheSearch = allDuringTheSearch && busy;
                return true;
            }
        } receiver;
        constexpr int events = 9;
        pauseOn = false;
        std::thread poster;
        QTimer::singleShot(0, [&] { // the search has started: its pump runs this
            poster = std::thread([&] {
                for (int i = 0; i < events; ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(15));
                    QCoreApplication::postEvent(&receiver, new Arrival);
                }
            });
        });
        clickSolve();
        if (poster.joinable()) poster.join();
        QCoreApplication::sendPostedEvents(&receiver);
        QCOMPARE(int(receiver.waits.size()), events);
        QVERIFY2(receiver.allDuringTheSearch, "the search ended before all the input came");
        const auto late = std::count_if(receiver.waits.begin(), receiver.waits.end(),
                                        [](double ms) { return ms > 50; });
        QVERIFY2(late <= 1,
                 qPrintable(QString("%1 of %2 events waited over 50 ms").arg(late).arg(events)));
    }

    // With Animation on, each trial placement is on the screen for the whole
    // of its wait, and Break during the wait stops the search there.
    void animatedSearchShowsEachPlacement() {
        form->restartKavClick(); // a fresh search starts on a cleared board
        animeOn = true;
        waitMs = 500;
        QImage shown;
        int target = 0;
        QTimer::singleShot(100, [&] {
            target = targetCell;
            shown = form->screen()->grabWindow(form->winId()).toImage();
            form->Break1->trigger();
        });
        clickSolve();

        QVERIFY(!shown.isNull());
        QCOMPARE(target, 8); // the first placement is still waiting
        const QPoint origin = form->Image1->mapTo(form, QPoint(0, 0));
        const auto screenAt = [&](int cell) {
            return shown.pixel(origin + QPoint(cellX(cell) + 10, cellY(cell) + 10));
        };
        for (int col = 1; col <= 10; ++col)
            for (int row = 0; row <= 5; ++row) {
                const int c = cellOf(col, row);
                QCOMPARE(screenAt(c), board[c] != emptyCell ? teal : bg);
            }
        QCOMPARE(solveState, stBroken);
        QCOMPARE(form->Label2->text(), QString("0"));
        checkBoardPicture();
    }

    // Esc closes a menu as a click elsewhere would: the keys go back to the
    // window, so Space then presses the focused Solve button instead of
    // opening the menu again.
    void escFromAMenuGivesTheKeysBack() {
        QMenuBar* bar = form->menuBar();
        const QPoint title = bar->actionGeometry(form->Puzzle1->menuAction()).center();
        QTest::mouseClick(bar, Qt::LeftButton, {}, title);
        QTRY_VERIFY(form->Puzzle1->isVisible());
        QTest::keyClick(form->Puzzle1, Qt::Key_Escape);
        QTRY_VERIFY(!form->Puzzle1->isVisible());
        QCOMPARE(QApplication::focusWidget(), form->getSolutionBtn);
        QTest::keyClick(keyTarget(), Qt::Key_Space);
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(form->Label2->text(), QString("2"));
        // The menu still opens by a click.
        QTest::mouseClick(bar, Qt::LeftButton, {}, title);
        QTRY_VERIFY(form->Puzzle1->isVisible());
        form->Puzzle1->hide();
    }

    // A break key while no search runs is forgotten by the next Solve.
    void breakKeyWhileIdleDoesNothing() {
        QTest::keyClick(keyTarget(), Qt::Key_C, Qt::ControlModifier);
        form->Break1->trigger();
        clickSolve();
        QCOMPARE(form->Label2->text(), QString("2"));
        QCOMPARE(solveState, stFound);
    }

    // The title panel goes and comes back; nothing drawn moves.
    void titleSwitch() {
        const QImage before = picture();
        const QRect button = form->getSolutionBtn->geometry();
        const QPoint inPanel(434, 76); // on the panel, clear of its bevel and labels

        form->titleSW->trigger();
        QVERIFY(form->Panel1->isHidden());
        QCOMPARE(form->titleSW->text(), QString("show Title"));
        QCOMPARE(picture(), before);
        QCOMPARE(form->getSolutionBtn->geometry(), button);
        QCOMPARE(form->Image1->grab().toImage().pixel(inPanel), bg);

        form->titleSW->trigger();
        QVERIFY(form->Panel1->isVisible());
        QCOMPARE(form->titleSW->text(), QString("hide Title"));
        QCOMPARE(picture(), before);
        QCOMPARE(form->Image1->grab().toImage().pixel(inPanel), qRgb(192, 192, 192));

        // The board stays where it was put at start.
        clickSolve();
        QCOMPARE(int(boardTop), 118);
        checkBoardPicture();
    }

    // Every text of the title panel, the longest answer among them, lies
    // inside the bevel, clear of its line; the bevel is one lowered line,
    // shadow along the top and left, highlight along the bottom and right.
    void titleTextsFitInsideTheBevel() {
        answerCount = 9356;
        showAnswerCount(true); // as the search shows it at its end
        QCOMPARE(form->Label2->text(), QString("9356 : complete!"));
        const QRect inside = insideLines(form->Bevel1, 1);
        form->Bevel1->hide(); // so that nothing hides a glyph under the line
        for (QLabel* l : {form->Label2, form->Label4, form->Label1, form->Label3, form->Label5}) {
            const QRect ink = inkBox(l);
            QVERIFY2(!ink.isEmpty() && inside.contains(ink),
                     qPrintable(QString("\"%1\" inks x %2..%3, y %4..%5; inside the bevel: x "
                                        "%6..%7, y %8..%9")
                                    .arg(l->text())
                                    .arg(ink.left())
                                    .arg(ink.right())
                                    .arg(ink.top())
                                    .arg(ink.bottom())
                                    .arg(inside.left())
                                    .arg(inside.right())
                                    .arg(inside.top())
                                    .arg(inside.bottom())));
        }
        form->Bevel1->show();

        const QImage panel = form->Panel1->grab().toImage();
        const QRect b = form->Bevel1->geometry();
        const QRgb shadow = qRgb(128, 128, 128), highlight = qRgb(255, 255, 255),
                   silver = qRgb(192, 192, 192);
        for (int x : {b.left() + 1, b.center().x(), b.right() - 1}) {
            QCOMPARE(panel.pixel(x, b.top()), shadow);
            QCOMPARE(panel.pixel(x, b.bottom()), highlight);
        }
        for (int y : {b.top() + 1, b.center().y(), b.bottom() - 1}) {
            QCOMPARE(panel.pixel(b.left(), y), shadow);
            QCOMPARE(panel.pixel(b.right(), y), highlight);
        }
        // One line, not two: just inside it, the panel's own silver.
        QCOMPARE(panel.pixel(b.left() + 1, b.top() + 1), silver);
        QCOMPARE(panel.pixel(b.right() - 1, b.bottom() - 1), silver);
        QCOMPARE(panel.pixel(b.left() + 1, b.center().y()), silver);
        QCOMPARE(panel.pixel(b.right() - 1, b.top() + 4), silver);
    }

    // The menu bar is the window system's, in its colour, not the form's.
    void menuBarKeepsTheSystemsColour() {
        const QImage bar = form->menuBar()->grab().toImage();
        const QRgb system = QApplication::palette(form->menuBar()).color(QPalette::Window).rgb();
        QVERIFY(system != bg);
        QCOMPARE(bar.pixel(bar.width() - 4, bar.height() / 2), system);
    }

    // A larger window shows the same picture with the window colour around it.
    void resizingMovesNothing() {
        const QImage before = picture();
        form->resize(700, 560);
        QTRY_COMPARE(form->Image1->width(), 700);
        QCOMPARE(picture(), before);
        QCOMPARE(picture().size(), QSize(501, 369));
        const QImage shown = form->Image1->grab().toImage();
        QCOMPARE(shown.pixel(cellX(8) + 10, cellY(8) + 10), teal);
        QCOMPARE(shown.pixel(600, 200), bg);
        QCOMPARE(shown.pixel(100, 450), bg);
        clickSolve();
        QCOMPARE(form->Label2->text(), QString("2"));
        checkBoardPicture();
    }

    // Quit and the close box end the message loop, and stop a running search
    // at once rather than after it has run to its end. Quit switches sound
    // on, so a search it breaks plays the restart sound; nothing else plays.
    // An Enter right behind them, before the program has ended, starts no
    // search that would keep it running with no window.
    void endingTheProgram_data() {
        QTest::addColumn<bool>("quit");
        QTest::addColumn<bool>("searching");
        QTest::addColumn<QStringList>("sounds");
        QTest::newRow("Quit during a search") << true << true << QStringList{"restart.wav"};
        QTest::newRow("close box during a search") << false << true << QStringList{};
        QTest::newRow("Quit when idle") << true << false << QStringList{};
        QTest::newRow("close box when idle") << false << false << QStringList{};
    }
    void endingTheProgram() {
        QFETCH(bool, quit);
        QFETCH(bool, searching);
        QFETCH(QStringList, sounds);
        soundsPlayed.clear();
        setSoundRecorder(recordSound);
        const auto stopRecording = qScopeGuard([] { setSoundRecorder(nullptr); });
        const std::function<void()> end = [&] {
            if (quit)
                form->Quit1->trigger();
            else
                form->close();
            QTest::keyClick(keyTarget(), Qt::Key_Return);
        };
        bool searchRan = false;
        if (searching) {
            pauseOn = false;
            QTimer::singleShot(0, [&] { form->getSolutionBtn->click(); });
            QTimer::singleShot(60, [&] {
                searchRan = busy;
                end();
            });
        } else {
            QTimer::singleShot(0, end);
        }
        QTimer stuck; // fails the test rather than hanging it
        stuck.setSingleShot(true);
        connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        stuck.start(60000);

        const int rc = QCoreApplication::exec();
        stuck.stop();
        QCOMPARE(rc, 0);
        QVERIFY(!form->isVisible());
        QCOMPARE(soundOn, quit);
        QCOMPARE(soundsPlayed, sounds);
        QVERIFY(!busy);
        if (searching) {
            QVERIFY(searchRan);
            QCOMPARE(solveState, stBroken);
            QVERIFY(answerCount < 9356);
            QCOMPARE(form->Label2->text(), QString::number(answerCount));
        } else {
            QCOMPARE(solveState, stFound);
            QCOMPARE(form->Label2->text(), QString("1"));
        }
    }
};

QTEST_MAIN(MainWindowTest)
#include "app_test.moc"
