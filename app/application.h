// SPDX-License-Identifier: GPL-3.0-or-later
// What the application needs before its first window: its name and icon, the
// embedded files (icon, sounds) under ":/", the stand-ins for the typefaces
// the windows ask for, and the two sounds loaded. The program, its tests and
// its timing run all start this way.
#pragma once

#include <memory>

namespace kavelo {

class TForm1;

void prepareApplication();

// The program's four windows, made in the program's order: the main window,
// which runs its first search while it is still hidden, then the data
// window, the About box and the options dialog, hidden until asked for. Each
// sets its global (Form1, Form2, AboutForm, optionDlg) as it is made. The
// other three belong to the main window: they stay in front of it while they
// are open, and go with it. The program, its window tests and its timing run
// all make their windows this way.
std::unique_ptr<TForm1> createForms();

} // namespace kavelo
