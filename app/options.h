// SPDX-License-Identifier: GPL-3.0-or-later
// The options dialog: Animation, Pause, sound, the wait and whether the Solve
// button stays put. Modeless, so the main window and a running search go on
// beside it; the search reads the settings afresh at each use, so whatever
// the dialog writes takes effect at the search's next read.
#pragma once

#include <QDialog>
#include <QPointer>
#include <cstdint>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QSlider;
class QWindow;

namespace kavelo {

class ToptionDlg : public QDialog {
    Q_OBJECT
  public:
    explicit ToptionDlg(QWidget* parent = nullptr);
    ~ToptionDlg() override;

    QFrame* Bevel1;
    QLabel* Label1; // "wait"
    QLabel* Label2; // "Min"
    QLabel* Label3; // "Max"
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QCheckBox* animeChBox;
    QCheckBox* soundChBox;
    QSlider* waitTrkBar;
    QCheckBox* PauseChBox;
    QCheckBox* solBtnFixed;

    bool savedAnimeOn = false;    // animeOn at the last activation
    std::int32_t savedWaitMs = 0; // waitMs at the last activation; Cancel puts it back

    // Runs when the dialog is shown, and whenever the focus comes into it
    // from another of the program's windows (not from another program):
    // loads the controls from the settings.
    void FormActivate();
    void waitTrkBarChange();
    void OKBtnClick();
    void CancelBtnClick();

    // Shows the dialog, or brings it to the front if it is already open.
    void showDialog();

    // Esc and a close request from the window system both mean Cancel.
    void reject() override;

  protected:
    void showEvent(QShowEvent* e) override;
    // Closing gives the keyboard back to where it was when the dialog opened.
    void hideEvent(QHideEvent* e) override;
    // The track bar's keys as on the classic platform.
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void focusWindowChanged(QWindow* now);

    QPointer<QWindow> lastFocus_;   // the program's last window with the focus, popups aside
    bool justShown_ = false;        // shown, and the focus has not moved since
    QPointer<QWidget> focusBefore_; // where the keyboard was when it opened
};

extern ToptionDlg* optionDlg;

} // namespace kavelo
