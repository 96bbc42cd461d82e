// SPDX-License-Identifier: GPL-3.0-or-later
// The real program on a virtual X screen with a window manager, looked at and
// driven as a person would: it opens on the first solution in the middle of
// the screen, its texts stay inside their frames, the menus, the track bar
// and the dialogs answer real keys and clicks, and the close box ends it
// cleanly. Pieces dragged, turned and fixed by real pointer input, too; the
// Solve button and the title panel keep their own mouse input, and a closing
// dialog gives the focus back.
#include <QtTest>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QProcess>

#include <functional>

#include "app/version.h"
#include "desktop/session.h"
#include "desktop/x11_screen.h"
#include "support/colors.h"

using namespace kavelo::testing;

namespace {

constexpr std::uint32_t background = rgbOnly(bg);

QString bad(const char* what, int x, int y, std::uint32_t got) {
    return QString("%1 at (%2, %3) is %4").arg(what).arg(x).arg(y).arg(got, 6, 16, QChar('0'));
}

// What should be on the screen, with the drawing surface's top-left at (ox, oy).
// Returns what is wrong, or nothing.
QString whatIsWrong(const ScreenShot& s, int ox, int oy) {
    const auto px = [&](int x, int y) { return s.at(ox + x, oy + y); };
    for (QPoint p :
         {QPoint(10, 100), QPoint(480, 200), QPoint(250, 300), QPoint(15, 360), QPoint(300, 240)})
        if (px(p.x(), p.y()) != background)
            return bad("window background", p.x(), p.y(), px(p.x(), p.y()));
    for (int col = 0; col < 10; ++col)
        for (int row = 0; row < 6; ++row) {
            const int x = 30 + 20 * col + 10, y = 118 + 20 * row + 10;
            if (px(x, y) != rgbOnly(teal)) return bad("cell centre", x, y, px(x, y));
        }
    for (int y = 114; y <= 241; ++y)
        for (int x = 26; x <= 233; ++x) {
            const bool ring = x < 30 || x > 229 || y < 118 || y > 237;
            if (ring && px(x, y) != rgbOnly(gray)) return bad("frame ring", x, y, px(x, y));
        }
    if (px(30, 150) != rgbOnly(black) || px(229, 150) != rgbOnly(black) ||
        px(100, 118) != rgbOnly(black))
        return bad("piece edge along the board", 30, 150, px(30, 150));
    if (px(434, 76) != rgbOnly(silver)) return bad("title panel", 434, 76, px(434, 76));
    return {};
}

// The title panel (its top-left at (px, py)): its bevel is one lowered line,
// shadow at the top and left, highlight at the bottom and right, and nothing
// of its texts shows outside that line.
QString whatIsWrongInTheTitle(const ScreenShot& s, int px, int py) {
    const auto at = [&](int x, int y) { return s.at(px + x, py + y); };
    const int left = 7, top = 8, right = 7 + 393 - 1, bottom = 8 + 52 - 1;
    for (int x = left + 1; x < right; ++x) {
        if (at(x, top) != rgbOnly(gray)) return bad("bevel's top line", x, top, at(x, top));
        if (at(x, bottom) != rgbOnly(white))
            return bad("bevel's bottom line", x, bottom, at(x, bottom));
    }
    for (int y = top + 1; y < bottom; ++y) {
        if (at(left, y) != rgbOnly(gray)) return bad("bevel's left line", left, y, at(left, y));
        if (at(right, y) != rgbOnly(white))
            return bad("bevel's right line", right, y, at(right, y));
    }
    // Inside the panel's own two-pixel frame, around the bevel.
    for (int y = 2; y <= 65; ++y)
        for (int x = 2; x <= 406; ++x) {
            const bool onOrInBevel = x >= left && x <= right && y >= top && y <= bottom;
            if (!onOrInBevel && at(x, y) != rgbOnly(silver))
                return bad("outside the bevel", x, y, at(x, y));
        }
    return {};
}

// The rightmost column of the answer label's text inside the bevel, or -1.
int answerInkRight(const ScreenShot& s, int px, int py) {
    int right = -1;
    for (int y = 39; y <= 58; ++y)
        for (int x = 278; x <= 398; ++x)
            if (s.at(px + x, py + y) != rgbOnly(silver)) right = qMax(right, x);
    return right;
}

// How far the track bar's handle stands from its left end: the handle is
// taller than the groove, so its top rows are the first that show anything
// on the dialog's plain background.
int handleLeft(const QImage& bar) {
    const QRgb plain = bar.pixel(0, 0);
    int left = -1, rows = 0;
    for (int y = 0; y < bar.height() && rows < 3; ++y) {
        int first = -1;
        for (int x = 0; x < bar.width() && first < 0; ++x)
            if (bar.pixel(x, y) != plain) first = x;
        if (first < 0) continue;
        left = left < 0 ? first : qMin(left, first);
        ++rows;
    }
    return left;
}

// A check box shows its tick: something near black in its square, left of
// its caption.
bool ticked(const QImage& box) {
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < 17; ++x)
            if (qRed(box.pixel(x, y)) < 80 && qGreen(box.pixel(x, y)) < 80 &&
                qBlue(box.pixel(x, y)) < 80)
                return true;
    return false;
}

