// SPDX-License-Identifier: GPL-3.0-or-later
// The About box: the program's name and version. Modeless; it has nothing
// to do but be looked at and closed, with its close box or from the
// keyboard by Ctrl+W or Alt+F4.
#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;

namespace kavelo {

class TAboutForm : public QDialog {
    Q_OBJECT
  public:
    explicit TAboutForm(QWidget* parent = nullptr);
    ~TAboutForm() override;

    QLabel* Label1; // "Kavelo"
    QLabel* Label2; // the version
    QLabel* Label3; // the notice line
    QLabel* Label4; // the contact line

    // Shows the box, or brings it to the front if it is already open.
    void showDialog();

  protected:
    void showEvent(QShowEvent* e) override;
    // Closing gives the keyboard back to where it was when the dialog opened.
    void hideEvent(QHideEvent* e) override;
    // Enter and Esc do nothing here; Ctrl+W and Alt+F4 close the box.
    void keyPressEvent(QKeyEvent* e) override;

  private:
    QPointer<QWidget> focusBefore_; // where the keyboard was when it opened
};

extern TAboutForm* AboutForm;

} // namespace kavelo
