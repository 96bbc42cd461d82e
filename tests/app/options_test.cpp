// The options dialog, the About box and the sound effects, driven through the
// main window as the program builds it: the menu, the drawing surface, real
// clicks and keys, and a running search.
#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QWindow>

#include <string>
#include <vector>

#include "app/Unit1.h"
#include "app/aboutbox.h"
#include "app/application.h"
#include "app/controls.h"
#include "app/options.h"
#include "core/hooks.h"
#include "core/search.h"
#include "core/settings.h"
#include "core/solve.h"
#include "platform/image_control.h"
#include "platform/sound.h"
#include "scene/painting.h"

using namespace kavelo;

namespace {

// What the sound recorder heard, each with the number of trial placements
// drawn by then.
struct Heard {
    std::string name;
    int placements;
};
std::vector<Heard> heard;
int placements;
// Called after each trial placement is drawn (placement number n).
void (*afterPlacement)(int n) = nullptr;

void recordSound(const char* name) {
    heard.push_back({name, placements});
}

// The painting's animPut, counted.
void countedAnimPut() {
    ++placements;
    animPut();
    if (afterPlacement) afterPlacement(placements);
}

int countHeard(const char* name) {
    int n = 0;
    for (const Heard& h : heard)
        n += h.name == name;
    return n;
}

bool centredOnScreen(const QWidget* w) {
    const QRect area = w->screen()->availableGeometry();
    const QPoint off = w->frameGeometry().center() - area.center();
    return qAbs(off.x()) <= 1 && qAbs(off.y()) <= 1;
}

// The settings as the dialog's four check boxes show them.
struct Box {
    const char* name;
    QCheckBox* ToptionDlg::*box;
    bool* setting;
};
const Box boxes[] = {
    {"Animation", &ToptionDlg::animeChBox, &animeOn},
    {"Pause", &ToptionDlg::PauseChBox, &pauseOn},
    {"sound", &ToptionDlg::soundChBox, &soundOn},
    {"Solve.Button.Fixed", &ToptionDlg::solBtnFixed, &solBtnFixedOn},
};

} // namespace

class OptionsTest : public QObject {
    Q_OBJECT

    TForm1* form = nullptr;
    TAboutForm* about = nullptr;
    ToptionDlg* dlg = nullptr;

    // Waits until w's own window has the focus. (A dialog counts as active
    // already while the main window it belongs to is, so waiting for an
    // active window would not do.)
    static bool hasFocus(QWidget* w) {
        return QTest::qWaitFor([w] {
            return w->windowHandle() && QGuiApplication::focusWindow() == w->windowHandle();
        });
    }

    // Gives w the focus as a click into it would, and waits until it has it.
    static bool activate(QWidget* w) {
        w->activateWindow();
        return hasFocus(w);
    }

    bool openOptions() {
        form->Option1->trigger();
        return dlg->isVisible() && hasFocus(dlg);
    }

