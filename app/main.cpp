#include <QApplication>
#include <QScreen>
#include <algorithm>

#include "app/Unit1.h"
#include "app/Unit2.h"
#include "app/aboutbox.h"
#include "app/application.h"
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

    // Centred on the screen; on a screen smaller than the window, its
    // top-left corner on the screen's, so that the title bar can be grabbed.
    const QRect screen = form1.screen()->availableGeometry();
    form1.move(screen.topLeft() + QPoint(std::max(0, (screen.width() - form1.width()) / 2),
                                         std::max(0, (screen.height() - form1.height()) / 2)));
    form1.show();
    return QApplication::exec();
}
