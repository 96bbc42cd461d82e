#include <QApplication>
#include <QIcon>
#include <QScreen>

#include "app/Unit1.h"
#include "app/Unit2.h"
#include "app/fonts.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Kavelo");
    kavelo::initResources();
    QApplication::setWindowIcon(QIcon(":/kavelo.png"));
    kavelo::registerFontSubstitutes();

    // The main window runs its first search while it is still hidden.
    kavelo::TForm1 form1;
    kavelo::TForm2 form2(&form1);
    kavelo::Form2 = &form2;

    // Centred on the screen, frame included.
    form1.adjustSize();
    const QRect screen = form1.screen()->availableGeometry();
    form1.move(screen.center() - form1.frameGeometry().center() + form1.pos());
    form1.show();
    return QApplication::exec();
}