// A window is centred on the screen frame and all, to a pixel.
QString offCentre(const WindowPlace& w, const ScreenShot& s) {
    const Frame f = frameOf(w.id);
    if (f.top == 0) return "the window has no frame from the window manager";
    const int left = w.x - f.left, right = s.width - (w.x + w.width + f.right);
    const int top = w.y - f.top, bottom = s.height - (w.y + w.height + f.bottom);
    if (qAbs(left - right) <= 1 && qAbs(top - bottom) <= 1) return {};
    return QString("room left %1, right %2, above %3, below %4")
        .arg(left)
        .arg(right)
        .arg(top)
        .arg(bottom);
}

// The screen's pixels in r, as they are now.
QImage region(QRect r) {
    const ScreenShot s = grabScreen();
    QImage img(r.size(), QImage::Format_RGB32);
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x)
            img.setPixel(x, y, s.at(r.x() + x, r.y() + y));
    return img;
}

bool waitFor(const std::function<bool()>& done, int ms = 5000) {
    return QTest::qWaitFor(done, ms);
}

} // namespace

class RealWindowTest : public QObject {
    Q_OBJECT

    Program program;
    WindowPlace win; // the main window's client area
    QPoint surface;  // the drawing surface's top-left on the screen

    QString report() { return program.errors(); }
    QPoint panel() const { return surface + QPoint(30, 12); }

    // The window with this title once it is on the screen with the keyboard,
    // after a person's moment to see it.
    static WindowPlace arrived(const char* title) {
        WindowPlace w;
        if (!waitFor([&] {
                w = findWindow(title);
                return w.id && hasKeyboard(w.id);
            }))
            return {};
        QTest::qWait(300);
        return w;
    }

    // Right-button release on an empty spot of the surface: the options.
    WindowPlace openOptions() {
        click(surface.x() + 470, surface.y() + 340, 3);
        return arrived("option...");
    }

    // "About" > "Kavelo...", by the mouse and the keyboard.
    WindowPlace openAbout() {
        click(win.x + 15, win.y + (surface.y() - win.y) / 2);
        if (!waitFor(popupShown)) return {};
        pressKey("Down");
        pressKey("Return");
        return arrived("About Kavelo");
    }

  private slots:
    void initTestCase() {
        QVERIFY2(openScreen(), "no X server: run this under on_desktop.sh");
        QVERIFY2(waitFor(windowManagerRunning, 10000),
                 "no window manager: run this under on_desktop.sh");
        QVERIFY2(program.start(KAVELO_PROGRAM), qPrintable(program.process().errorString()));
    }

    void cleanupTestCase() {
        program.kill();
        closeScreen();
    }

