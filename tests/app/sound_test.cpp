// SPDX-License-Identifier: GPL-3.0-or-later
// The sound effects: what a search plays, and the real sound path.
#include <QtTest>

#include <QApplication>
#include <QDir>

#include "forms_fixture.h"
#include "model/search.h"
#include "model/settings.h"
#include "model/solve.h"
#include "platform/sound.h"

using namespace kavelo;
using namespace kavelo::testing;

class SoundTest : public FormsTest {
    Q_OBJECT

  private slots:
    // With sound on, each animated trial placement clicks as it is drawn and
    // a broken search plays the restart sound; with sound off, nothing.
    void soundsOfTheSearch_data() {
        QTest::addColumn<bool>("sound");
        QTest::newRow("sound on") << true;
        QTest::newRow("sound off") << false;
    }
    void soundsOfTheSearch() {
        QFETCH(bool, sound);
        setSoundRecorder(recordSound);
        soundOn = sound;
        prepareAnimatedSearch();
        afterPlacement = [](int n) {
            if (n == 5) breakReq = true;
        };
        QCOMPARE(int(solveCommand()), stBroken);
        QCOMPARE(placements, 5);
        if (!sound) {
            QVERIFY(heard.empty());
            return;
        }
        QCOMPARE(int(heard.size()), 6);
        for (std::size_t i = 0; i < 5; ++i) {
            QCOMPARE(heard[i].name, std::string("click.wav"));
            QCOMPARE(heard[i].placements, int(i) + 1); // during its own placement
        }
        QCOMPARE(heard[5].name, std::string("restart.wav"));

        // A search that stops at a solution or at its end plays nothing more.
        heard.clear();
        animeOn = false;
        QCOMPARE(int(solveCommand()), stFound);
        QVERIFY(heard.empty());
    }

    // The program's two sounds are loaded at start-up, so playing them starts
    // no loading: that runs on a thread of its own, and a thread started just
    // as the program ends would find the application gone. Here a load would
    // show as a thread more the moment the sound is asked for.
    void theProgramsSoundsAreLoadedAtStart() {
        const auto threads = [] {
            return QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
        };
        auto settled = threads(); // once no thread comes or goes any more
        for (int calm = 0; calm < 5;) {
            QTest::qWait(20);
            const auto now = threads();
            calm = now == settled ? calm + 1 : 0;
            settled = now;
        }
        for (const char* name : {"click.wav", "restart.wav"}) {
            playSound(name);
            QVERIFY2(threads() == settled, name);
        }
    }

    // The real sound path, without an audio device here: it returns, says
    // nothing in a window, and survives a sound started again while it plays
    // and a name the program does not carry. On stderr it says one line at
    // most (Qt's sound modules said two or three).
    void playingWithoutAudioDeviceIsSilent() {
        qputenv("PULSE_SERVER", "unix:/nonexistent"); // no sound server to reach
        static QStringList said;
        const QtMessageHandler quiet = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& m) { said << m; });
        const QWidgetList before = QApplication::topLevelWidgets();
        for (const char* name : {"click.wav", "restart.wav", "click.wav", "missing.wav"})
            playSound(name);
        QTest::qWait(50);
        playSound("click.wav");
        QTest::qWait(50);
        qInstallMessageHandler(quiet);
        QCOMPARE(QApplication::topLevelWidgets().size(), before.size());
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY2(said.size() <= 1, qPrintable(said.join('\n')));
    }
};

QTEST_MAIN(SoundTest)
#include "sound_test.moc"
