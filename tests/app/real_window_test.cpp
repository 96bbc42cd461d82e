// The real program on a virtual X screen: it opens on the first solution as
// a person sees it, and the close box ends it cleanly.
#include <QtTest>

#include <QElapsedTimer>
#include <QProcess>

#include "app/version.h"
#include "support/colors.h"
#include "x11_screen.h"

using namespace kavelo::testing;

namespace {

constexpr std::uint32_t background = rgbOnly(bg);

// What should be on the screen, with the drawing surface's top-left at (ox, oy).
// Returns what is wrong, or nothing.
QString whatIsWrong(const ScreenShot& s, int ox, int oy) {
    const auto px = [&](int x, int y) { return s.at(ox + x, oy + y); };
    const auto bad = [](const char* what, int x, int y, std::uint32_t got) {
        return QString("%1 at (%2, %3) is %4").arg(what).arg(x).arg(y).arg(got, 6, 16, QChar('0'));
    };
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

} // namespace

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

class RealWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QVERIFY2(openScreen(), "no X server: run this under xvfb-run"); }
    void cleanupTestCase() { closeScreen(); }

    void opensOnTheFirstSolutionAndClosesByTheCloseBox() {
        RunningProgram program;
        const QString wrong = program.waitForTheFirstSolution();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QCOMPARE(program.win.width, 501);
        QVERIFY(program.win.height > 369 && program.win.height < 369 + 60); // the menu bar

        sendCloseRequest(program.win.id);
        QVERIFY2(program.process.waitForFinished(15000),
                 "the program did not end after its close box");
        QCOMPARE(program.process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.process.exitCode() == 0,
                 qPrintable(QString("exit status %1\n").arg(program.process.exitCode()) +
                            program.report()));
    }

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

QTEST_GUILESS_MAIN(RealWindowTest)
#include "real_window_test.moc"