    void opensOnTheFirstSolution() {
        QElapsedTimer clock;
        clock.start();
        const std::string title = std::string("Kavelo version ") + kavelo::kaveloVersion;
        QString wrong = QString("no window titled \"%1\"").arg(title.c_str());
        while (clock.elapsed() < 60000 && program.running()) {
            win = findWindow(title);
            if (win.id) {
                // The drawing surface fills the window below the menu bar.
                surface = QPoint(win.x, win.y + win.height - 369);
                const ScreenShot s = grabScreen();
                wrong = whatIsWrong(s, surface.x(), surface.y());
                if (wrong.isEmpty()) wrong = whatIsWrongInTheTitle(s, panel().x(), panel().y());
                if (wrong.isEmpty()) break;
            }
            QTest::qWait(50);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong + "\n" + report()));
        QCOMPARE(win.width, 501);
        QVERIFY(win.height > 369 && win.height < 369 + 60); // the menu bar above the surface
        QVERIFY(waitFor([&] { return hasKeyboard(win.id); }));
        QTest::qWait(300); // a person's moment before the first click
    }

    void centredFrameAndAll() {
        const QString off = offCentre(win, grabScreen());
        QVERIFY2(off.isEmpty(), qPrintable(off));
    }

    // Esc closes a menu and gives the keys back to the window: Space then
    // presses the focused Solve button, which shows the next solution,
    // rather than opening the menu again.
    void escFromAMenuThenSpacePressesSolve() {
        const QRect board(surface + QPoint(26, 114), QSize(208, 128));
        const QImage first = region(board);
        click(win.x + 15, win.y + (surface.y() - win.y) / 2); // "About"
        QVERIFY2(waitFor(popupShown), "the menu did not open");
        pressKey("Escape");
        QVERIFY2(waitFor([] { return !popupShown(); }), "Esc did not close the menu");
        pressKey("space");
        QVERIFY2(waitFor([&] { return region(board) != first; }),
                 "Space did not show the next solution");
        QTest::qWait(200);
        QVERIFY2(!popupShown(), "Space opened a menu");
        const ScreenShot s = grabScreen();
        QCOMPARE(whatIsWrong(s, surface.x(), surface.y()), QString());
    }

    // The menu bar by the keyboard, with no trap: Alt highlights its first
    // title, and then Return opens that menu rather than pressing Solve;
    // Alt, Right, Return, Space, Return leaves the program running (Space
    // closes the open menu, Return opens it again); F10 opens a menu; Esc
    // leaves the bar as it was.
    void menuBarByKeyboardHasNoTrap() {
        const QRect bar(win.x, win.y, win.width, surface.y() - win.y);
        const QRect board(surface + QPoint(26, 114), QSize(208, 128));
        const QImage plainBar = region(bar), shown = region(board);
        const auto leave = [&] {
            pressKey("Escape");
            return waitFor([] { return !popupShown(); }) &&
                   waitFor([&] { return region(bar) == plainBar; });
        };
        pressKey("Alt_L");
        QVERIFY2(waitFor([&] { return region(bar) != plainBar; }), "Alt did not change the bar");
        QTest::qWait(200);
        QVERIFY2(!popupShown(), "Alt alone opened a menu");
        pressKey("Return");
        QVERIFY2(waitFor(popupShown), "Return after Alt opened no menu");
        QVERIFY2(leave(), "Esc did not leave the menu bar");

        for (const char* key : {"Alt_L", "Right", "Return", "space", "Return"}) {
            pressKey(key);
            QTest::qWait(150);
        }
        QTest::qWait(500);
        QVERIFY2(program.running(), "the keys ended the program");
        QVERIFY2(popupShown(), "the second Return opened no menu");
        QVERIFY2(leave(), "Esc did not leave the menu bar");

        pressKey("F10");
        QVERIFY2(waitFor(popupShown), "F10 opened no menu");
        QVERIFY2(leave(), "Esc did not leave the menu bar");
        QCOMPARE(region(board), shown); // Solve was never pressed
    }

    // The options open centred, frame and all; on the track bar PageDown
    // raises the wait and PageUp lowers it: the handle moves right and left.
    void trackBarPageDownRaisesTheWait() {
        const WindowPlace dlg = openOptions();
        QVERIFY2(dlg.id, "the options did not open");
        QVERIFY(waitFor([&] { return frameOf(dlg.id).top > 0; }));
        const QString off = offCentre(dlg, grabScreen());
        QVERIFY2(off.isEmpty(), qPrintable(off));

        const QRect bar(dlg.x + 131, dlg.y + 107, 160, 37);
        const auto handle = [&] { return handleLeft(region(bar)); };
        for (int i = 0; i < 4; ++i) // from OK to the track bar
            pressKey("Tab");
        pressKey("Home");
        QTest::qWait(300);
        const int low = handle();
        pressKey("Next");
        QVERIFY2(waitFor([&] { return handle() > low; }), "PageDown did not raise the wait");
        pressKey("Prior");
        QVERIFY2(waitFor([&] { return handle() == low; }), "PageUp did not lower the wait");
        pressKey("Escape"); // Cancel: the wait goes back
        QVERIFY(waitFor([&] { return !isViewable(dlg.id); }));
    }

    // A dialog the user minimised comes back when it is asked for again.
    // (Openbox minimises the main window with it; the user brings that back
    // first, from a task bar, say.)
    void aMinimisedDialogComesBack_data() {
        QTest::addColumn<bool>("options");
        QTest::newRow("options") << true;
        QTest::newRow("About box") << false;
    }
    void aMinimisedDialogComesBack() {
        QFETCH(bool, options);
        const auto open = [&] { return options ? openOptions() : openAbout(); };
        const WindowPlace box = open();
        QVERIFY2(box.id, "the dialog did not open");
        if (!options) { // its first showing
            QVERIFY(waitFor([&] { return frameOf(box.id).top > 0; }));
            const QString off = offCentre(box, grabScreen());
            QVERIFY2(off.isEmpty(), qPrintable(off));
        }
        minimise(box.id);
        QVERIFY2(waitFor([&] { return !isViewable(box.id); }), "the dialog did not minimise");
        waitFor([&] { return !isViewable(win.id); }, 1000); // with openbox, it goes too
        if (!isViewable(win.id)) {
            activate(win.id);
            QVERIFY(waitFor([&] { return isViewable(win.id); }));
            QTest::qWait(500); // a person's moment before the next click
        }
        const WindowPlace again = open();
        QVERIFY2(again.id, "the dialog did not come back");
        QCOMPARE(again.id, box.id);
        if (options)
            pressKey("Escape");
        else
            closeWindow(box.id);
        QVERIFY(waitFor([&] { return !isViewable(box.id); }));
    }

    // The title-bar buttons the dialogs ask for: none on the options
    // dialog (it has OK and Cancel), a close box alone on the About box.
    // (openbox, which runs these tests, draws its buttons on every framed
    // window whatever the window asks; other window managers follow the
    // request.)
    void dialogsAskForTheirTitleBarButtons() {
        WindowPlace box = openOptions();
        QVERIFY2(box.id, "the options did not open");
        TitleBarAsked asked = titleBarAsked(box.id);
        QVERIFY(!asked.minimise && !asked.maximise && !asked.close && !asked.menu);
        pressKey("Escape");
        QVERIFY(waitFor([&] { return !isViewable(box.id); }));
        QTest::qWait(300);

        box = openAbout();
        QVERIFY2(box.id, "the About box did not open");
        asked = titleBarAsked(box.id);
        QVERIFY(!asked.minimise && !asked.maximise && asked.close);
        closeWindow(box.id);
        QVERIFY(waitFor([&] { return !isViewable(box.id); }));
        QTest::qWait(300);
    }

    // With Pause off, one Solve counts every tiling; the final count
    // "9356 : complete!" ends inside the bevel, and no text crosses its line.
    void theFinalCountEndsInsideTheBevel() {
        const WindowPlace dlg = openOptions();
        QVERIFY2(dlg.id, "the options did not open");
        const QRect pause(dlg.x + 34, dlg.y + 35, 61, 17);
        QVERIFY(ticked(region(pause)));
        click(pause.x() + 20, pause.y() + 8); // "Pause" off
        QVERIFY2(waitFor([&] { return !ticked(region(pause)); }), "Pause stayed on");
        pressKey("Return"); // OK
        QVERIFY(waitFor([&] { return !isViewable(dlg.id); }));
        const auto inkRight = [&] {
            return answerInkRight(grabScreen(), panel().x(), panel().y());
        };
        // The count alone is narrow; with " : complete!" after it, it is wide.
        QVERIFY2(waitFor([&] { return inkRight() > 278 && inkRight() < 330; }),
                 "the count is not in view");
        click(surface.x() + 330 + 37, surface.y() + 107 + 12); // Solve
        QVERIFY2(waitFor([&] { return inkRight() > 360; }, 240000), "the search did not end");
        QTest::qWait(200);
        const ScreenShot s = grabScreen();
        const QString wrong = whatIsWrongInTheTitle(s, panel().x(), panel().y());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QVERIFY(answerInkRight(s, panel().x(), panel().y()) < 398);
    }

    void closesByTheCloseBox() {
        closeWindow(win.id);
        QProcess& p = program.process();
        QVERIFY2(p.waitForFinished(15000), "the program did not end after its close box");
        const QString said = report();
        QVERIFY2(p.exitStatus() == QProcess::NormalExit, qPrintable("a crash\n" + said));
        QVERIFY2(p.exitCode() == 0,
                 qPrintable(QString("exit status %1\n").arg(p.exitCode()) + said));
        QVERIFY2(!said.contains("QEventLoop"), qPrintable(said));
    }
};

