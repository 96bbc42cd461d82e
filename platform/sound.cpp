// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QHash>
#include <QMediaDevices>
#include <QMutex>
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

// Whether the machine can play sound at all, asked once, when the sounds are
// loaded at start-up (or at the first sound).
// Without an audio device each of Qt's sound modules says so on stderr, two
// or three lines in all; the program says it in one line and stays silent.
// With a device, whatever was said while asking is passed on as it was.
bool haveAudioOutput() {
    static const bool have = [] {
        static QMutex lock;
        static QStringList said;
        const QtMessageHandler before =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
                const QMutexLocker hold(&lock);
                said << m;
            });
        const bool found = !QMediaDevices::audioOutputs().isEmpty();
        qInstallMessageHandler(before);
        const QMutexLocker hold(&lock);
        if (!found)
            qWarning("Kavelo: no audio output device, so no sounds");
        else
            for (const QString& m : std::as_const(said))
                qWarning("%s", qPrintable(m));
        return found;
    }();
    return have;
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
    if (!QCoreApplication::instance() || !haveAudioOutput()) return;
    QSoundEffect* e = effectFor(QString::fromLatin1(name));
    if (e->isPlaying()) e->stop();
    e->play();
}

void loadSounds(std::initializer_list<const char*> names) {
    if (!QCoreApplication::instance() || !haveAudioOutput()) return;
    for (const char* name : names)
        effectFor(QString::fromLatin1(name));
}

void setSoundRecorder(void (*recorder)(const char*)) {
    soundRecorder = recorder;
}

} // namespace kavelo
