// SPDX-License-Identifier: GPL-3.0-or-later
// The one fixture of the window suites: the main window with the data window,
// the About box and the options dialog, made as the program makes them
// (createForms); and a recorder of the sounds a search plays.
#pragma once

#include <QtTest>

#include <QPushButton>

#include <string>
#include <vector>

#include "app/Unit1.h"
#include "app/Unit2.h"
#include "app/aboutbox.h"
#include "app/options.h"
#include "platform/image_control.h"

namespace kavelo::testing {

// What the sound recorder heard, each with the number of trial placements
// drawn by then.
struct Heard {
    std::string name;
    int placements;
};
extern std::vector<Heard> heard;
extern int placements;
// Called after each trial placement is drawn (placement number n).
extern void (*afterPlacement)(int n);

void recordSound(const char* name);
int countHeard(const char* name);
bool centredOnScreen(const QWidget* w);

// Each test starts with the forms as the program makes them: the main window
// (with its first search), then the data window, the About box and the
// options dialog, hidden; the main window shown and active, sound off.
class FormsTest : public QObject {
    Q_OBJECT

  protected:
    TForm1* form = nullptr;
    TForm2* data = nullptr;
    TAboutForm* about = nullptr;
    ToptionDlg* dlg = nullptr;

    // The drawing surface's bitmap as it is now.
    QImage picture() const { return form->Image1->canvas().copy(); }
    // A left click on the Solve button, delivered through the window.
    void clickSolve() { QTest::mouseClick(form->getSolutionBtn, Qt::LeftButton); }

    // Waits until w's own window has the focus. (A dialog counts as active
    // already while the main window it belongs to is, so waiting for an
    // active window would not do.)
    static bool hasFocus(QWidget* w);
    // Gives w the focus as a click into it would, and waits until it has it.
    static bool activate(QWidget* w);
    bool openOptions();
    // A key typed now, as the dialog's focused control gets it.
    void typeKey(Qt::Key key);
    // An animated search, Pause on and no wait, from the empty board, its
    // trial placements counted.
    void prepareAnimatedSearch();

  private slots:
    void initTestCase();
    void init();
    void cleanup();
};

} // namespace kavelo::testing
