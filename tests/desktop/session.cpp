// SPDX-License-Identifier: GPL-3.0-or-later
#include "session.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>

#include "channel.h"
#include "x11_screen.h"

namespace kavelo::testing {

// Returns whether the process began within ten seconds, not whether its window is up;
// waitUntilReady() tells that.
bool Program::start(const QString& path, const QProcessEnvironment& extra) {
    runtimeDir_ = std::make_unique<QTemporaryDir>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("XDG_RUNTIME_DIR", runtimeDir_->path());
    // Under the leak checker: which suppressions were used is no news.
    if (env.contains("LSAN_OPTIONS"))
        env.insert("LSAN_OPTIONS", env.value("LSAN_OPTIONS") + ":print_suppressions=0");
    // Inserted last, so that the caller's variables win over the ones set above.
    env.insert(extra);
    proc_.setProcessEnvironment(env);
    proc_.setReadChannel(QProcess::StandardOutput);
    // What was gathered belongs to one run: a line left from an earlier one would be taken for the
    // answer to the first request.
    errors_.clear();
    replies_.clear();
    closed_ = false;
    proc_.start(path, {});
    return proc_.waitForStarted(10000);
}

// Asks for the state about every 50 ms. The time is checked between polls only, so the call may
// outlast timeoutMs by one request and one pause.
bool Program::waitUntilReady(int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs && running()) {
        const QJsonObject s = state();
        if (s["ready"].toBool() && s["main"].toObject()["active"].toBool()) return true;
        pause(50);
    }
    return false;
}

// Sends one line and takes the next whole line as its answer. Answers carry no mark of their
// request and are matched by order alone, so readOutput() must take the closing line out before it
// can be counted as one. Empty when the program has ended or the time is up.
QByteArray Program::request(const QByteArray& what, int timeoutMs) {
    if (!running()) return {};
    proc_.write(what + "\n");
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const qsizetype end = replies_.indexOf('\n');
        if (end >= 0) {
            QByteArray line = replies_.left(end);
            replies_.remove(0, end + 1);
            return line;
        }
        // The wait is for what is left of the time, so that an answer arriving in several parts
        // gets timeoutMs in all, not for each part.
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0 || !running()) return {};
        proc_.waitForReadyRead(static_cast<int>(left));
        readOutput();
    }
}

// No answer gives an empty object, in which flags read as false and numbers as 0.
QJsonObject Program::state(int timeoutMs) {
    return QJsonDocument::fromJson(request("state", timeoutMs)).object();
}

// Writes to state and canvas only on success; on failure the caller's values stay as they were.
bool Program::snapshot(QJsonObject& state, QImage& canvas, int timeoutMs) {
    QJsonObject s = QJsonDocument::fromJson(request("snapshot", timeoutMs)).object();
    const QJsonArray size = s["canvas"].toArray();
    const QByteArray raw = QByteArray::fromBase64(s["picture"].toString().toLatin1());
    const int w = size[0].toInt(), h = size[1].toInt();
    // A canvas of 4 by 3 must come with 4 * 3 * 4 = 48 bytes. An empty answer has sizes of 0 and
    // ends here too.
    if (w <= 0 || h <= 0 || raw.size() != qsizetype(w) * h * 4) return false;
    s.remove("picture");
    state = s;
    // The QImage made here only points into raw, which goes at the return; copy() gives canvas its
    // own pixels.
    canvas =
        QImage(reinterpret_cast<const uchar*>(raw.constData()), w, h, QImage::Format_RGB32).copy();
    return true;
}

// Waits on the process rather than just sleeping, so that QProcess goes on taking in its output
// meanwhile. If the program ends early, the rest is slept, and the pause keeps its full length.
void Program::pause(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (running() && clock.elapsed() < ms)
        proc_.waitForFinished(static_cast<int>(ms - clock.elapsed()));
    if (clock.elapsed() < ms) QThread::msleep(static_cast<unsigned long>(ms - clock.elapsed()));
}