// The shipped program, started on the X screen, and its main window as it
// shows there.
class ShownWindow {
  public:
    ShownWindow() { program.start(KAVELO_PROGRAM); }
    QString report() { return program.errors(); }

    // Waits for the window to be mapped and painted with the first solution.
    // Returns what is wrong, or nothing.
    QString waitForTheFirstSolution() {
        if (!program.running()) return "the program did not start\n" + report();
        QElapsedTimer clock;
        clock.start();
        const std::string title = std::string("Kavelo version ") + kavelo::kaveloVersion;
        QString wrong = QString("no window titled \"%1\"").arg(title.c_str());
        while (clock.elapsed() < 30000 && program.running()) {
            win = findWindow(title);
            if (win.id) {
                // The drawing surface fills the window below the menu bar.
                origin = QPoint(win.x, win.y + win.height - 369);
                wrong = whatIsWrong(grabScreen(), origin.x(), origin.y());
                if (wrong.isEmpty()) break;
            }
            QTest::qWait(50);
        }
        return wrong.isEmpty() ? wrong : wrong + "\n" + report();
    }

    // Waits until the window has the keyboard, and a person's moment more.
    bool waitForTheKeyboard() {
        if (!QTest::qWaitFor([&] { return hasKeyboard(win.id); }, 5000)) return false;
        QTest::qWait(300);
        return true;
    }
    // A key, and a moment before the next.
    void key(const char* name) {
        pressKey(name);
        QTest::qWait(100);
    }

    // The colour of a pixel of the drawing surface, as 0xRRGGBB on the screen.
    std::uint32_t at(QPoint p) { return grabScreen().at(origin.x() + p.x(), origin.y() + p.y()); }

