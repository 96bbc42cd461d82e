// SPDX-License-Identifier: GPL-3.0-or-later
// What a real desktop does to the program that a test screen normally does
// not: no audio device, none of the fonts the window asks for, a screen
// smaller than the window, a scale factor of 2, and the signals that stop,
// continue and end it in the middle of a search. The real program, on a
// virtual X screen with openbox, driven with real input.
#include <QtTest>

#include <QJsonArray>
#include <QTemporaryDir>
#include <cmath>
#include <csignal>

#include "desktop/session.h"
#include "desktop/x11_screen.h"
#include "support/colors.h"

using namespace kavelo::testing;

namespace {

bool searching(const QJsonObject& s) {
    return s["busy"].toBool();
}

QString endedHow(QProcess& p) {
    return p.exitStatus() == QProcess::CrashExit ? "killed by a signal"
                                                 : QString("exit status %1").arg(p.exitCode());
}

// The lines the program wrote on stderr, empty ones left out.
QStringList linesOf(const QString& text) {
    QStringList lines = text.split('\n');
    lines.removeAll(QString());
    return lines;
}

// Whether the screen shows text (pixels far from the box's own colour) in `r`.
int inkIn(const ScreenShot& shot, const QRect& r) {
    QHash<std::uint32_t, int> count;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++count[shot.at(x, y)];
    std::uint32_t ground = 0;
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        if (it.value() > count.value(ground)) ground = it.key();
    const auto luma = [](std::uint32_t c) {
        return (299 * (c >> 16 & 0xFF) + 587 * (c >> 8 & 0xFF) + 114 * (c & 0xFF)) / 1000;
    };
    int ink = 0;
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        if (std::abs(int(luma(it.key())) - int(luma(ground))) > 80) ink += it.value();
    return ink;
}

// Every text of one window, the one in front, is on the screen, whole.
QString textsWrong(const QJsonObject& s, const char* role, double scale = 1) {
    const ScreenShot shot = grabScreen();
    for (const QJsonValue& v : s["texts"].toArray()) {
        const QJsonObject t = v.toObject();
        if (t["window"].toString() != role) continue;
        const QRect r = rectFrom(t["rect"]);
        const QRect onScreen(r.topLeft() * scale, r.size() * scale);
        if (t["text"].toString().trimmed().isEmpty()) continue;
        if (t["needed"].toInt() > r.width())
            return QString("\"%1\" needs %2 px in %3 px (%4)")
                .arg(t["text"].toString())
                .arg(t["needed"].toInt())
                .arg(r.width())
                .arg(t["family"].toString());
        if (inkIn(shot, onScreen) < 10)
            return QString("\"%1\" does not show (%2)")
                .arg(t["text"].toString(), t["family"].toString());
    }
    return {};
}

} // namespace

class DesktopFaultsTest : public QObject {
    Q_OBJECT

    Program program;
    int exitLimit = 1000;

    void start(const QProcessEnvironment& env = {}) {
        QVERIFY(program.start(KAVELO_INSPECTABLE, env));
        QVERIFY2(program.waitUntilReady(), qPrintable(program.errors()));
    }

