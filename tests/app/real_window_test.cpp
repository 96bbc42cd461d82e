// SPDX-License-Identifier: GPL-3.0-or-later
// The real program on a virtual X screen with a window manager, looked at and
// driven as a person would: it opens on the first solution in the middle of
// the screen, its texts stay inside their frames, the menus, the track bar
// and the dialogs answer real keys and clicks, and the close box ends it
// cleanly. Pieces dragged, turned and fixed by real pointer input, too.
#include <QtTest>

#include <QElapsedTimer>
#include <QProcess>

#include <functional>

#include "app/version.h"
#include "support/colors.h"
#include "x11_screen.h"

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

bool waitFor(const std::function<bool()>& done, int ms = 5000) {
    return QTest::qWaitFor(done, ms);
}

} // namespace

class RealWindowTest : public QObject {
    Q_OBJECT

    QProcess windowManager, program;
    WindowPlace win; // the main window's client area
    QPoint surface;  // the drawing surface's top-left on the screen

    QString report() { return QString::fromLocal8Bit(program.readAllStandardError()); }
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

    QImage region(QRect r) {
        const ScreenShot s = grabScreen();
        QImage img(r.size(), QImage::Format_RGB32);
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x)
                img.setPixel(x, y, s.at(r.x() + x, r.y() + y));
        return img;
    }

  private slots:
    void initTestCase() {
        QVERIFY2(openScreen(), "no X server: run this under xvfb-run");
        windowManager.start("openbox", {});
        QVERIFY2(windowManager.waitForStarted(10000),
                 "openbox is needed (scripts/setup installs it)");
        QVERIFY2(waitFor(windowManagerRunning, 10000), "openbox did not take the screen");

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        program.setProcessEnvironment(env);
        program.start(KAVELO_PROGRAM, {});
        QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));
    }

    void cleanupTestCase() {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
        windowManager.kill();
        windowManager.waitForFinished();
        closeScreen();
    }

    void opensOnTheFirstSolution() {
        QElapsedTimer clock;
        clock.start();
        const std::string title = std::string("Kavelo version ") + kavelo::kaveloVersion;
        QString wrong = QString("no window titled \"%1\"").arg(title.c_str());
        while (clock.elapsed() < 60000 && program.state() == QProcess::Running) {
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
        QVERIFY2(program.waitForFinished(15000), "the program did not end after its close box");
        const QString said = report();
        QVERIFY2(program.exitStatus() == QProcess::NormalExit, qPrintable("a crash\n" + said));
        QVERIFY2(program.exitCode() == 0,
                 qPrintable(QString("exit status %1\n").arg(program.exitCode()) + said));
        QVERIFY2(!said.contains("QEventLoop"), qPrintable(said));
    }
};

// The real program, started on the X screen and shown.
class RunningProgram {
  public:
    RunningProgram() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        process.setProcessEnvironment(env);
        process.start(KAVELO_PROGRAM, {});
    }
    ~RunningProgram() {
        if (process.state() == QProcess::NotRunning) return;
        process.kill();
        process.waitForFinished(5000);
    }
    QString report() { return QString::fromLocal8Bit(process.readAllStandardError()); }

    // Waits for the window to be mapped and painted with the first solution.
    // Returns what is wrong, or nothing.
    QString waitForTheFirstSolution() {
        if (!process.waitForStarted(10000)) return process.errorString();
        QElapsedTimer clock;
        clock.start();
        const std::string title = std::string("Kavelo version ") + kavelo::kaveloVersion;
        QString wrong = QString("no window titled \"%1\"").arg(title.c_str());
        while (clock.elapsed() < 30000 && process.state() == QProcess::Running) {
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

    QProcess process;
    WindowPlace win;
    QPoint origin; // the surface's top-left on the screen
};

// Pieces moved by real pointer input, in a program of its own.
class RealPlacementTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QVERIFY2(openScreen(), "no X server: run this under xvfb-run"); }
    void cleanupTestCase() { closeScreen(); }

    // The I piece of the first solution lies in the bottom row, columns 4 to 8
    // (its origin at (90, 218) on the surface). Taken off, turned twice by
    // double-clicks, and put back 2 px off the grid, it snaps and turns blue;
    // Solve then keeps it where it is. A drag released outside the window
    // changes nothing.
    void dragTurnFixAndSolveByRealInput() {
        RunningProgram program;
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

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    RealWindowTest window;
    RealPlacementTest placement;
    const int failed = QTest::qExec(&window, argc, argv);
    return failed + QTest::qExec(&placement, argc, argv);
}
#include "real_window_test.moc"
