// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"

#include <QApplication>
#include <QIcon>

#include "app/fonts.h"
#include "platform/sound.h"

// Resource initialisation has to happen outside any namespace.
static void initKaveloResources() {
    Q_INIT_RESOURCE(resources);
}

namespace kavelo {

void prepareApplication() {
    QApplication::setApplicationName("Kavelo");
    initKaveloResources();
    QApplication::setWindowIcon(QIcon(":/kavelo.png"));
    registerFontSubstitutes();
    loadSounds({"click.wav", "restart.wav"});
}

} // namespace kavelo