    // Quit, then the program ends with status 0 as quickly as it does idle.
    void quitAndEnd(double scale = 1) {
        QElapsedTimer clock;
        QVERIFY(chooseMenuItem(program, "File", "Quit", scale, &clock));
        QProcess& p = program.process();
        if (p.state() != QProcess::NotRunning && !p.waitForFinished(5000))
            QFAIL(qPrintable("it did not end after Quit" + stacksOf(program.pid()) +
                             program.errors()));
        QVERIFY2(clock.elapsed() < exitLimit,
                 qPrintable(QString("it took %1 ms").arg(clock.elapsed())));
        QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.process().exitCode(), 0);
    }

  private slots:
    void initTestCase() {
        QVERIFY2(openScreen(), "no X server: run this under on_desktop.sh");
        for (int i = 0; i < 100 && !windowManagerRunning(); ++i)
            QTest::qWait(100);
        QVERIFY2(windowManagerRunning(), "no window manager: run this under on_desktop.sh");
        exitLimit = exitLimitMs(KAVELO_INSPECTABLE);
    }
    void cleanup() { program.kill(); }
    void cleanupTestCase() { closeScreen(); }

    // No sound server to reach: the sounds of an animated search, a break
    // and a Quit are silent, and stderr has one line about it at most.
    void noAudioDevice() {
        QProcessEnvironment env;
        env.insert("PULSE_SERVER", "unix:/nonexistent");
        start(env);
        const QString set = setOptions(program, false, true, true, 0);
        QVERIFY2(set.isEmpty(), qPrintable(set));
        tap(program, {"Return"});
        QVERIFY(searching(waitFor(program, searching)));
        program.pause(300);
        tap(program, {"Control_L", "c"});
        QVERIFY(
            !searching(waitFor(program, [](const QJsonObject& now) { return !searching(now); })));
        quitAndEnd();
        const QStringList said = linesOf(program.errors());
        QVERIFY2(said.size() <= 1, qPrintable(said.join('\n')));
    }

    // Without the stand-ins for the two typefaces the window asks for, it
    // falls back on the machine's other faces and every text still shows,
    // whole: the main window's, the options dialog's and the About box's.
    void noFontsForTheStandIns() {
        QTemporaryDir dir;
        QFile conf(dir.filePath("fonts.conf"));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write(R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <selectfont><rejectfont><glob>*ipa*</glob><glob>*japanese*</glob></rejectfont></selectfont>
</fontconfig>
)");
        conf.close();
        QProcessEnvironment env;
        env.insert("FONTCONFIG_FILE", conf.fileName());
        start(env);
        QJsonObject s = program.state();
        for (const QJsonValue& t : s["texts"].toArray())
            QVERIFY2(!t.toObject()["family"].toString().startsWith("IPA"),
                     "the IPA faces are still there");
        QString wrong = textsWrong(s, "main");
        QVERIFY2(wrong.isEmpty(), qPrintable("main window: " + wrong));

        clickAt(program, rectAt(s, {"surface"}).topLeft() + QPoint(450, 350), 3);
        s = waitFor(program, [](const QJsonObject& now) {
            return windowIn(now, "options")["active"].toBool();
        });
        wrong = textsWrong(s, "options");
        QVERIFY2(wrong.isEmpty(), qPrintable("options: " + wrong));
        tap(program, {"Escape"});

        QVERIFY(chooseMenuItem(program, "About", "Kavelo..."));
        s = waitFor(program, [](const QJsonObject& now) {
            return windowIn(now, "about")["active"].toBool();
        });
        wrong = textsWrong(s, "about");
        QVERIFY2(wrong.isEmpty(), qPrintable("About box: " + wrong));
    }

    // A screen smaller than the window (run on a 400 x 300 screen): the
    // window's title bar and menu are on the screen, so it can be moved and
    // used; the options dialog's title bar too; Solve and Quit work.
    void screenSmallerThanTheWindow() {
        start();
        QJsonObject s = program.state();
        // Where a window's frame begins, if above or left of the screen.
        const auto offScreen = [](const QRect& frame) {
            return frame.top() >= 0 && frame.left() >= 0
                       ? QString()
                       : QString("its frame begins at (%1, %2)").arg(frame.left()).arg(frame.top());
        };
        QString wrong = offScreen(rectAt(s, {"main", "frame"}));
        QVERIFY2(wrong.isEmpty(), qPrintable("main window: " + wrong));
        tap(program, {"Return"});
        s = waitFor(program, [](const QJsonObject& now) { return now["label"].toString() == "2"; });
        QCOMPARE(s["label"].toString(), QString("2"));

        clickAt(program, rectAt(s, {"surface"}).topLeft() + QPoint(20, 20), 3);
        s = waitFor(program, [](const QJsonObject& now) {
            return windowIn(now, "options")["active"].toBool();
        });
        wrong = offScreen(rectAt(s, {"options", "frame"}));
        QVERIFY2(wrong.isEmpty(), qPrintable("options: " + wrong));
        tap(program, {"Escape"});
        quitAndEnd();
    }

    // A scale factor of 2 (run on a screen large enough for the doubled
    // window): the picture shows doubled, every text shows, a drag by real
    // input moves a piece by what it travelled in the window's own pixels.
    void scaleFactorTwo() {
        QProcessEnvironment env;
        env.insert("QT_SCALE_FACTOR", "2");
        start(env);
        QJsonObject s = program.state();
        const QPoint origin = rectAt(s, {"surface"}).topLeft() * 2;
        const ScreenShot shot = grabScreen();
        for (int cell : {8, 13, 80, 85}) {
            const QPoint centre(((cell / 8 - 1) * 20 + 30 + 10) * 2,
                                (cell % 8 * 20 + 118 + 10) * 2);
            QCOMPARE(shot.at(origin.x() + centre.x(), origin.y() + centre.y()), rgbOnly(teal));
        }
        const QString wrong = textsWrong(s, "main", 2);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

        // The I piece of the first solution lies in the bottom row from (90, 218).
        const QPoint from = origin + QPoint(140, 228) * 2, to = origin + QPoint(140, 328) * 2;
        movePointer(from.x(), from.y());
        program.pause(30);
        pressButton(1);
        for (int i = 1; i <= 4; ++i) {
            const QPoint at = from + (to - from) * i / 4;
            movePointer(at.x(), at.y());
            program.pause(30);
        }
        releaseButton(1);
        s = waitFor(program, [](const QJsonObject& now) {
            return now["pieces"].toArray()[10].toObject()["y"].toInt() != 218;
        });
        const QJsonObject i = s["pieces"].toArray()[10].toObject();
        QCOMPARE(QPoint(i["x"].toInt(), i["y"].toInt()), QPoint(90, 318));
        quitAndEnd(2);
    }

    // At every scale the picture is drawn at the screen's own pixels: along
    // the lines through the cells' middles, every black band (a piece's edge
    // beside the frame, two edges where pieces meet) and every grey band of
    // the frame has one width in device pixels, the width of its 2 or 4
    // pixels at that scale. A drag's outline, put down and taken away again,
    // leaves the screen as it was.
    void evenEdgesAtEveryScale_data() {
        QTest::addColumn<double>("scale");
        for (double scale : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0})
            QTest::newRow(qPrintable(QString::number(scale))) << scale;
    }
    void evenEdgesAtEveryScale() {
        QFETCH(double, scale);
        QProcessEnvironment env;
        env.insert("QT_SCALE_FACTOR", QString::number(scale));
        start(env);
        const QJsonObject s = program.state();
        const QPointF surface = QPointF(rectAt(s, {"surface"}).topLeft()) * scale;
        const auto device = [&](double v) { return int(std::floor(v * scale + 0.5)); };
        const ScreenShot shot = grabScreen();
        // The runs of black and of grey along one line of the screen.
        QMap<int, int> blackRuns, greyRuns; // width -> how often
        const auto scan = [&](QPoint from, QPoint step, int count) {
            std::uint32_t colour = 0xFFFFFFFF;
            int run = 0;
            for (int i = 0; i <= count; ++i) {
                const QPoint p = from + step * i;
                const std::uint32_t c = i < count ? shot.at(p.x(), p.y()) : 0xFFFFFFFF;
                if (c == colour) {
                    ++run;
                    continue;
                }
                if (colour == rgbOnly(black)) ++blackRuns[run];
                if (colour == rgbOnly(gray)) ++greyRuns[run];
                colour = c;
                run = 1;
            }
        };
        for (int row = 0; row < 6; ++row) // left of the frame to right of it
            scan(QPoint(int(surface.x()) + device(20), int(surface.y()) + device(128 + 20 * row)),
                 QPoint(1, 0), device(220));
        for (int col = 0; col < 10; ++col) // above the frame to below it
            scan(QPoint(int(surface.x()) + device(40 + 20 * col), int(surface.y()) + device(108)),
                 QPoint(0, 1), device(140));
        const int edge = device(2), frame = device(4);
        const auto widths = [](const QMap<int, int>& m) {
            QStringList w;
            for (auto it = m.cbegin(); it != m.cend(); ++it)
                w << QString("%1 px x%2").arg(it.key()).arg(it.value());
            return w.join(", ");
        };
        QVERIFY2(blackRuns.keys() == (QList<int>{edge, 2 * edge}),
                 qPrintable("black bands: " + widths(blackRuns)));
        QVERIFY2(greyRuns.keys() == QList<int>{frame},
                 qPrintable("grey bands: " + widths(greyRuns)));
        QCOMPARE(greyRuns.value(frame), 2 * (6 + 10));

        // A piece's outline dragged about and dropped outside the window.
        const QRect shown(surface.toPoint(), QSize(device(501), device(369)) - QSize(1, 1));
        const auto picture = [&] {
            const ScreenShot now = grabScreen();
            std::vector<std::uint32_t> px;
            for (int y = shown.top(); y <= shown.bottom(); ++y)
                for (int x = shown.left(); x <= shown.right(); ++x)
                    px.push_back(now.at(x, y));
            return px;
        };
        const auto before = picture();
        const QPoint onI = (surface + QPointF(140, 228) * scale).toPoint(); // the I piece
        movePointer(onI.x(), onI.y());
        program.pause(50);
        pressButton(1);
        for (const QPoint by : {QPoint(7, 9), QPoint(33, -61), QPoint(-90, 40)}) {
            movePointer(onI.x() + by.x(), onI.y() + by.y());
            program.pause(50);
        }
        QVERIFY2(picture() != before, "no outline showed");
        movePointer(5, 5); // outside the window
        program.pause(50);
        releaseButton(1);
        program.pause(300);
        QVERIFY2(picture() == before, "the outline left pixels behind");

        // The keyboard on the picture: its band, round(2 x scale) device
        // pixels of the colour inverted, whole along all four sides. (The
        // picture may start half a device pixel from where its logical place
        // says: each side's band is looked for a pixel either side of it.)
        tap(program, {"Tab"});
        const auto onPicture = [](const QJsonObject& now) {
            return now["focus"].toString().contains("ImageControl");
        };
        QVERIFY(onPicture(waitFor(program, onPicture)));
        program.pause(300);
        const ScreenShot banded = grabScreen();
        const int band = device(2);
        const QRect whole(surface.toPoint(), QSize(device(501), device(369)));
        const QPoint mid = whole.center();
        const struct {
            const char* side;
            QPoint edge, inward;
        } sides[] = {{"left", QPoint(whole.left(), mid.y()), QPoint(1, 0)},
                     {"right", QPoint(whole.right(), mid.y()), QPoint(-1, 0)},
                     {"top", QPoint(mid.x(), whole.top()), QPoint(0, 1)},
                     {"bottom", QPoint(mid.x(), whole.bottom()), QPoint(0, -1)}};
        for (const auto& [side, from, inward] : sides) {
            const QPoint inside = from + inward * (band + 3);
            const std::uint32_t inverted = banded.at(inside.x(), inside.y()) ^ 0xFFFFFFu;
            const auto isBand = [&](int i) {
                const QPoint p = from + inward * i;
                return banded.at(p.x(), p.y()) == inverted;
            };
            int start = -1;
            while (start <= 1 && !isBand(start))
                ++start;
            int run = 0;
            while (run < 3 * band && isBand(start + run))
                ++run;
            QVERIFY2(start <= 1 && run == band,
                     qPrintable(QString("the band's %1 side shows %2 of %3 pixels")
                                    .arg(side)
                                    .arg(start <= 1 ? run : 0)
                                    .arg(band)));
        }
    }

    // SIGTERM in the middle of a search ends the program at once, by the
    // signal (the conventional status) or with status 0.
    void terminateDuringASearch() {
        start();
        const QString set = setOptions(program, false, false, false, 0);
        QVERIFY2(set.isEmpty(), qPrintable(set));
        tap(program, {"Return"});
        QVERIFY(searching(waitFor(program, searching)));
        QElapsedTimer clock;
        clock.start();
        ::kill(static_cast<pid_t>(program.pid()), SIGTERM);
        QProcess& p = program.process();
        QVERIFY2(p.state() == QProcess::NotRunning || p.waitForFinished(5000),
                 "it did not end after SIGTERM");
        QVERIFY2(clock.elapsed() < exitLimit,
                 qPrintable(QString("it took %1 ms").arg(clock.elapsed())));
        QVERIFY2(program.process().exitStatus() == QProcess::CrashExit ||
                     program.process().exitCode() == 0,
                 qPrintable(endedHow(program.process())));
        // Nothing on stderr but, on a machine without sound, the one line that says so.
        QStringList said = linesOf(program.errors());
        said.removeIf(
            [](const QString& l) { return l.startsWith("Kavelo: no audio output device"); });
        QVERIFY2(said.isEmpty(), qPrintable(program.errors()));
    }

    // Stopped and continued in the middle of a search, plain and animated:
    // it answers again at once, the search goes on (to its end, if it is
    // quick), Ctrl+C still stops it and Quit still ends the program.
    void stopAndContinueDuringASearch_data() {
        QTest::addColumn<bool>("anime");
        QTest::addColumn<int>("wait");
        QTest::newRow("plain") << false << 0;
        QTest::newRow("animated, 5 ms") << true << 5;
    }
    void stopAndContinueDuringASearch() {
        QFETCH(bool, anime);
        QFETCH(int, wait);
        start();
        const QString set = setOptions(program, false, anime, false, wait);
        QVERIFY2(set.isEmpty(), qPrintable(set));
        tap(program, {"Return"});
        const QJsonObject before = waitFor(program, searching);
        QVERIFY(searching(before));
        const pid_t pid = static_cast<pid_t>(program.pid());
        ::kill(pid, SIGSTOP);
        QTest::qWait(1500);
        ::kill(pid, SIGCONT);
        const unsigned long win = before["main"].toObject()["win"].toString().toULong();
        double best = 1e9;
        for (int i = 0; i < 3; ++i)
            best = std::min(best, pingWindow(win, 5000));
        QVERIFY2(best >= 0 && best < 100,
                 qPrintable(QString("the window answered in %1 ms").arg(best)));
        program.pause(500);
        const QJsonObject after = program.state();
        QVERIFY2(after["board"] != before["board"] || after["answerCount"] != before["answerCount"],
                 "the search did not go on");
        if (searching(after)) {
            tap(program, {"Control_L", "c"});
            QVERIFY(!searching(waitFor(
                program, [](const QJsonObject& now) { return !searching(now); }, 1000)));
        } else {
            // A plain search in the release build takes well under a second:
            // going on may well have meant going to the end.
            QCOMPARE(after["answerCount"].toInt(), 9356);
        }
        quitAndEnd();
    }
};

QTEST_GUILESS_MAIN(DesktopFaultsTest)
#include "desktop_faults_test.moc"
