// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>

#include "app/Unit1.h"
#include "app/application.h"
#include "app/controls.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kavelo::prepareApplication();

    // The main window runs its first search while it is still hidden; then
    // the other windows are made, hidden until asked for.
    const auto form1 = kavelo::createForms();

    // Centred on the screen, frame and all.
    kavelo::centreOnScreen(form1.get());
    form1->show();
    return QApplication::exec();
}