    // Waits until every listed pixel of the surface shows its colour.
    bool waitFor(std::initializer_list<std::pair<QPoint, QRgb>> want) {
        QElapsedTimer clock;
        clock.start();
        do {
            const ScreenShot shot = grabScreen();
            bool all = true;
            for (const auto& [p, c] : want)
                all = all && shot.at(origin.x() + p.x(), origin.y() + p.y()) == rgbOnly(c);
            if (all) return true;
            QTest::qWait(20);
        } while (clock.elapsed() < 10000);
        return false;
    }

    // The surface's pixels as shown now.
    std::vector<std::uint32_t> surface() {
        const ScreenShot shot = grabScreen();
        std::vector<std::uint32_t> px;
        for (int y = 0; y < 369; ++y)
            for (int x = 0; x < 501; ++x)
                px.push_back(shot.at(origin.x() + x, origin.y() + y));
        return px;
    }

    // Real pointer input, at points of the surface.
    void moveTo(QPoint p) {
        movePointer(origin.x() + p.x(), origin.y() + p.y());
        QTest::qWait(10);
    }
    void drag(QPoint from, QPoint to) {
        moveTo(from);
        pressButton(1);
        for (int i = 1; i <= 4; ++i)
            moveTo(from + (to - from) * i / 4);
        releaseButton(1);
    }
    void click(QPoint p) {
        moveTo(p);
        pressButton(1);
        releaseButton(1);
    }

    Program program;
    WindowPlace win;
    QPoint origin; // the surface's top-left on the screen
};

// Pieces moved by real pointer input, in a program of its own.
class RealPlacementTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QVERIFY2(openScreen(), "no X server: run this under on_desktop.sh"); }
    void cleanupTestCase() { closeScreen(); }

    // The I piece of the first solution lies in the bottom row, columns 4 to 8
    // (its origin at (90, 218) on the surface). Taken off, turned twice by
    // double-clicks, and put back 2 px off the grid, it snaps and turns blue;
    // Solve then keeps it where it is. A drag released outside the window
    // changes nothing.
    // The keyboard alone on the opening window: Tab to the picture, X, Right
    // (X leaves its place in the first tiling), Left (back, fixed and blue),
    // Return: a whole tiling around X fixed where it was.
    void keyboardFixesXAndSolves() {
        ShownWindow program;
        const QString wrong = program.waitForTheFirstSolution();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        // X lies with its left arm in column 5, row 1 (X@5,1): its middle
        // cell's centre is at (140, 148) on the surface.
        const QPoint middle(140, 148);
        const QList<QPoint> x{middle - QPoint(20, 0), middle, middle + QPoint(20, 0),
                              middle - QPoint(0, 20), middle + QPoint(0, 20)};
        QVERIFY2(program.waitForTheKeyboard(), "the window did not get the keyboard");
        for (const char* key : {"Tab", "x", "Right"})
            program.key(key);
        QVERIFY2(program.waitFor({{x[0], bg}, {x[2] + QPoint(20, 0), teal}}),
                 "Right did not move X one cell");
        program.key("Left");
        QVERIFY2(
            program.waitFor({{x[0], blue}, {x[1], blue}, {x[2], blue}, {x[3], blue}, {x[4], blue}}),
            "Left did not put X back, fixed");
        const auto before = program.surface();
        program.key("Return");
        QElapsedTimer clock;
        clock.start();
        while (program.surface() == before && clock.elapsed() < 10000)
            QTest::qWait(50);
        QVERIFY2(program.surface() != before, "Return showed no tiling");
        QTest::qWait(300);
        for (int col = 0; col < 10; ++col)
            for (int row = 0; row < 6; ++row) {
                const QPoint c(30 + 20 * col + 10, 118 + 20 * row + 10);
                QCOMPARE(program.at(c), rgbOnly(x.contains(c) ? blue : teal));
            }
    }

    void dragTurnFixAndSolveByRealInput() {
        ShownWindow program;
        const QString wrong = program.waitForTheFirstSolution();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

        program.drag({140, 228}, {140, 328});
        QVERIFY2(program.waitFor({{{140, 328}, teal}, {{140, 228}, bg}, {{100, 228}, bg}}),
                 "the I piece did not go where it was dropped");

        const auto doubleClick = [&](QPoint p) {
            program.click(p);
            program.click(p);
        };
        doubleClick({100, 328});
        QVERIFY2(program.waitFor({{{100, 358}, teal}, {{150, 328}, bg}}),
                 "a double-click did not stand the I piece upright");
        doubleClick({100, 328});
        QVERIFY2(program.waitFor({{{100, 358}, bg}, {{150, 328}, teal}}),
                 "a second double-click did not lay it down again");

        program.drag({100, 328}, {102, 225});
        QVERIFY2(program.waitFor({{{100, 228}, blue}, {{180, 228}, blue}, {{100, 328}, bg}}),
                 "put back 2 px off the grid, the I piece did not snap and turn blue");

        const QPoint solve(330 + 37, 107 + 12);
        program.click(solve);
        QVERIFY(program.waitFor({{{100, 228}, blue}, {{180, 228}, blue}, {{40, 128}, teal}}));
        const auto first = program.surface();
        program.click(solve); // the second tiling keeps the I piece too
        QElapsedTimer clock;
        clock.start();
        while (program.surface() == first && clock.elapsed() < 10000)
            QTest::qWait(20);
        QVERIFY2(program.surface() != first, "Solve did not show the next solution");
        QVERIFY(program.waitFor({{{100, 228}, blue}, {{180, 228}, blue}, {{40, 128}, teal}}));

        // Pressed on the W piece, released just beyond the window's right
        // edge: its outline still shows on the surface until the release
        // comes back to it, and then goes. (The pointer leaves the Solve
        // button first, which changes the button's look.)
        program.moveTo({85, 145});
        QTest::qWait(300);
        const auto before = program.surface();
        pressButton(1);
        program.moveTo({300, 200});
        program.moveTo({505, 145});
        QVERIFY2(program.waitFor({{{451, 125}, white ^ bg}}), "the outline did not follow");
        releaseButton(1);
        QTest::qWait(300);
        QVERIFY2(program.surface() == before, "a drag released outside the window changed pixels");
    }
};

