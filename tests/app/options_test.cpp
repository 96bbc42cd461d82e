// SPDX-License-Identifier: GPL-3.0-or-later
// The options dialog, driven through the main window as the program builds
// it: the menu, the drawing surface, real clicks and keys, and a running search.
#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWindow>

#include "app/controls.h"
#include "forms_fixture.h"
#include "ink.h"
#include "model/hooks.h"
#include "model/search.h"
#include "model/settings.h"
#include "model/solve.h"
#include "platform/image_control.h"
#include "platform/sound.h"

using namespace kavelo;
using namespace kavelo::testing;

namespace {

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

class OptionsTest : public FormsTest {
    Q_OBJECT

  private slots:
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

    // The wait follows the track bar's keys at once, as on the classic
    // platform: PageDown, Down and Right raise it, PageUp, Up and Left lower
    // it, Home and End go to the ends, and the ends hold. Cancel puts back the
    // value it had at the last activation, OK keeps the new one.
    void trackBarWritesTheWaitAtOnce_data() {
        QTest::addColumn<bool>("ok");
        QTest::newRow("Cancel") << false;
        QTest::newRow("OK") << true;
    }
    void trackBarWritesTheWaitAtOnce() {
        QFETCH(bool, ok);
        QVERIFY(openOptions());
        const struct {
            Qt::Key key;
            int wait;
        } steps[] = {
            {Qt::Key_PageDown, 1100}, {Qt::Key_Down, 1101},     {Qt::Key_Right, 1102},
            {Qt::Key_PageUp, 1002},   {Qt::Key_Up, 1001},       {Qt::Key_Left, 1000},
            {Qt::Key_Home, 0},        {Qt::Key_PageUp, 0},      {Qt::Key_Up, 0},
            {Qt::Key_End, 2000},      {Qt::Key_PageDown, 2000}, {Qt::Key_Down, 2000},
        };
        for (const auto& step : steps) {
            QTest::keyClick(dlg->waitTrkBar, step.key);
            QVERIFY2(waitMs == step.wait && dlg->waitTrkBar->value() == step.wait,
                     qPrintable(QString("after %1: %2, wanted %3")
                                    .arg(QKeySequence(step.key).toString())
                                    .arg(waitMs)
                                    .arg(step.wait)));
        }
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
        QTest::keyClick(dlg->waitTrkBar, Qt::Key_PageUp);
        QVERIFY(!dlg->PauseChBox->isChecked());
        QCOMPARE(waitMs, 900);

        QVERIFY(activate(form));
        QVERIFY(dlg->isVisible()); // modeless: it stays open behind
        QVERIFY(!dlg->PauseChBox->isChecked());
        QVERIFY(activate(dlg));
        QVERIFY(dlg->PauseChBox->isChecked());
        QCOMPARE(dlg->waitTrkBar->value(), 900);
        QCOMPARE(dlg->savedWaitMs, 900);

        QTest::keyClick(dlg->waitTrkBar, Qt::Key_PageUp);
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

    // A dialog the user minimised comes back when asked for again.
    void aMinimisedDialogComesBack_data() {
        QTest::addColumn<bool>("options");
        QTest::newRow("options") << true;
        QTest::newRow("About box") << false;
    }
    void aMinimisedDialogComesBack() {
        QFETCH(bool, options);
        QAction* item = options ? form->Option1 : form->Kavelo1;
        QWidget* box = options ? static_cast<QWidget*>(dlg) : about;
        item->trigger();
        QVERIFY(hasFocus(box));
        box->showMinimized();
        QTRY_VERIFY(box->isMinimized());
        QVERIFY(activate(form));
        item->trigger();
        QTRY_VERIFY(!box->isMinimized());
        QVERIFY(box->isVisible());
        QVERIFY(hasFocus(box));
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
        QCOMPARE(int(solveCommand()), stBroken);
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
        QCOMPARE(int(solveCommand()), stBroken);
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
        QTest::keyClick(dlg->waitTrkBar, Qt::Key_PageDown);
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

    // Every text lies where the form places it: the labels and check boxes
    // inside the frame's etched line, clear of it, each caption whole within
    // its control.
    void textsFitWhereTheFormsPlaceThem() {
        QVERIFY(openOptions());
        const QRect inside = insideLines(dlg->Bevel1, 2);
        dlg->Bevel1->hide();
        for (QWidget* w : QList<QWidget*>{dlg->Label1, dlg->Label2, dlg->Label3, dlg->animeChBox,
                                          dlg->soundChBox, dlg->PauseChBox, dlg->solBtnFixed}) {
            const QRect ink = inkBox(w);
            QVERIFY2(!ink.isEmpty() && inside.contains(ink),
                     qPrintable(w->property("text").toString()));
        }
        dlg->Bevel1->show();
        for (QAbstractButton* b :
             QList<QAbstractButton*>{dlg->animeChBox, dlg->soundChBox, dlg->PauseChBox,
                                     dlg->solBtnFixed, dlg->OKBtn, dlg->CancelBtn}) {
            QStyleOptionButton opt;
            opt.initFrom(b);
            opt.text = b->text();
            const bool box = qobject_cast<QCheckBox*>(b) != nullptr;
            const QRect room = b->style()->subElementRect(
                box ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents, &opt, b);
            const QRect text = b->fontMetrics().boundingRect(b->text());
            QVERIFY2(text.width() <= room.width() && text.height() <= b->height(),
                     qPrintable(QString("\"%1\" needs %2 px, has %3")
                                    .arg(b->text())
                                    .arg(text.width())
                                    .arg(room.width())));
        }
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
};

QTEST_MAIN(OptionsTest)
#include "options_test.moc"
