// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as the program opens it, for the window's test suites.
#pragma once

#include <QtTest>

#include "app/Unit1.h"
#include "core/settings.h"

namespace kavelo::testing {

// Creates the main window (which runs its first search), shows it and waits
// until it is on the screen and active. Returns nullptr if it never got there.
inline TForm1* openMainWindow() {
    soundOn = false;
    auto* form = new TForm1;
    form->show();
    form->activateWindow();
    if (QTest::qWaitForWindowExposed(form) && QTest::qWaitForWindowActive(form)) return form;
    delete form;
    return nullptr;
}

} // namespace kavelo::testing