// The Solve button and the title panel keep their own mouse input: the
// button's goes to its own handlers (which open nothing), the panel and its
// labels take theirs and do nothing with it. A drag begun on the drawing
// surface stays the surface's wherever it is released. Run against the
// inspectable build, which tells where every label lies and where every
// piece is; what shows on the screen is checked too.
class OwnInputTest : public QObject {
    Q_OBJECT

    Program program;
    QJsonObject st;

    QPoint surface() const { return rectAt(st, {"surface"}).topLeft(); }
    QJsonObject piece(int p) const { return st["pieces"].toArray()[p - 1].toObject(); }
    static QPoint originOf(const QJsonObject& rec) { return {rec["x"].toInt(), rec["y"].toInt()}; }
    QList<QPoint> origins() const {
        QList<QPoint> all;
        for (int p = 1; p <= 12; ++p)
            all << originOf(piece(p));
        return all;
    }
    bool optionsShown(const QJsonObject& s) const {
        return windowIn(s, "options")["visible"].toBool();
    }

    // A press of `button` at `from` (screen pixels), moved to `to` in a few
    // steps, and released there.
    void drag(QPoint from, QPoint to, int button) {
        movePointer(from.x(), from.y());
        program.pause(30);
        pressButton(button);
        for (int i = 1; i <= 4; ++i) {
            const QPoint at = from + (to - from) * i / 4;
            movePointer(at.x(), at.y());
            program.pause(30);
        }
        releaseButton(button);
    }

    // The program's state once the input sent so far has had its time; the
    // options dialog, if it opened, is given the time to show.
    QJsonObject settled() {
        program.pause(400);
        st = program.state();
        return st;
    }

    // The options by a right click on an empty spot of the picture, with
    // "Solve.Button.Fixed" set to `fixed`, closed by OK.
    QString setButtonFixed(bool fixed) {
        clickAt(program, surface() + QPoint(470, 340), 3);
        QJsonObject s = waitFor(program, [&](const QJsonObject& now) {
            return windowIn(now, "options")["active"].toBool();
        });
        if (!windowIn(s, "options")["active"].toBool()) return "the options did not open";
        program.pause(300);
        s = program.state();
        if (s["options"].toObject()["fixed"].toObject()["checked"].toBool() != fixed)
            clickAt(program, rectAt(s, {"options", "fixed", "rect"}).center());
        clickAt(program, rectAt(s, {"options", "OK", "rect"}).center());
        s = waitFor(program, [&](const QJsonObject& now) { return !optionsShown(now); });
        st = s;
        return s["solBtnFixedOn"].toBool() == fixed ? QString() : "the setting did not change";
    }

    // The Solve button's pixels on the screen, a pixel around it included.
    QImage solveButtonShown() { return region(rectAt(st, {"solveButton"}).adjusted(-1, -1, 1, 1)); }

  private slots:
    void initTestCase() {
        QVERIFY2(openScreen(), "no X server: run this under on_desktop.sh");
        QVERIFY2(waitFor(windowManagerRunning, 10000), "no window manager");
        QVERIFY(program.start(KAVELO_INSPECTABLE));
        QVERIFY2(program.waitUntilReady(), qPrintable(program.errors()));
        st = program.state();
    }
    // Whatever a failed test left open is closed again.
    void cleanup() {
        if (optionsShown(program.state())) {
            tap(program, {"Escape"});
            waitFor(program, [&](const QJsonObject& now) { return !optionsShown(now); });
        }
        st = program.state();
    }
    void cleanupTestCase() {
        program.kill();
        closeScreen();
    }