void Program::readOutput() {
    replies_ += proc_.readAllStandardOutput();
    static const QByteArray told = closingLine + QByteArray("\n");
    for (qsizetype at = 0; (at = replies_.indexOf(told, at)) >= 0;) {
        // Counts only at the start of a line: in {"ready":true}, a newline and the closing line,
        // the match is at 15 and the newline at 14. After the removal the search goes on from the
        // same place, where the following text now stands.
        if (at == 0 || replies_[at - 1] == '\n') {
            closed_ = true;
            replies_.remove(at, told.size());
        } else {
            ++at;
        }
    }
}

bool Program::closed() {
    readOutput();
    return closed_;
}

// Each read hands over only what is new, so the text is gathered here until the next start().
const QString& Program::errors() {
    errors_ += QString::fromLocal8Bit(proc_.readAllStandardError());
    return errors_;
}

long Program::cpuTicks() const {
    QFile stat(QString("/proc/%1/stat").arg(pid()));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    // The last parenthesis is sought because the name may hold some itself. The list then begins
    // with the third field of the line, so f[11] is the 14th.
    const QByteArray s = stat.readAll();
    // The fields after the command name, which is in parentheses: utime and stime.
    const QList<QByteArray> f = s.mid(s.lastIndexOf(')') + 2).split(' ');
    return f.size() > 12 ? f[11].toLong() + f[12].toLong() : -1;
}

long Program::residentKb() const {
    QFile status(QString("/proc/%1/status").arg(pid()));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

void Program::kill() {
    if (proc_.state() == QProcess::NotRunning) return;
    proc_.kill();
    proc_.waitForFinished(5000);
}

QString stacksOf(qint64 pid) {
    QProcess gdb;
    gdb.start("gdb", {"-p", QString::number(pid), "-batch", "-ex", "thread apply all bt"});
    if (!gdb.waitForStarted(5000) || !gdb.waitForFinished(60000)) return {};
    return "\n  its threads:\n" + QString::fromLocal8Bit(gdb.readAllStandardOutput()) +
           QString::fromLocal8Bit(gdb.readAllStandardError());
}

// Anything but four numbers gives a null rectangle, as for the "panel" of a hidden panel, which is
// an empty array.
QRect rectFrom(const QJsonValue& v) {
    const QJsonArray a = v.toArray();
    return a.size() == 4 ? QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt()) : QRect();
}

QRegion regionFrom(const QJsonValue& rects) {
    QRegion r;
    for (const QJsonValue& v : rects.toArray())
        r += rectFrom(v);
    return r;
}

QJsonObject windowIn(const QJsonObject& state, const char* role) {
    return state[role].toObject();
}

// A key that is missing anywhere on the path ends in a null rectangle.
QRect rectAt(const QJsonObject& state, std::initializer_list<const char*> path) {
    QJsonValue v = state;
    for (const char* key : path)
        v = v.toObject()[key];
    return rectFrom(v);
}

void clickAt(Program& p, QPoint at, int button) {
    movePointer(at.x(), at.y());
    p.pause(20);
    pressButton(button);
    p.pause(20);
    releaseButton(button);
    p.pause(60);
}

void tap(Program& p, std::initializer_list<const char*> chord) {
    for (const char* k : chord)
        sendKey(k, true);
    // Released in reverse, so that a modifier named first is held until the keys after it are up.
    for (auto k = std::rbegin(chord); k != std::rend(chord); ++k)
        sendKey(*k, false);
    p.pause(60);
}

namespace {

QRect textRect(const QJsonArray& entries, const QString& text) {
    for (const QJsonValue& v : entries)
        if (v.toObject()["text"].toString() == text) return rectFrom(v.toObject()["rect"]);
    return {};
}

} // namespace

