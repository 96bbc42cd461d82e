#include "platform/sound.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

namespace kavelo {
namespace {

void (*soundRecorder)(const char*) = nullptr;

// One effect per name, made on first use and kept: loading a wave file takes
// a while, and it happens in the background the first time only (at start-up,
// for the program's own sounds). The effects belong to the application object
// and go when it goes.
QHash<QString, QPointer<QSoundEffect>>& effects() {
    static QHash<QString, QPointer<QSoundEffect>> table;
    return table;
}

QSoundEffect* effectFor(const QString& name) {
    QPointer<QSoundEffect>& e = effects()[name];
    if (!e) {
        e = new QSoundEffect(QCoreApplication::instance());
        // Loads asynchronously; a play() asked for meanwhile starts once the
        // file is in. A missing file or a missing device leaves it silent.
        e->setSource(QUrl(QStringLiteral("qrc:/") + name));
    }
    return e;
}

} // namespace

void playSound(const char* name) {
    if (!name) return;
    if (soundRecorder) {
        soundRecorder(name);
        return;
    }
    if (!QCoreApplication::instance()) return;
    QSoundEffect* e = effectFor(QString::fromLatin1(name));
    if (e->isPlaying()) e->stop();
    e->play();
}

void loadSounds(std::initializer_list<const char*> names) {
    if (!QCoreApplication::instance()) return;
    for (const char* name : names)
        effectFor(QString::fromLatin1(name));
}

void setSoundRecorder(void (*recorder)(const char*)) {
    soundRecorder = recorder;
}

} // namespace kavelo