    // The options dialog, opened by a right click on the picture or from the
    // menu and closed by OK, by Cancel or by Esc, gives the focus back to the
    // Solve button: it looks as it did before the dialog opened, to the
    // pixel, and Enter presses it. (Each Enter runs a search, for which the
    // button is disabled: it keeps the focus through that too.)
    void theFocusComesBackAfterTheOptions_data() {
        QTest::addColumn<bool>("byMenu");
        QTest::addColumn<QString>("how");
        for (bool byMenu : {false, true})
            for (const char* how : {"OK", "Cancel", "Esc"})
                QTest::newRow(qPrintable(QString(byMenu ? "menu, %1" : "right click, %1").arg(how)))
                    << byMenu << QString(how);
    }
    void theFocusComesBackAfterTheOptions() {
        QFETCH(bool, byMenu);
        QFETCH(QString, how);
        const QPoint away = surface() + QPoint(470, 340); // an empty spot of the picture
        movePointer(away.x(), away.y());
        settled();
        QVERIFY2(st["solveFocused"].toBool(), "the Solve button does not have the focus");
        const QImage before = solveButtonShown();
        if (byMenu)
            QVERIFY(chooseMenuItem(program, "Puzzle", "Option..."));
        else
            clickAt(program, away, 3);
        QJsonObject s = waitFor(program, [&](const QJsonObject& now) {
            return windowIn(now, "options")["active"].toBool();
        });
        QVERIFY2(windowIn(s, "options")["active"].toBool(), "the options did not open");
        program.pause(300);
        s = program.state();
        if (how == "Esc")
            tap(program, {"Escape"});
        else
            clickAt(program, rectAt(s, {"options", how.toLatin1().constData(), "rect"}).center());
        s = waitFor(program, [&](const QJsonObject& now) {
            return !optionsShown(now) && now["main"].toObject()["active"].toBool();
        });
        QVERIFY(!optionsShown(s));
        QVERIFY2(s["main"].toObject()["active"].toBool(), "the main window is not active again");
        movePointer(away.x(), away.y());
        settled();
        QVERIFY2(st["solveFocused"].toBool(), "the Solve button does not have the focus");
        QImage after;
        waitFor([&] {
            after = solveButtonShown();
            return after == before;
        });
        int differ = 0;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                differ += after.pixel(x, y) != before.pixel(x, y);
        QVERIFY2(after == before,
                 qPrintable(QString("%1 pixels of the button changed").arg(differ)));
        const int count = st["answerCount"].toInt();
        tap(program, {"Return"});
        s = waitFor(program, [&](const QJsonObject& now) {
            return now["answerCount"].toInt() == count + 1 && !now["busy"].toBool();
        });
        QCOMPARE(s["answerCount"].toInt(), count + 1);
        st = s;
    }

    // A right click on the Solve button, or a right-button drag from it to
    // the picture, opens no dialog and leaves the button where it was,
    // whether the button may be dragged or not.
    void rightButtonOnTheSolveButtonOpensNothing_data() {
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<bool>("dragged");
        QTest::newRow("fixed, click") << true << false;
        QTest::newRow("fixed, drag to the picture") << true << true;
        QTest::newRow("movable, click") << false << false;
        QTest::newRow("movable, drag to the picture") << false << true;
    }
    void rightButtonOnTheSolveButtonOpensNothing() {
        QFETCH(bool, fixed);
        QFETCH(bool, dragged);
        if (st["solBtnFixedOn"].toBool() != fixed) {
            const QString set = setButtonFixed(fixed);
            QVERIFY2(set.isEmpty(), qPrintable(set));
        }
        const QRect button = rectAt(st, {"solveButton"});
        const QString label = st["label"].toString();
        const QPoint from = button.center();
        drag(from, dragged ? surface() + QPoint(450, 300) : from, 3);
        const QJsonObject s = settled();
        QVERIFY2(!optionsShown(s), "the options dialog opened");
        QVERIFY(!findWindow("option...").id);
        QCOMPARE(rectAt(s, {"solveButton"}), button);
        QCOMPARE(s["label"].toString(), label); // and no Solve ran
        QVERIFY(!s["btnDragging"].toBool());
    }

