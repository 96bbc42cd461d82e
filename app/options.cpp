// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/options.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QWindow>

#include <utility>

#include "app/accessibility.h"
#include "app/controls.h"
#include "app/fonts.h"
#include "app/readable_style.h"
#include "model/settings.h"
#include "model/solve.h"
#include "placement/keymap.h"
#include "platform/window_frame.h"

namespace kavelo {

ToptionDlg* optionDlg;

// A fixed-size dialog frame with a caption and no buttons on it at all: no
// close box, no system menu. OK and Cancel are the only ways out.
ToptionDlg::ToptionDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    optionDlg = this;
    setWindowTitle("option...");
    setWindowIconText(windowTitle()); // a minimised window's name
    readFocusOnActivation(this);
    setFont(windowFont(12));
    setFixedSize(308, 210);

    // Created in this order, so the frame lies under everything else.
    Bevel1 = new QFrame(this);
    Bevel1->setGeometry(12, 8, 292, 158);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken); // an etched, lowered frame
    Bevel1->setAttribute(Qt::WA_TransparentForMouseEvents);
    makeUnseen(Bevel1); // a line around the controls, nothing to read
    Label1 = makeLabel(this, "wait", QRect(96, 117, 21, 12), font());
    Label2 = makeLabel(this, "Min", QRect(135, 147, 18, 12), font());
    Label3 = makeLabel(this, "Max", QRect(265, 147, 21, 12), font());

    OKBtn = placeControl<QPushButton>(this, "OK", QRect(208, 178, 74, 24));
    OKBtn->setDefault(true);
    CancelBtn = placeControl<QPushButton>(this, "Cancel", QRect(21, 178, 73, 24));
    animeChBox = placeControl<QCheckBox>(this, "Animation", QRect(34, 72, 97, 17));
    soundChBox = placeControl<QCheckBox>(this, "sound", QRect(156, 35, 97, 17));

    waitTrkBar = new QSlider(Qt::Horizontal, this);
    waitTrkBar->setGeometry(131, 107, 160, 37);
    waitTrkBar->setRange(0, 2000);
    waitTrkBar->setPageStep(100);
    waitTrkBar->setSingleStep(1);
    waitTrkBar->setTickInterval(100);
    waitTrkBar->setTickPosition(QSlider::TicksBelow);
    waitTrkBar->setValue(0); // the real position comes with each activation
    waitTrkBar->installEventFilter(this);
    Label1->setBuddy(waitTrkBar); // a screen reader names the bar after its caption

    PauseChBox = placeControl<QCheckBox>(this, "Pause", QRect(34, 35, 61, 17));
    solBtnFixed = placeControl<QCheckBox>(this, "Solve.Button.Fixed", QRect(156, 76, 124, 17));
    // Check boxes and ticks that can be told from the window under a dark theme too.
    for (QWidget* w : {static_cast<QWidget*>(animeChBox), static_cast<QWidget*>(soundChBox),
                       static_cast<QWidget*>(PauseChBox), static_cast<QWidget*>(solBtnFixed),
                       static_cast<QWidget*>(waitTrkBar)})
        w->setStyle(readableStyle());

    QWidget::setTabOrder(OKBtn, CancelBtn);
    QWidget::setTabOrder(CancelBtn, animeChBox);
    QWidget::setTabOrder(animeChBox, soundChBox);
    QWidget::setTabOrder(soundChBox, waitTrkBar);
    QWidget::setTabOrder(waitTrkBar, PauseChBox);
    QWidget::setTabOrder(PauseChBox, solBtnFixed);
    OKBtn->setFocus(); // the first control in the tab order holds the focus when it first opens

    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(waitTrkBar, &QSlider::valueChanged, this, [this] { waitTrkBarChange(); });
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &ToptionDlg::focusWindowChanged);
}

ToptionDlg::~ToptionDlg() {
    if (optionDlg == this) optionDlg = nullptr;
}

void ToptionDlg::FormActivate() {
    animeChBox->setChecked(animeOn);
    savedAnimeOn = animeOn;
    PauseChBox->setChecked(pauseOn);
    soundChBox->setChecked(soundOn);
    {
        // Not a movement by the user: no waitTrkBarChange.
        const QSignalBlocker quiet(waitTrkBar);
        waitTrkBar->setValue(waitMs);
    }
    savedWaitMs = waitMs;
    solBtnFixed->setChecked(solBtnFixedOn);
}

// The new wait holds from the next animated placement on, before OK.
void ToptionDlg::waitTrkBarChange() {
    waitMs = waitTrkBar->value();
}

void ToptionDlg::OKBtnClick() {
    animeOn = animeChBox->isChecked();
    pauseOn = PauseChBox->isChecked();
    soundOn = soundChBox->isChecked();
    waitMs = waitTrkBar->value();
    solBtnFixedOn = solBtnFixed->isChecked();
    // Animation switched on: a search running without it stops at its next
    // step, so that the next Solve shows the animation.
    if (animeChBox->isChecked() && !savedAnimeOn) breakCommand();
    hide();
}

// The wait is the only setting written before OK; the boxes are simply dropped.
void ToptionDlg::CancelBtnClick() {
    waitMs = savedWaitMs;
    hide();
}

void ToptionDlg::reject() {
    CancelBtn->click();
}

void ToptionDlg::showDialog() {
    bringToFront(this);
}

void ToptionDlg::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (e->spontaneous()) return; // the window system restoring it is no new showing
    focusBefore_ = focusNow();
    askForTitleBar(this, false);
    centreOnScreen(this);
    FormActivate();
    justShown_ = true; // the focus arriving next belongs to this showing
}

void ToptionDlg::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    if (!e->spontaneous()) giveFocusBack(focusBefore_); // not when minimised
}

// The track bar's keys besides its own (the key map's).
bool ToptionDlg::eventFilter(QObject* watched, QEvent* e) {
    if (watched == waitTrkBar && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        static const std::pair<KeyCommand, QAbstractSlider::SliderAction> actions[] = {
            {KeyCommand::barStepUp, QAbstractSlider::SliderSingleStepAdd},
            {KeyCommand::barStepDown, QAbstractSlider::SliderSingleStepSub},
            {KeyCommand::barPageUp, QAbstractSlider::SliderPageStepAdd},
            {KeyCommand::barPageDown, QAbstractSlider::SliderPageStepSub},
        };
        const KeyCommand command = keyCommand(KeyPlace::waitBar, k->key(), k->modifiers());
        for (const auto& [c, action] : actions)
            if (c == command) {
                waitTrkBar->triggerAction(action);
                return true;
            }
    }
    return QDialog::eventFilter(watched, e);
}

// Activation counts only when the focus comes from another of the program's
// own windows. Coming back from another program leaves the program without a
// focus window in between, and the last one it had was this dialog.
void ToptionDlg::focusWindowChanged(QWindow* now) {
    if (!now) return;
    if (now->type() == Qt::Popup || now->type() == Qt::ToolTip)
        return; // menus are no windows of ours here
    const bool shown = justShown_;
    justShown_ = false;
    QWindow* before = lastFocus_;
    lastFocus_ = now;
    if (now == windowHandle() && before && before != now && !shown) FormActivate();
}

} // namespace kavelo