// The scale turns the state's coordinates into the pointer's: with 2, a centre at (100, 20) is
// clicked at (200, 40).
bool chooseMenuItem(Program& p, const QString& title, const QString& item, double scale,
                    QElapsedTimer* clock) {
    const QRect titleRect = textRect(p.state()["menus"].toObject()["titles"].toArray(), title);
    if (titleRect.isEmpty()) return false;
    clickAt(p, titleRect.center() * scale);
    const QJsonObject open = waitFor(p, [&](const QJsonObject& now) {
        return now["menus"].toObject()["popup"].toObject()["title"].toString() == title;
    });
    const QRect itemRect =
        textRect(open["menus"].toObject()["popup"].toObject()["items"].toArray(), item);
    if (itemRect.isEmpty()) return false;
    // Started before the click, so the time measured includes the click's own pauses.
    if (clock) clock->start();
    clickAt(p, itemRect.center() * scale);
    return true;
}

// Returns the last state seen even when ok never held, so callers must check it again.
QJsonObject waitFor(Program& p, const std::function<bool(const QJsonObject&)>& ok, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    QJsonObject s = p.state();
    while (!ok(s) && clock.elapsed() < timeoutMs && p.running()) {
        p.pause(30);
        s = p.state();
    }
    return s;
}

// Returns an empty string on success, otherwise what went wrong.
QString setOptions(Program& p, bool pause, bool anime, bool sound, int wait, double scale) {
    QJsonObject s = p.state();
    const QRect surface = rectAt(s, {"surface"});
    clickAt(p, (surface.topLeft() + QPoint(450, 350)) * scale, 3);
    s = waitFor(p,
                [](const QJsonObject& now) { return windowIn(now, "options")["active"].toBool(); });
    if (!windowIn(s, "options")["active"].toBool()) return "the options dialog did not open";
    p.pause(300); // the window manager may still move it
    s = p.state();
    // A click toggles a box, so only those that differ are clicked.
    for (auto [name, want] : {std::pair{"pause", pause}, {"anime", anime}, {"sound", sound}})
        if (s["options"].toObject()[name].toObject()["checked"].toBool() != want)
            clickAt(p, rectAt(s, {"options", name, "rect"}).center() * scale);
    // The click is for the keyboard focus; wherever it leaves the slider, Home takes it to its
    // minimum, and a wait of 3 is then three steps right.
    clickAt(p, rectAt(s, {"options", "wait", "rect"}).center() * scale);
    tap(p, {"Home"});
    for (int i = 0; i < wait; ++i)
        tap(p, {"Right"});
    clickAt(p, rectAt(s, {"options", "OK", "rect"}).center() * scale);
    s = waitFor(
        p, [](const QJsonObject& now) { return !windowIn(now, "options")["visible"].toBool(); });
    if (s["pauseOn"].toBool() == pause && s["animeOn"].toBool() == anime &&
        s["soundOn"].toBool() == sound && s["waitMs"].toInt() == wait)
        return {};
    return QString("the settings are Pause %1, Animation %2, sound %3, wait %4")
        .arg(s["pauseOn"].toBool())
        .arg(s["animeOn"].toBool())
        .arg(s["soundOn"].toBool())
        .arg(s["waitMs"].toInt());
}

// Measured once and kept: an idle exit of 600 ms allows 1000 + 4 * 600 = 3400 ms.
int exitLimitMs(const QString& program) {
    static int limit = 0;
    if (limit) return limit;
    qint64 quickMs = 0;
    Program quick;
    QElapsedTimer clock;
    const bool started = quick.start(program) && quick.waitUntilReady();
    const bool quit = started && chooseMenuItem(quick, "File", "Quit", 1, &clock);
    // Asked first because waitForFinished() returns false for a process that has already ended.
    const bool ended = quit && (!quick.running() || quick.process().waitForFinished(30000));
    if (ended) quickMs = clock.elapsed();
    quick.kill();
    // Not measured (the program did not start or end): a limit that still tells a hang.
    limit = ended ? 1000 + 4 * static_cast<int>(quickMs) : 10000;
    qInfo("the program ends %lld ms after an idle Quit: exits may take %d ms", quickMs, limit);
    return limit;
}

} // namespace kavelo::testing