    // A key typed now, as the dialog's focused control gets it.
    void typeKey(Qt::Key key) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target && target->window() == dlg ? target : dlg, key);
    }

    // An animated search, Pause on and no wait, from the empty board.
    void prepareAnimatedSearch() {
        animeOn = true;
        waitMs = 0;
        resetCommand();
        hooks.animPut = countedAnimPut;
    }

  private slots:
    void initTestCase() { prepareApplication(); }

    // The forms in the order the program makes them: the main window (with its
    // first search), then the About box and the options dialog, hidden.
    void init() {
        soundOn = false;
        heard.clear();
        placements = 0;
        afterPlacement = nullptr;
        form = new TForm1;
        about = new TAboutForm(form);
        dlg = new ToptionDlg(form);
        QCOMPARE(optionDlg, dlg);
        QCOMPARE(AboutForm, about);
        QVERIFY(!dlg->isVisible() && !about->isVisible());
        breakReq = false;
        form->show();
        QVERIFY(activate(form));
    }
    void cleanup() {
        setSoundRecorder(nullptr);
        delete dlg;
        delete about;
        delete form;
        busy = false;
        breakReq = false;
    }

    // Every opening shows the settings as they are; the first one after start
    // shows the defaults, with the focus on OK.
    void openingShowsTheSettings_data() {
        QTest::addColumn<bool>("changed");
        QTest::newRow("defaults") << false;
        QTest::newRow("changed before opening") << true;
    }
    void openingShowsTheSettings() {
        QFETCH(bool, changed);
        if (changed) {
            animeOn = soundOn = true;
            pauseOn = solBtnFixedOn = false;
            waitMs = 250;
        }
        QVERIFY(openOptions());
        QCOMPARE(dlg->animeChBox->isChecked(), changed);
        QCOMPARE(dlg->soundChBox->isChecked(), changed);
        QCOMPARE(dlg->PauseChBox->isChecked(), !changed);
        QCOMPARE(dlg->solBtnFixed->isChecked(), !changed);
        QCOMPARE(dlg->waitTrkBar->value(), changed ? 250 : 1000);
        QCOMPARE(QApplication::focusWidget(), dlg->OKBtn);
        QCOMPARE(dlg->windowTitle(), QString("option..."));
        QCOMPARE(dlg->size(), QSize(308, 210));
        QVERIFY(centredOnScreen(dlg));
        // The track bar is the only control that writes before OK; a mere
        // opening writes nothing.
        QCOMPARE(waitMs, changed ? 250 : 1000);
    }

    // Tab walks the controls in their order and comes round to OK again.
    void tabOrder() {
        QVERIFY(openOptions());
        const QList<QWidget*> order = {dlg->OKBtn,       dlg->CancelBtn,  dlg->animeChBox,
                                       dlg->soundChBox,  dlg->waitTrkBar, dlg->PauseChBox,
                                       dlg->solBtnFixed, dlg->OKBtn};
        QCOMPARE(QApplication::focusWidget(), order[0]);
        for (int i = 1; i < order.size(); ++i) {
            typeKey(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), order[i]);
        }
    }

    // No close box, nor any other button on the title bar.
    void noButtonsOnTheDialogsTitleBar() {
        const Qt::WindowFlags f = dlg->windowFlags();
        QVERIFY(f & Qt::CustomizeWindowHint);
        QVERIFY(f & Qt::WindowTitleHint);
        QVERIFY(!(f & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint |
                       Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                       Qt::WindowContextHelpButtonHint)));
        const Qt::WindowFlags a = about->windowFlags();
        QVERIFY(a & Qt::WindowCloseButtonHint);
        QVERIFY(!(a & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    }

    // The wait follows the track bar at once; Cancel puts back the value it
    // had at the last activation, OK keeps the new one.
    void trackBarWritesTheWaitAtOnce_data() {
        QTest::addColumn<bool>("ok");
        QTest::newRow("Cancel") << false;
        QTest::newRow("OK") << true;
    }
    void trackBarWritesTheWaitAtOnce() {
        QFETCH(bool, ok);
        QVERIFY(openOptions());
        QTest::keyClick(dlg->waitTrkBar, Qt::Key_PageUp);
        QCOMPARE(waitMs, 1100);
        QTest::keyClick(dlg->waitTrkBar, Qt::Key_Left);
        QCOMPARE(waitMs, 1099);
        QTest::keyClick(dlg->waitTrkBar, Qt::Key_End);
        QCOMPARE(waitMs, 2000);
        QTest::keyClick(dlg->waitTrkBar, Qt::Key_PageUp); // stops at the end
        QCOMPARE(waitMs, 2000);
        QTest::mouseClick(ok ? dlg->OKBtn : dlg->CancelBtn, Qt::LeftButton);
        QVERIFY(!dlg->isVisible());
        QCOMPARE(waitMs, ok ? 2000 : 1000);
    }

    // A box changed and then Cancel leaves its setting alone; OK stores it.
    void checkBoxesStoreOnlyWithOk_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("ok");
        for (int i = 0; i < 4; ++i) {
            QTest::addRow("%s, Cancel", boxes[i].name) << i << false;
            QTest::addRow("%s, OK", boxes[i].name) << i << true;
        }
    }
    void checkBoxesStoreOnlyWithOk() {
        QFETCH(int, which);
        QFETCH(bool, ok);
        const Box& b = boxes[which];
        bool settings[4];
        for (int i = 0; i < 4; ++i)
            settings[i] = *boxes[i].setting;
        const bool before = *b.setting;
        QVERIFY(openOptions());
        QTest::mouseClick(dlg->*b.box, Qt::LeftButton);
        QCOMPARE((dlg->*b.box)->isChecked(), !before);
        QCOMPARE(*b.setting, before);
        QTest::mouseClick(ok ? dlg->OKBtn : dlg->CancelBtn, Qt::LeftButton);
        QVERIFY(!dlg->isVisible());
        QCOMPARE(*b.setting, ok ? !before : before);
        for (int i = 0; i < 4; ++i)
            if (i != which) QCOMPARE(*boxes[i].setting, settings[i]);
    }

    // Leaving for the main window and coming back reloads every control and
    // takes a new snapshot of the wait: the unconfirmed box is lost, and
    // Cancel afterwards keeps the wait the track bar set before leaving.
    void comingBackFromTheMainWindowReloads() {
        QVERIFY(openOptions());
        QTest::mouseClick(dlg->PauseChBox, Qt::LeftButton);
        QTest::keyClick(dlg->waitTrkBar, Qt::Key_PageDown);
        QVERIFY(!dlg->PauseChBox->isChecked());
        QCOMPARE(waitMs, 900);

        QVERIFY(activate(form));
        QVERIFY(dlg->isVisible()); // modeless: it stays open behind
        QVERIFY(!dlg->PauseChBox->isChecked());
        QVERIFY(activate(dlg));
        QVERIFY(dlg->PauseChBox->isChecked());
        QCOMPARE(dlg->waitTrkBar->value(), 900);
        QCOMPARE(dlg->savedWaitMs, 900);

        QTest::keyClick(dlg->waitTrkBar, Qt::Key_PageDown);
        QCOMPARE(waitMs, 800);
        QTest::mouseClick(dlg->CancelBtn, Qt::LeftButton);
        QCOMPARE(waitMs, 900);
        QVERIFY(pauseOn);
    }

    // From the About box it is the same; "Option..." while the dialog is open
    // only brings the same dialog to the front, which is a coming back too.
    void comingBackFromOtherWindowsOfTheProgram_data() {
        QTest::addColumn<int>("via");
        QTest::newRow("About box") << 0;
        QTest::newRow("Option... again") << 1;
    }
    void comingBackFromOtherWindowsOfTheProgram() {
        QFETCH(int, via);
        QVERIFY(openOptions());
        QTest::mouseClick(dlg->soundChBox, Qt::LeftButton);
        QVERIFY(dlg->soundChBox->isChecked());
        if (via == 0) {
            form->Kavelo1->trigger();
            QVERIFY(hasFocus(about));
            QVERIFY(activate(dlg));
        } else {
            QVERIFY(activate(form));
            QVERIFY(openOptions());
        }
        QVERIFY(!dlg->soundChBox->isChecked());
        const QList<ToptionDlg*> all = [] {
            QList<ToptionDlg*> l;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<ToptionDlg*>(w)) l << d;
            return l;
        }();
        QCOMPARE(all.size(), 1);
    }

    // Switching to another program and back is no activation: the program is
    // left without a focus window in between, and the dialog had it last. The
    // offscreen platform cannot take the focus away from the whole program, so
    // the window system's report is played here as it would arrive.
    void comingBackFromAnotherProgramKeepsTheBoxes_data() {
        QTest::addColumn<bool>("viaMainWindow");
        QTest::newRow("another program") << false;
        QTest::newRow("main window, same path") << true;
    }
    void comingBackFromAnotherProgramKeepsTheBoxes() {
        QFETCH(bool, viaMainWindow);
        QVERIFY(openOptions());
        QTest::mouseClick(dlg->animeChBox, Qt::LeftButton);
        emit qApp->focusWindowChanged(viaMainWindow ? form->windowHandle() : nullptr);
        emit qApp->focusWindowChanged(dlg->windowHandle());
        QCOMPARE(dlg->animeChBox->isChecked(), !viaMainWindow);
    }

    // OK sets a break request only when Animation went from off (at the last
    // activation) to on.
    void okBreaksWhenAnimationIsSwitchedOn_data() {
        QTest::addColumn<bool>("wasOn");
        QTest::addColumn<bool>("click");
        QTest::addColumn<bool>("breaks");
        QTest::newRow("off to on") << false << true << true;
        QTest::newRow("off, left off") << false << false << false;
        QTest::newRow("on, left on") << true << false << false;
        QTest::newRow("on to off") << true << true << false;
    }
    void okBreaksWhenAnimationIsSwitchedOn() {
        QFETCH(bool, wasOn);
        QFETCH(bool, click);
        QFETCH(bool, breaks);
        animeOn = wasOn;
        QVERIFY(openOptions());
        if (click) QTest::mouseClick(dlg->animeChBox, Qt::LeftButton);
        QTest::mouseClick(dlg->OKBtn, Qt::LeftButton);
        QCOMPARE(animeOn, wasOn != click);
        QCOMPARE(breakReq, breaks);
    }

    // A running search without animation goes on while the dialog is open and
    // stops when OK switches Animation on.
    void okWithAnimationStopsARunningSearch() {
        pauseOn = false;
        bool openDuringSearch = false;
        QTimer::singleShot(0, [&] {
            form->Option1->trigger();
            openDuringSearch = busy && dlg->isVisible();
            QTest::mouseClick(dlg->animeChBox, Qt::LeftButton);
            QTest::mouseClick(dlg->OKBtn, Qt::LeftButton);
        });
        QCOMPARE(int(solveCommand()), int(searchBroken));
        QVERIFY(openDuringSearch);
        QVERIFY(animeOn);
        QVERIFY(answerCount < 9356);
    }

    // Changes made in the dialog while an animated search runs reach it at its
    // next read: sound switched on with OK clicks from the next placement on.
    void settingsReachARunningSearch() {
        setSoundRecorder(recordSound);
        prepareAnimatedSearch();
        afterPlacement = [](int n) {
            if (n == 3) {
                Form1->Option1Click();
                QTest::mouseClick(optionDlg->soundChBox, Qt::LeftButton);
                QTest::mouseClick(optionDlg->OKBtn, Qt::LeftButton);
            }
            if (n == 6) breakReq = true; // the user presses Break
        };
        QCOMPARE(int(solveCommand()), int(searchBroken));
        QVERIFY(soundOn);
        QCOMPARE(placements, 6);
        QCOMPARE(countHeard("click.wav"), 3);
        QCOMPARE(heard.front().placements, 4);
        QCOMPARE(heard.back().name, std::string("restart.wav"));
    }

    // Enter presses OK wherever the focus is but on Cancel; Esc and a close
    // request from the window system press Cancel.
    void enterAndEsc_data() {
        QTest::addColumn<int>("how");
        QTest::addColumn<bool>("stored");
        QTest::newRow("Enter on OK") << 0 << true;
        QTest::newRow("Enter on a check box") << 1 << true;
        QTest::newRow("Esc") << 2 << false;
        QTest::newRow("close request") << 3 << false;
    }
    void enterAndEsc() {
        QFETCH(int, how);
        QFETCH(bool, stored);
        QVERIFY(openOptions());
        QTest::keyClick(dlg->waitTrkBar, Qt::Key_PageUp);
        QTest::mouseClick(dlg->solBtnFixed, Qt::LeftButton);
        if (how == 0) dlg->OKBtn->setFocus();
        switch (how) {
        case 0:
        case 1:
            typeKey(Qt::Key_Return);
            break;
        case 2:
            typeKey(Qt::Key_Escape);
            break;
        case 3:
            dlg->close();
            break;
        }
        QVERIFY(!dlg->isVisible());
        QCOMPARE(solBtnFixedOn, !stored);
        QCOMPARE(waitMs, stored ? 1100 : 1000);
    }

    // A right-button release on the surface opens the dialog, also while a
    // search runs; other buttons do not.
    void rightButtonReleaseOpensTheDialog_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("searching");
        QTest::addColumn<bool>("opens");
        QTest::newRow("right") << int(Qt::RightButton) << false << true;
        QTest::newRow("right, searching") << int(Qt::RightButton) << true << true;
        QTest::newRow("left") << int(Qt::LeftButton) << false << false;
        QTest::newRow("middle") << int(Qt::MiddleButton) << false << false;
    }
    void rightButtonReleaseOpensTheDialog() {
        QFETCH(int, button);
        QFETCH(bool, searching);
        QFETCH(bool, opens);
        busy = searching;
        const QPoint empty(470, 340); // no piece, no button there
        QTest::mousePress(form->Image1, Qt::MouseButton(button), {}, empty);
        QVERIFY(!dlg->isVisible());
        QTest::mouseRelease(form->Image1, Qt::MouseButton(button), {}, empty);
        QCOMPARE(dlg->isVisible(), opens);
        if (opens) QVERIFY(hasFocus(dlg));
    }

    // "Kavelo..." shows the About box centred; again brings the same box to the
    // front; after its close box it shows again. Enter and Esc do nothing.
    void aboutBox() {
        form->Kavelo1->trigger();
        QVERIFY(about->isVisible());
        QVERIFY(hasFocus(about));
        QCOMPARE(about->windowTitle(), QString("About Kavelo"));
        QCOMPARE(about->size(), QSize(300, 112));
        QVERIFY(centredOnScreen(about));
        QCOMPARE(about->Label1->text(), QString("Kavelo"));
        QCOMPARE(about->Label1->font().pixelSize(), 20);
        QCOMPARE(about->Label2->text(), QString("version 0.1.0"));
        for (QLabel* l : {about->Label1, about->Label2, about->Label3, about->Label4})
            QVERIFY2(about->rect().contains(l->geometry()), qPrintable(l->text()));

        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            QTest::keyClick(about, key);
            QVERIFY(about->isVisible());
        }

        QVERIFY(activate(form));
        form->Kavelo1->trigger();
        QVERIFY(hasFocus(about));
        int boxes = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            boxes += qobject_cast<TAboutForm*>(w) != nullptr;
        QCOMPARE(boxes, 1);

        QVERIFY(about->close());
        QVERIFY(!about->isVisible());
        form->Kavelo1->trigger();
        QVERIFY(about->isVisible());
    }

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
        QCOMPARE(int(solveCommand()), int(searchBroken));
        QCOMPARE(placements, 5);
        if (!sound) {
            QVERIFY(heard.empty());
            return;
        }
        QCOMPARE(int(heard.size()), 6);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(heard[i].name, std::string("click.wav"));
            QCOMPARE(heard[i].placements, i + 1); // during its own placement
        }
        QCOMPARE(heard[5].name, std::string("restart.wav"));

        // A search that stops at a solution or at its end plays nothing more.
        heard.clear();
        animeOn = false;
        QCOMPARE(int(solveCommand()), int(foundSolution));
        QVERIFY(heard.empty());
    }

    // A check box drawn in a wider face than the dialog was laid out for (the
    // stand-ins for its typeface missing) grows to show its whole caption:
    // "Solve.Button.Fixed" lost its end. One with room to spare stays as laid out.
    void checkBoxesShowTheirWholeCaption() {
        QWidget parent;
        auto* narrow =
            placeControl<QCheckBox>(&parent, "Solve.Button.Fixed", QRect(156, 76, 40, 17));
        QCOMPARE(narrow->geometry(), QRect(156, 76, narrow->sizeHint().width(), 17));
        auto* roomy = placeControl<QCheckBox>(&parent, "sound", QRect(156, 35, 97, 17));
        QCOMPARE(roomy->geometry(), QRect(156, 35, 97, 17));
    }

    // A window larger than the screen keeps its top-left corner, and so its
    // title bar, on the screen: centred, it began above and left of it.
    void windowLargerThanTheScreenKeepsItsCornerOnIt() {
        QWidget w;
        const QRect area = w.screen()->availableGeometry();
        w.resize(area.width() + 200, area.height() + 100);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        centreOnScreen(&w);
        QCOMPARE(w.frameGeometry().topLeft(), area.topLeft());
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

QTEST_MAIN(OptionsTest)
#include "options_test.moc"
