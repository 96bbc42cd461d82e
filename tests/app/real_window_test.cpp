// The real program on a virtual X screen: it opens on the first solution as
// a person sees it, and the close box ends it cleanly.
#include <QtTest>

#include <QElapsedTimer>
#include <QProcess>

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

class RealWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QVERIFY2(openScreen(), "no X server: run this under xvfb-run"); }
    void cleanupTestCase() { closeScreen(); }

    void opensOnTheFirstSolutionAndClosesByTheCloseBox() {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        program.setProcessEnvironment(env);
        program.start(KAVELO_PROGRAM, {});
        QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));
        const auto report = [&] { return QString::fromLocal8Bit(program.readAllStandardError()); };

        // Wait for the window to be mapped and painted.
        QElapsedTimer clock;
        clock.start();
        WindowPlace win;
        QString wrong = "no window titled \"Kavelo version 0.1.0\"";
        while (clock.elapsed() < 30000 && program.state() == QProcess::Running) {
            win = findWindow("Kavelo version 0.1.0");
            if (win.id) {
                // The drawing surface fills the window below the menu bar.
                wrong = whatIsWrong(grabScreen(), win.x, win.y + win.height - 369);
                if (wrong.isEmpty()) break;
            }
            QTest::qWait(50);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong + "\n" + report()));
        QCOMPARE(win.width, 501);
        QVERIFY(win.height > 369 && win.height < 369 + 60); // the menu bar above the surface

        sendCloseRequest(win.id);
        QVERIFY2(program.waitForFinished(15000), "the program did not end after its close box");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == 0,
                 qPrintable(QString("exit status %1\n").arg(program.exitCode()) + report()));
    }
};

QTEST_GUILESS_MAIN(RealWindowTest)
#include "real_window_test.moc"
