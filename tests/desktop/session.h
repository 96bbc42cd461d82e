// SPDX-License-Identifier: GPL-3.0-or-later
// The real program as every test on a desktop runs it (the real-window
// tests, the monkey, the desktop faults, the memory run): started on the X
// screen of $DISPLAY, which on_desktop.sh brings up with openbox. The shipped
// kavelo is looked at from outside; kavelo_inspectable, the program's own
// main with inspector.cpp, can also be asked about itself through its
// inspection channel.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QJsonObject>
#include <QProcess>
#include <QRegion>
#include <QTemporaryDir>
#include <functional>
#include <initializer_list>
#include <memory>

namespace kavelo::testing {

class Program {
  public:
    ~Program() { kill(); }
    // Starts it with its own runtime directory, on the xcb platform; `extra`
    // adds to (or overrides) the environment.
    bool start(const QString& path, const QProcessEnvironment& extra = {});
    // (kavelo_inspectable) Waits until its main window is shown and has the
    // focus. False if it never got there, or the program ended.
    bool waitUntilReady(int timeoutMs = 60000);

    bool running() const { return proc_.state() == QProcess::Running; }
    qint64 pid() const { return proc_.processId(); }
    QProcess& process() { return proc_; }

    // (kavelo_inspectable) One request, one line of answer; empty if none
    // came in time.
    QByteArray request(const QByteArray& what, int timeoutMs = 10000);
    // The inspector's "state"; empty if no answer came in time.
    QJsonObject state(int timeoutMs = 10000);
    // The state and the drawing surface's bitmap, taken at one moment.
    bool snapshot(QJsonObject& state, QImage& canvas, int timeoutMs = 10000);

    // Waits, keeping the program's output flowing; returns early if it ends.
    void pause(int ms);
    // Whether its main window has been closed (by Quit or the close box), as
    // the program itself tells.
    bool closed();
    // All it has written on stderr so far.
    const QString& errors();
    // CPU time it has used so far, in clock ticks (10 ms); its resident memory in kB.
    long cpuTicks() const;
    long residentKb() const;

    void kill();

  private:
    // Takes in what it has written on stdout, setting aside the line that
    // tells of the window's closing.
    void readOutput();

    QProcess proc_;
    QByteArray replies_;
    bool closed_ = false;
    QString errors_;
    std::unique_ptr<QTemporaryDir> runtimeDir_;
};

// Where a hanging program's threads are, if gdb is there to ask; empty otherwise.
QString stacksOf(qint64 pid);

// A rectangle, and a region as a list of rectangles, as the inspector writes them.
QRect rectFrom(const QJsonValue& v);
QRegion regionFrom(const QJsonValue& rects);

// One window's part of the state ("main", "options" or "about"), and a
// rectangle found by its path of keys ({"options", "OK", "rect"}).
QJsonObject windowIn(const QJsonObject& state, const char* role);
QRect rectAt(const QJsonObject& state, std::initializer_list<const char*> path);

// Real input in screen pixels, each with a moment for the program to take it.
void clickAt(Program& p, QPoint at, int button = 1);
void tap(Program& p, std::initializer_list<const char*> chord);

// Opens the menu of that title and clicks the item with that text, by real
// clicks (`scale`: the screen's pixels per window pixel). The clock, if
// given, starts at the click on the item. False if the menu or the item
// did not show.
bool chooseMenuItem(Program& p, const QString& title, const QString& item, double scale = 1,
                    QElapsedTimer* clock = nullptr);

// Waits until the program's state satisfies `ok`; returns the last state seen.
QJsonObject waitFor(Program& p, const std::function<bool(const QJsonObject&)>& ok,
                    int timeoutMs = 5000);

// Sets the options by real clicks (the dialog opened by a right click on the
// picture), with a wait of `wait` right-arrow steps from 0 ms, and presses OK.
// `scale` is the screen's pixels per window pixel. Returns what went wrong,
// or nothing.
QString setOptions(Program& p, bool pause, bool anime, bool sound, int wait, double scale = 1);

// How long the program may take to end after Quit, the close box or SIGTERM
// on this machine now: a second, and four times the same build's quick exit
// (the program started, then quit at once, idle), measured the first time
// this is asked for in a run. So a build under the sanitizers on a busy
// machine has the room it needs, while a program that goes on after Quit (a
// search not stopped) still fails. The quick exit is started on its own, so
// ask before starting the program under test.
int exitLimitMs(const QString& program);

} // namespace kavelo::testing
