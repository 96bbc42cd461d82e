// SPDX-License-Identifier: GPL-3.0-or-later
// The main window with the About box and the options dialog, made as the
// program makes them, for the suites that drive them; and a recorder of the
// sounds a search plays.
#pragma once

#include <QtTest>

#include <string>
#include <vector>

#include "app/Unit1.h"
#include "app/aboutbox.h"
#include "app/options.h"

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

// Each test starts with the forms in the order the program makes them: the
// main window (with its first search), then the About box and the options
// dialog, hidden; the main window shown and active.
class FormsTest : public QObject {
    Q_OBJECT

  protected:
    TForm1* form = nullptr;
    TAboutForm* about = nullptr;
    ToptionDlg* dlg = nullptr;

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