    // Any button pressed and released on the title panel, on its bevel or
    // on any of its labels, opens nothing and moves nothing.
    void clicksOnThePanelDoNothing_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("button");
        for (const char* where :
             {"panel", "bevel", "AnswerNo.", "count", "title", "title's shadow", "version line"})
            for (int button : {1, 2, 3})
                QTest::newRow(qPrintable(QString("%1, button %2").arg(where).arg(button)))
                    << QString(where) << button;
    }
    void clicksOnThePanelDoNothing() {
        QFETCH(QString, where);
        QFETCH(int, button);
        const QRect panel = rectAt(st, {"panel"});
        QVERIFY(!panel.isEmpty());
        // The labels as the window lays them out: the two titles are the
        // same word, the white shadow 3 px right of and 1 px below the black.
        QMap<QString, QRect> labels;
        QList<QRect> titles;
        for (const QJsonValue& v : st["texts"].toArray()) {
            const QJsonObject t = v.toObject();
            const QRect r = rectFrom(t["rect"]);
            if (t["window"].toString() != "main" || !panel.contains(r)) continue;
            const QString text = t["text"].toString();
            if (text == "Kavelo")
                titles << r;
            else if (text == "AnswerNo.")
                labels["AnswerNo."] = r;
            else if (text.startsWith("ver "))
                labels["version line"] = r;
            else
                labels["count"] = r;
        }
        QCOMPARE(titles.size(), 2);
        std::sort(titles.begin(), titles.end(),
                  [](const QRect& a, const QRect& b) { return a.x() < b.x(); });
        QCOMPARE(titles[1].topLeft() - titles[0].topLeft(), QPoint(3, 1));
        QPoint at;
        if (where == "panel")
            at = panel.topLeft() + QPoint(300, 4); // between its edge and the bevel
        else if (where == "bevel")
            at = panel.topLeft() + QPoint(200, 8); // the bevel's top line
        else if (where == "title")
            at = titles[0].center();
        else if (where == "title's shadow") // where only the shadow lies
            at = QPoint(titles[1].right(), titles[1].center().y());
        else
            at = labels.value(where).center();
        QVERIFY2(panel.contains(at), qPrintable(where + " not found"));
        const QList<QPoint> before = origins();
        const QString label = st["label"].toString();
        clickAt(program, at, button);
        const QJsonObject s = settled();
        QVERIFY2(!optionsShown(s), "the options dialog opened");
        QCOMPARE(origins(), before);
        QCOMPARE(s["label"].toString(), label);
        QVERIFY(!s["pieceDragging"].toBool());
    }

    // A piece dragged from the board and released over the panel drops where
    // the release point lies on the picture, under the panel. A press on the
    // panel over it, dragged away with the left or the middle button (both
    // move pieces on the picture), moves nothing.
    void aPieceUnderThePanelStaysThere_data() {
        QTest::addColumn<int>("button");
        QTest::newRow("left") << 1;
        QTest::newRow("middle") << 2;
    }
    void aPieceUnderThePanelStaysThere() {
        QFETCH(int, button);
        const QRect panel = rectAt(st, {"panel"});
        const QPoint hidden(200, 30); // the F piece's origin there, under the panel
        if (originOf(piece(6)) != hidden) {
            // A point of F a cell right of and a cell below its origin.
            const QPoint from = originOf(piece(6)) + QPoint(30, 30);
            const QPoint to = from + hidden - originOf(piece(6));
            QVERIFY(panel.contains(surface() + to));
            drag(surface() + from, surface() + to, 1);
            QCOMPARE(originOf(settled()["pieces"].toArray()[5].toObject()), hidden);
            // Its bottom cell shows below the panel.
            QVERIFY(waitFor([&] {
                return grabScreen().at(surface().x() + 230, surface().y() + 86) == rgbOnly(teal);
            }));
        }
        const QList<QPoint> before = origins();
        drag(surface() + QPoint(212, 42), surface() + QPoint(212, 300), button);
        settled();
        QCOMPARE(origins(), before);
        QVERIFY(!st["pieceDragging"].toBool());
        const ScreenShot shot = grabScreen();
        QCOMPARE(shot.at(surface().x() + 230, surface().y() + 86), rgbOnly(teal));
        QCOMPARE(shot.at(surface().x() + 222, surface().y() + 318), rgbOnly(bg));
    }

    // A drag begun on a piece and released over the Solve button moves the
    // piece by the way the pointer went, and presses no button.
    void aDragReleasedOverTheSolveButtonMovesThePiece() {
        const QRect button = rectAt(st, {"solveButton"});
        const QJsonObject i = piece(11); // the I piece
        const QRect last = rectFrom(i["rgn"].toArray().last());
        const QPoint from = surface() + last.center();
        const QPoint to = button.topLeft() + QPoint(5, button.height() / 2);
        const QString label = st["label"].toString();
        drag(from, to, 1);
        const QJsonObject s = settled();
        QCOMPARE(originOf(s["pieces"].toArray()[10].toObject()), originOf(i) + (to - from));
        QCOMPARE(s["label"].toString(), label);
        QVERIFY(!optionsShown(s));
        // Where it lies now, left of the button, it shows.
        const QPoint shown = to - QPoint(30, 0);
        QVERIFY(waitFor([&] { return grabScreen().at(shown.x(), shown.y()) == rgbOnly(teal); }));
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    RealWindowTest window;
    RealPlacementTest placement;
    OwnInputTest ownInput;
    const int failed = QTest::qExec(&window, argc, argv);
    return failed + QTest::qExec(&placement, argc, argv) + QTest::qExec(&ownInput, argc, argv);
}
#include "real_window_test.moc"
