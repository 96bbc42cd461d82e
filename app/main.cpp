// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>

#include "app/Unit1.h"
#include "app/Unit2.h"
#include "app/aboutbox.h"
#include "app/application.h"
#include "app/controls.h"
#include "app/options.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kavelo::prepareApplication();

    // The main window runs its first search while it is still hidden.
    kavelo::TForm1 form1;
    kavelo::TForm2 form2(&form1);
    kavelo::Form2 = &form2;
    // Then the two dialogs, hidden until the menu shows them. Each sets its
    // global (AboutForm, optionDlg) as it is made. Belonging to the main
    // window, they stay in front of it while they are open.
    kavelo::TAboutForm aboutForm(&form1);
    kavelo::ToptionDlg options(&form1);

    // Centred on the screen, frame and all.
    kavelo::centreOnScreen(&form1);
    form1.show();
    return QApplication::exec();
}
