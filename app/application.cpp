// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"

#include <QApplication>
#include <QIcon>

#include "app/Unit1.h"
#include "app/Unit2.h"
#include "app/aboutbox.h"
#include "app/fonts.h"
#include "app/options.h"
#include "platform/sound.h"

// Resource initialisation has to happen outside any namespace.
static void initKaveloResources() {
    Q_INIT_RESOURCE(resources);
}

namespace kavelo {

// Needs a QApplication to exist already. The embedded files are registered before the icon, which
// is read from ":/".
void prepareApplication() {
    QApplication::setApplicationName("Kavelo");
    initKaveloResources();
    QApplication::setWindowIcon(QIcon(":/kavelo.png"));
    registerFontSubstitutes();
    loadSounds({"click.wav", "restart.wav"});
}

// The main window comes first because it is the parent of the others: Qt deletes them with it, so
// only form1 needs an owning pointer.
std::unique_ptr<TForm1> createForms() {
    auto form1 = std::make_unique<TForm1>();
    new TForm2(form1.get());
    new TAboutForm(form1.get());
    new ToptionDlg(form1.get());
    return form1;
}

} // namespace kavelo
