// SPDX-License-Identifier: GPL-3.0-or-later
// The monkey: drives the real program on an X screen managed by openbox with a
// reproducible random mix of real input, and checks between bursts that the
// program keeps its promises (checks.h), answers at once while it searches,
// sits still when idle and ends cleanly when told to.
//
//   monkey --program PATH [--seed N] [--events N] [--log FILE]
//   monkey --program PATH --replay FILE
//
// Every input and every check is written to the log as it happens, one line
// each ("move 310 255", "press 1", "key Return 1", "wait 12", "check", ...);
// --replay performs a log again, line by line, with the same waits, so a
// failure can be watched again. The seed alone repeats the same choices only
// as long as the program answers exactly as it did, since the monkey aims at
// what it sees (the pieces, the menus, the dialog's controls).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <map>
#include <random>

#include "checks.h"
#include "desktop/session.h"
#include "desktop/x11_screen.h"

using namespace kavelo::testing;

namespace {

QTextStream out(stdout);

// ---- Figures for the closing summary ----

struct Figures {
    long events = 0, eventsInSearch = 0, sessions = 0, checks = 0, checksInSearch = 0;
    long pings = 0, idleSamples = 0, exits = 0, missedQuits = 0, screenCompares = 0;
    std::vector<double> pingMs;
    long maxIdleTicks = 0;
    double maxExitMs = 0;
};

double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1,
                      static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5))];
}

// Lines on stderr that only describe the machine the program runs on.
bool harmless(const QString& line) {
    return line.trimmed().isEmpty() || line.startsWith("Kavelo: no audio output device");
}

// ---- The monkey ----

class Monkey {
  public:
    Monkey(QString program, std::uint64_t seed, QString logPath)
        : program_(std::move(program)), rng_(seed), logPath_(std::move(logPath)) {}

    bool generate(long events);
    bool replay(const QString& path);
    const Figures& figures() const { return fig_; }
    const QStringList& failures() const { return failures_; }

  private:
    // Logging and performing one step.
    void step(const QString& line);
    void perform(const QString& line);
    bool openLog(const QString& header);

    // Primitive input.
    void moveTo(QPoint p) { step(QString("move %1 %2").arg(p.x()).arg(p.y())); }
    void press(int b) { step(QString("press %1").arg(b)); }
    void release(int b) { step(QString("release %1").arg(b)); }
    void key(const QString& name, bool down) { step(QString("key %1 %2").arg(name).arg(down)); }
    void tap(const QStringList& chord);
    void wait(int ms) { step(QString("wait %1").arg(ms)); }
    void jitter(int maxMs = 25) { wait(uniform(0, maxMs)); }
    void click(QPoint p, int button = 1);
    int buttonFor(QPoint p, int button) const;
    void glide(QPoint to, int steps);

    // The program.
    static const std::map<QString, void (Monkey::*)()> programSteps;
    void startSession();
    bool refresh();
    // The state and the picture, taken at one moment.
    bool snapshot(QImage& canvas);
    void check();
    void pingCheck();
    void idleCheck();
    void expectExit();
    void endedWell();
    // Before and after a press on a control over the picture: what it must not have done.
    void mark() { marked_ = refresh() ? st_ : QJsonObject(); }
    void heldCheck(const QString& control);
    void fail(const QString& what);
    unsigned long windowOf(const QString& role);

    // Choosing.
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    QPoint pointIn(const QRect& r) {
        return r.isEmpty() ? r.topLeft()
                           : QPoint(uniform(r.left(), r.right()), uniform(r.top(), r.bottom()));
    }
    QPoint surfacePoint(QPoint p) const { return rectFrom(st_["surface"]).topLeft() + p; }
    QPoint pointOnPiece(int p);
    QRect popupItem(const QString& text) const;
    // Waits until the menu of that title (any menu, for none) is open.
    bool awaitPopup(const QString& title = {});
    bool awaitOptions(bool visible);
    bool quitAllowed() { return chance(0.12); }

    // The mix.
    void act();
    void clickAnywhere();
    void clickPiece();
    void dragPiece();
    void doubleClick();
    void solve();
    void dragSolveButton();
    void useMenu();
    void useOptions(bool steer);
    void changeOptions() { useOptions(false); }
    void steerSearch() { useOptions(true); }
    void pressKeys();
    void handleWindows();
    void dragDuringOther();
    void pressControl();
    void wander();
    void quitOrClose();

    QString program_;
    int exitLimitMs_ = 0; // how long an exit may take here
    std::mt19937_64 rng_;
    QString logPath_;
    QFile log_;
    Program prog_;
    QJsonObject st_;
    QJsonObject marked_; // the state before a press on a control
    Figures fig_;
    QStringList failures_;
    QString lastSteps_[16];
    int lastStepAt_ = 0;
    QPoint pointer_;
    QElapsedTimer exitClock_;
    long idleChecks_ = 0;
};

bool Monkey::openLog(const QString& header) {
    log_.setFileName(logPath_);
    if (!log_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return false;
    log_.write((header + "\n").toUtf8());
    return true;
}

void Monkey::step(const QString& line) {
    if (!failures_.isEmpty()) return;
    if (log_.isOpen()) log_.write((line + "\n").toUtf8());
    lastSteps_[lastStepAt_++ % 16] = line;
    perform(line);
}

// The steps that ask something of the program rather than send it input.
const std::map<QString, void (Monkey::*)()> Monkey::programSteps = {
    {"start", &Monkey::startSession}, {"check", &Monkey::check},     {"ping", &Monkey::pingCheck},
    {"idle", &Monkey::idleCheck},     {"exit", &Monkey::expectExit}, {"mark", &Monkey::mark},
};

void Monkey::perform(const QString& line) {
    const QStringList w = line.split(' ', Qt::SkipEmptyParts);
    if (w.isEmpty() || w[0].startsWith('#')) return;
    const QString& verb = w[0];
    const auto arg = [&](int i) { return w.value(i).toInt(); };
    if (verb == "move") {
        pointer_ = QPoint(arg(1), arg(2));
        movePointer(pointer_.x(), pointer_.y());
    } else if (verb == "press") {
        pressButton(arg(1));
        if (arg(1) == 1) exitClock_.start();
    } else if (verb == "release") {
        releaseButton(arg(1));
        exitClock_.start(); // a Quit takes effect at the release
    } else if (verb == "key") {
        sendKey(w.value(1).toStdString(), arg(2) != 0);
    } else if (verb == "wait") {
        prog_.pause(arg(1));
        return;
    } else if (verb == "iconify" || verb == "activate" || verb == "close" || verb == "maximize" ||
               verb == "resize" || verb == "moveto") {
        const unsigned long win = windowOf(w.value(1));
        if (!win) return;
        if (verb == "iconify") minimise(win);
        if (verb == "activate") activate(win);
        if (verb == "close") closeWindow(win), exitClock_.start();
        if (verb == "maximize") toggleMaximized(win);
        if (verb == "resize") resizeWindow(win, arg(2), arg(3));
        if (verb == "moveto") moveWindow(win, arg(2), arg(3));
    } else if (verb == "held") {
        return heldCheck(w.value(1));
    } else if (const auto program = programSteps.find(verb); program != programSteps.end()) {
        return (this->*program->second)();
    } else {
        return fail("unknown step: " + line);
    }
    ++fig_.events;
    if (st_["busy"].toBool()) ++fig_.eventsInSearch; // as last seen
}

void Monkey::tap(const QStringList& chord) {
    for (const QString& k : chord)
        key(k, true);
    jitter(15);
    for (auto k = chord.rbegin(); k != chord.rend(); ++k)
        key(*k, false);
}

void Monkey::click(QPoint p, int button) {
    button = buttonFor(p, button);
    moveTo(p);
    jitter();
    press(button);
    jitter(60);
    release(button);
    // A menu it opened is known before the next choice.
    for (const QJsonValue& t : st_["menus"].toObject()["titles"].toArray())
        if (rectFrom(t.toObject()["rect"]).contains(p)) {
            awaitPopup(t.toObject()["text"].toString());
            break;
        }
}

// The window manager opens its own menus for the other buttons on a title bar
// or a border; there, the monkey uses the left button, as a person would.
int Monkey::buttonFor(QPoint p, int button) const {
    for (const char* role : {"main", "options", "about"}) {
        const QJsonObject w = st_[role].toObject();
        if (!w["visible"].toBool() || w["minimized"].toBool()) continue;
        const QRect client = rectFrom(w["client"]);
        if ((rectFrom(w["frame"]) | client).adjusted(-8, -32, 8, 8).contains(p) &&
            !client.contains(p))
            return 1;
    }
    return button;
}

void Monkey::glide(QPoint to, int steps) {
    const QPoint from = pointer_;
    for (int i = 1; i <= steps; ++i) {
        moveTo(from + (to - from) * i / steps +
               QPoint(uniform(-2, 2), uniform(-2, 2)) * (i < steps));
        jitter(20);
    }
}

// ---- Sessions and checks ----

void Monkey::fail(const QString& what) {
    if (!failures_.isEmpty()) return;
    QString text =
        QString("after %1 events (session %2): %3").arg(fig_.events).arg(fig_.sessions).arg(what);
    text += "\n  last steps:";
    for (int i = 0; i < 16; ++i) {
        const QString& s = lastSteps_[(lastStepAt_ + i) % 16];
        if (!s.isEmpty()) text += " | " + s;
    }
    const QString err = prog_.errors();
    if (!err.isEmpty()) text += "\n  the program's stderr:\n" + err.right(6000);
    failures_ << text;
    if (log_.isOpen()) {
        log_.write(("# FAILED: " + what + "\n").toUtf8());
        log_.flush();
    }
    QFile state(logPath_ + ".state.json");
    if (state.open(QIODevice::WriteOnly)) state.write(QJsonDocument(st_).toJson());
}

void Monkey::startSession() {
    ++fig_.sessions;
    // The exits' limit, measured before the first session, with none open.
    if (!exitLimitMs_) exitLimitMs_ = exitLimitMs(program_);
    if (!prog_.start(program_)) return fail("the program did not start");
    // Shown and focused by the window manager, as a person finds it.
    if (!prog_.waitUntilReady()) return fail("no main window within a minute");
    refresh();
    pointer_ = QPoint(0, 0);
}

bool Monkey::refresh() {
    const QJsonObject s = prog_.state();
    if (s.isEmpty()) return false;
    st_ = s;
    return true;
}

bool Monkey::snapshot(QImage& canvas) {
    return prog_.snapshot(st_, canvas);
}

unsigned long Monkey::windowOf(const QString& role) {
    if (!refresh()) return 0;
    const QJsonObject w = role == "main" ? st_["main"].toObject() : st_[role].toObject();
    return w["win"].toString().toULong();
}

void Monkey::check() {
    ++fig_.checks;
    // Whatever went wrong, stderr tells first.
    for (const QString& line : prog_.errors().split('\n'))
        if (!harmless(line)) return fail("the program wrote on stderr: " + line);
    if (!prog_.running()) {
        // A click or a key the monkey did not aim at Quit may still have hit
        // it: the program tells when its window was closed.
        if (prog_.closed()) {
            ++fig_.exits;
            return endedWell();
        }
        return fail(
            QString("the program ended without Quit or close: %1 status %2")
                .arg(prog_.process().exitStatus() == QProcess::CrashExit ? "crash," : "exit")
                .arg(prog_.process().exitCode()));
    }
    QElapsedTimer answer;
    answer.start();
    if (!refresh())
        return !prog_.running() ? check()
                                : fail("no answer to \"state\" within 10 s: the program hangs" +
                                       stacksOf(prog_.pid()));
    QStringList bad = checkState(st_);
    if (!bad.isEmpty()) return fail(bad.join("\n  "));
    const bool inSearch = st_["inSearch"].toInt() > 0;
    if (inSearch) ++fig_.checksInSearch;
    if (st_["busy"].toBool()) {
        pingCheck();
        return;
    }
    // The picture, and what the screen shows of it.
    QImage canvas;
    if (!snapshot(canvas))
        return !prog_.running() ? check()
                                : fail("no answer to \"snapshot\" within 10 s: the program hangs");
    if (st_["busy"].toBool()) return; // a search began meanwhile
    bad = checkState(st_) + checkPicture(st_, canvas);
    if (!bad.isEmpty()) {
        canvas.save(logPath_ + ".canvas.png");
        return fail(bad.join("\n  "));
    }
    if (st_["pieceDragging"].toBool() || st_["btnDragging"].toBool()) return;
    // The screen may lag a moment behind (a window coming back, a resize).
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const ScreenShot shot = grabScreen();
        const QRegion seen = exposedSurface(st_, QRect(0, 0, shot.width, shot.height));
        const QRegion differs = screenDiffers(st_, canvas, seen, shot.width, shot.rgb);
        ++fig_.screenCompares;
        if (differs.isEmpty()) break;
        if (clock.elapsed() > 2000) {
            canvas.save(logPath_ + ".canvas.png");
            QImage screen(shot.width, shot.height, QImage::Format_RGB32);
            for (int y = 0; y < shot.height; ++y)
                for (int x = 0; x < shot.width; ++x)
                    screen.setPixel(x, y, shot.at(x, y) | 0xFF000000u);
            screen.save(logPath_ + ".screen.png");
            const QRect b = differs.boundingRect();
            return fail(QString("the screen does not show the picture: %1 pixels differ within "
                                "(%2, %3) %4 x %5")
                            .arg(differs.rectCount())
                            .arg(b.x())
                            .arg(b.y())
                            .arg(b.width())
                            .arg(b.height()));
        }
        prog_.pause(100);
        if (!snapshot(canvas))
            return !prog_.running()
                       ? check()
                       : fail("no answer to \"snapshot\" within 10 s: the program hangs");
        if (st_["busy"].toBool() || st_["pieceDragging"].toBool()) break;
    }
}

// The window answers within 100 ms while a search runs. A shared machine may
// delay one answer; three late answers in a row are the program's doing.
void Monkey::pingCheck() {
    const unsigned long win = st_["main"].toObject()["win"].toString().toULong();
    int late = 0;
    for (int i = 0; i < 3 && late == i; ++i) {
        const double ms = pingWindow(win, 5000);
        ++fig_.pings;
        if (ms < 0 && !prog_.running()) return check(); // it ended: say how
        if (ms < 0)
            return fail("the window did not answer a ping within 5 s: the program hangs" +
                        stacksOf(prog_.pid()));
        fig_.pingMs.push_back(ms);
        if (ms > 100) ++late;
    }
    if (late == 3) fail("the window took more than 100 ms to answer three pings in a row");
}

// Idle, the program uses no CPU at all: at most one clock tick in a second,
// and that twice over, since the first second may still see work finishing.
void Monkey::idleCheck() {
    if (!refresh() || st_["busy"].toBool()) return;
    long ticks = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const long before = prog_.cpuTicks();
        prog_.pause(1000);
        ticks = prog_.cpuTicks() - before;
        ++fig_.idleSamples;
        if (ticks <= 1) break;
    }
    fig_.maxIdleTicks = std::max(fig_.maxIdleTicks, ticks);
    if (ticks > 1) fail(QString("idle, the program used %1 ms of CPU in a second").arg(ticks * 10));
}

// After Quit or the close box: the program ends with status 0, as quickly as it does idle.
void Monkey::expectExit() {
    QProcess& p = prog_.process();
    const bool ended = p.state() == QProcess::NotRunning || p.waitForFinished(exitLimitMs_);
    const double ms = exitClock_.isValid() ? static_cast<double>(exitClock_.elapsed()) : 0;
    if (!ended && !prog_.closed()) {
        // The window was never told: the click missed Quit (a menu that
        // moved or closed under it). Unless the program hangs, no fault of its.
        const double answer = pingWindow(st_["main"].toObject()["win"].toString().toULong(), 5000);
        if (answer < 0 && prog_.running())
            return fail("the window did not answer a ping within 5 s: the program hangs" +
                        stacksOf(prog_.pid()));
        if (prog_.running()) {
            ++fig_.missedQuits;
            prog_.kill();
            return;
        }
    }
    ++fig_.exits;
    if (!ended) {
        if (!p.waitForFinished(10000)) {
            const QString stacks = stacksOf(prog_.pid());
            prog_.kill();
            return fail("the program did not end after Quit or close" + stacks);
        }
        return fail(
            QString("the program took %1 ms to end after Quit or close").arg(exitClock_.elapsed()));
    }
    fig_.maxExitMs = std::max(fig_.maxExitMs, ms);
    endedWell();
}

// Ended: with status 0 and nothing on stderr but what describes the machine.
void Monkey::endedWell() {
    QProcess& p = prog_.process();
    for (const QString& line : prog_.errors().split('\n'))
        if (!harmless(line)) return fail("the program wrote on stderr: " + line);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return fail(QString("the program ended with %1 status %2")
                        .arg(p.exitStatus() == QProcess::CrashExit ? "a crash," : "")
                        .arg(p.exitCode()));
}

// A press on the Solve button or on the title panel is the control's own:
// neither opens the options (as a right-button release on the picture
// does), and one on the panel moves no piece, even one lying under it. A
// disabled Solve button takes no mouse input: what it gets is the picture's.
void Monkey::heldCheck(const QString& control) {
    if (marked_.isEmpty()) return;
    const QJsonObject before = marked_;
    marked_ = {};
    prog_.pause(150);
    if (!refresh()) return; // the next check tells why
    const bool solve = control == "solve";
    if (solve && !before["solveEnabled"].toBool()) return;
    const QString on = solve ? "the Solve button" : "the title panel";
    if (!before["options"].toObject()["visible"].toBool() &&
        st_["options"].toObject()["visible"].toBool())
        return fail("a press on " + on + " opened the options");
    // A search running meanwhile moves pieces itself.
    if (solve || before["busy"].toBool() || st_["busy"].toBool() ||
        before["answerCount"] != st_["answerCount"] || before["solveState"] != st_["solveState"])
        return;
    for (int p = 1; p <= 12; ++p) {
        const QJsonObject was = before["pieces"].toArray()[p - 1].toObject(),
                          is = st_["pieces"].toArray()[p - 1].toObject();
        for (const char* field : {"x", "y", "orient"})
            if (was[field] != is[field])
                return fail(QString("a press on the title panel moved piece %1").arg(p));
    }
}

// ---- Aiming ----

QPoint Monkey::pointOnPiece(int p) {
    const QJsonObject rec = st_["pieces"].toArray()[p - 1].toObject();
    const QJsonArray size = st_["canvas"].toArray();
    const QRegion on = regionFrom(rec["rgn"]) & QRect(0, 0, size[0].toInt(), size[1].toInt());
    if (on.isEmpty()) return surfacePoint(QPoint(uniform(0, 500), uniform(0, 368)));
    const QRect r = *(on.begin() + uniform(0, on.rectCount() - 1));
    return surfacePoint(pointIn(r));
}

QRect Monkey::popupItem(const QString& text) const {
    for (const QJsonValue& v : st_["menus"].toObject()["popup"].toObject()["items"].toArray())
        if (v.toObject()["text"].toString() == text) return rectFrom(v.toObject()["rect"]);
    return {};
}

bool Monkey::awaitPopup(const QString& title) {
    for (int i = 0; i < 20; ++i) {
        if (!refresh()) return false;
        const QJsonObject menus = st_["menus"].toObject();
        if (menus.contains("popup") &&
            (title.isEmpty() || menus["popup"].toObject()["title"].toString() == title))
            return true;
        wait(25);
    }
    return false;
}

bool Monkey::awaitOptions(bool visible) {
    for (int i = 0; i < 20; ++i) {
        if (!refresh()) return false;
        if (st_["options"].toObject()["visible"].toBool() == visible) return true;
        wait(25);
    }
    return false;
}

// ---- The mix ----

void Monkey::act() {
    if (!refresh()) {
        // It hangs (the check says so), or it ended (the loop's next turn sees to that).
        if (prog_.running()) step("check");
        return;
    }
    // "File" holds only Quit, where Return or a click would end the session:
    // it is closed again before anything else.
    if (st_["menus"].toObject()["popup"].toObject()["title"].toString() == "File") {
        tap({"Escape"});
        if (!refresh()) return;
    }
    struct Choice {
        double weight;
        const char* name;
        void (Monkey::*what)();
    };
    // The Solve button is dragged mostly when it can be.
    const double buttonDrags = st_["solBtnFixedOn"].toBool() ? 0.5 : 4;
    const Choice mix[] = {
        {10, "click anywhere", &Monkey::clickAnywhere},
        {8, "click a piece", &Monkey::clickPiece},
        {14, "drag a piece", &Monkey::dragPiece},
        {6, "double-click", &Monkey::doubleClick},
        {9, "solve", &Monkey::solve},
        {buttonDrags, "drag the Solve button", &Monkey::dragSolveButton},
        {8, "menu", &Monkey::useMenu},
        {8, "options", &Monkey::changeOptions},
        {10, "steer a search", &Monkey::steerSearch},
        {9, "keys", &Monkey::pressKeys},
        {4, "windows", &Monkey::handleWindows},
        {3, "drag around something else", &Monkey::dragDuringOther},
        {4, "press the Solve button or the panel", &Monkey::pressControl},
        {4, "wander", &Monkey::wander},
        {0.6, "quit or close", &Monkey::quitOrClose},
    };
    double total = 0;
    for (const Choice& c : mix)
        total += c.weight;
    double roll = std::uniform_real_distribution<double>(0, total)(rng_);
    for (const Choice& c : mix) {
        if ((roll -= c.weight) >= 0 && &c != &mix[std::size(mix) - 1]) continue;
        step(QString("# ") + c.name);
        return (this->*c.what)();
    }
}

void Monkey::clickAnywhere() {
    const QJsonObject main = st_["main"].toObject();
    QRect area = rectFrom(main["client"]);
    int button = chance(0.6) ? 1 : chance(0.5) ? 2 : 3;
    const double where = std::uniform_real_distribution<double>(0, 1)(rng_);
    if (where < 0.15 && st_["options"].toObject()["visible"].toBool())
        area = rectFrom(st_["options"].toObject()["client"]);
    else if (where < 0.2 && st_["about"].toObject()["visible"].toBool())
        area = rectFrom(st_["about"].toObject()["client"]);
    else if (where > 0.92) {
        // Off every window, on the bare desktop: only the left button, as the
        // others open the window manager's own menus there.
        area = QRect(0, 0, 1024, 768);
        button = 1;
    }
    QPoint p = pointIn(area);
    // A click on the open menu's "Quit" ends the session; mostly, aim elsewhere.
    if (popupItem("Quit").contains(p) && !quitAllowed()) p = pointIn(rectFrom(main["client"]));
    const bool quits = popupItem("Quit").contains(p);
    click(p, button);
    if (quits) {
        step("exit");
        step("start");
    }
}

void Monkey::clickPiece() {
    click(pointOnPiece(uniform(1, 12)), chance(0.6) ? 1 : chance(0.5) ? 2 : 3);
}

void Monkey::dragPiece() {
    const int p = uniform(1, 12);
    const QPoint from = pointOnPiece(p);
    const QJsonObject rec = st_["pieces"].toArray()[p - 1].toObject();
    const QPoint origin = surfacePoint(QPoint(rec["x"].toInt(), rec["y"].toInt()));
    const QRect surface = rectFrom(st_["surface"]);
    QPoint to;
    const double kind = std::uniform_real_distribution<double>(0, 1)(rng_);
    if (kind < 0.45) {
        // Near a grid crossing of the board, so that it may snap and fix.
        const QPoint crossing = surfacePoint(QPoint(st_["boardLeft"].toInt() + 20 * uniform(0, 9),
                                                    st_["boardTop"].toInt() + 20 * uniform(0, 5)));
        to = from + (crossing - origin) + QPoint(uniform(-5, 5), uniform(-5, 5));
    } else if (kind < 0.8) {
        to = surfacePoint(QPoint(uniform(0, 500), uniform(0, 368)));
    } else {
        // Released outside the window.
        to = QPoint(chance(0.5) ? surface.left() - uniform(1, 60)
                                : surface.left() + 501 + uniform(1, 60),
                    uniform(surface.top() - 40, surface.top() + 400));
    }
    const int button = buttonFor(from, chance(0.85) ? 1 : chance(0.7) ? 2 : 3);
    moveTo(from);
    jitter();
    press(button);
    glide(to, uniform(1, 8));
    if (chance(0.08)) {
        // A second button while the first is held.
        const int second = button == 1 ? 3 : 1;
        press(second);
        jitter(40);
        if (chance(0.5)) glide(from, uniform(1, 3));
        release(second);
    }
    jitter(40);
    release(button);
}

void Monkey::doubleClick() {
    const QPoint p = chance(0.9) ? pointOnPiece(uniform(1, 12)) : pointIn(rectFrom(st_["surface"]));
    click(p);
    wait(uniform(10, 120));
    if (chance(0.2)) moveTo(p + QPoint(uniform(-3, 3), uniform(-3, 3)));
    press(1);
    jitter(60);
    release(1);
}

void Monkey::solve() {
    const double how = std::uniform_real_distribution<double>(0, 1)(rng_);
    if (how < 0.55)
        click(pointIn(rectFrom(st_["solveButton"])), chance(0.9) ? 1 : chance(0.5) ? 2 : 3);
    else if (how < 0.85)
        tap({chance(0.8) ? "Return" : "KP_Enter"});
    else
        tap({"space"});
}

void Monkey::dragSolveButton() {
    const QRect button = rectFrom(st_["solveButton"]);
    const QRect surface = rectFrom(st_["surface"]);
    const QPoint from = pointIn(button);
    const int b = buttonFor(from, chance(0.8) ? 1 : chance(0.5) ? 2 : 3);
    moveTo(from);
    jitter();
    press(b);
    const QPoint to = chance(0.85) ? pointIn(surface.adjusted(0, 0, -surface.width() + 501, 0))
                                   : QPoint(surface.right() + uniform(5, 80), pointer_.y());
    glide(to, uniform(1, 6));
    jitter(40);
    release(b);
}

void Monkey::useMenu() {
    const QJsonArray titles = st_["menus"].toObject()["titles"].toArray();
    if (titles.isEmpty()) return;
    QJsonObject title = titles[uniform(0, static_cast<int>(titles.size()) - 1)].toObject();
    click(pointIn(rectFrom(title["rect"])), 1);
    if (!awaitPopup(title["text"].toString())) return;
    if (chance(0.15)) {
        // Over to another menu of the bar; the open one follows the pointer.
        title = titles[uniform(0, static_cast<int>(titles.size()) - 1)].toObject();
        moveTo(pointIn(rectFrom(title["rect"])));
        jitter(60);
        if (!awaitPopup(title["text"].toString())) return;
    }
    const QJsonArray items = st_["menus"].toObject()["popup"].toObject()["items"].toArray();
    const double how = std::uniform_real_distribution<double>(0, 1)(rng_);
    if (how < 0.65 && !items.isEmpty()) {
        const QJsonObject item = items[uniform(0, static_cast<int>(items.size()) - 1)].toObject();
        const bool quits = item["text"].toString() == "Quit";
        if (quits && !quitAllowed()) return tap({"Escape"});
        click(pointIn(rectFrom(item["rect"])), chance(0.9) ? 1 : 3);
        if (quits) {
            step("exit");
            step("start");
        }
    } else if (how < 0.8) {
        tap({"Escape"});
    } else if (how < 0.9) {
        // Down the menu with the keys; Return takes the item, unless it is Quit.
        const int downs = uniform(1, 4);
        for (int i = 0; i < downs; ++i)
            tap({"Down"});
        if (st_["menus"].toObject()["popup"].toObject()["title"].toString() != "File")
            tap({"Return"});
        else
            tap({"Escape"});
    } else {
        // Away from the menu, which may hang over the picture.
        QRect menu;
        for (const QJsonValue& v : items)
            menu |= rectFrom(v.toObject()["rect"]).adjusted(-6, -6, 6, 6);
        QPoint away = pointIn(rectFrom(st_["surface"]));
        for (int i = 0; i < 20 && menu.contains(away); ++i)
            away = pointIn(rectFrom(st_["surface"]));
        if (!menu.contains(away)) click(away, 1);
    }
}

void Monkey::useOptions(bool steer) {
    if (!st_["options"].toObject()["visible"].toBool()) {
        if (chance(0.5)) {
            // Right-button release on the picture.
            click(pointIn(rectFrom(st_["surface"])), 3);
        } else {
            const QJsonArray titles = st_["menus"].toObject()["titles"].toArray();
            click(pointIn(rectFrom(titles[2].toObject()["rect"])), 1);
            if (!awaitPopup("Puzzle")) return;
            click(pointIn(popupItem("Option...")), 1);
        }
        if (!awaitOptions(true)) return;
    }
    const QJsonObject dlg = st_["options"].toObject();
    const auto box = [&](const char* name) { return dlg[name].toObject(); };
    if (steer) {
        // A setting of our choosing: a search to run under input, animated or
        // not, pausing or not, mostly with short waits so that it moves.
        const bool pause = chance(0.35), anime = chance(0.5), sound = chance(0.3);
        for (auto [name, want] : {std::pair{"pause", pause}, {"anime", anime}, {"sound", sound}})
            if (box(name)["checked"].toBool() != want) click(pointIn(rectFrom(box(name)["rect"])));
        click(pointIn(rectFrom(dlg["wait"].toObject()["rect"])));
        if (chance(0.85)) {
            tap({"Home"});
            const int rights = uniform(0, 12);
            for (int i = 0; i < rights; ++i)
                tap({"Right"});
        } else {
            tap({chance(0.5) ? "End" : "Page_Up"});
        }
        click(pointIn(rectFrom(box("OK")["rect"])));
        wait(uniform(20, 150));
        if (refresh()) solve();
        return;
    }
    const int moves = uniform(1, 6);
    for (int i = 0; i < moves; ++i) {
        const double what = std::uniform_real_distribution<double>(0, 1)(rng_);
        if (what < 0.4) {
            const char* names[] = {"anime", "sound", "pause", "fixed"};
            click(pointIn(rectFrom(box(names[uniform(0, 3)])["rect"])), chance(0.9) ? 1 : 3);
        } else if (what < 0.6) {
            const QRect slider = rectFrom(dlg["wait"].toObject()["rect"]);
            moveTo(pointIn(slider));
            press(1);
            glide(pointIn(slider.adjusted(-30, 0, 30, 0)), uniform(1, 5));
            release(1);
        } else if (what < 0.8) {
            const char* keys[] = {"Left", "Right", "Page_Up", "Page_Down",
                                  "Home", "End",   "Up",      "Down"};
            tap({keys[uniform(0, 7)]});
        } else {
            tap({chance(0.7) ? "Tab" : "space"});
        }
    }
    const double end = std::uniform_real_distribution<double>(0, 1)(rng_);
    if (end < 0.3)
        click(pointIn(rectFrom(box("OK")["rect"])));
    else if (end < 0.5)
        click(pointIn(rectFrom(box("Cancel")["rect"])));
    else if (end < 0.6)
        tap({"Return"});
    else if (end < 0.7)
        tap({"Escape"});
    else if (end < 0.75)
        step("close options");
    // else the dialog stays open
}

void Monkey::pressKeys() {
    static const QStringList singles = {"Return", "Escape", "space", "Tab",  "c",       "a",
                                        "x",      "q",      "3",     "KP_3", "Left",    "Right",
                                        "Up",     "Down",   "Home",  "End",  "KP_Enter"};
    const double what = std::uniform_real_distribution<double>(0, 1)(rng_);
    if (what < 0.25)
        tap({"Control_L", "c"});
    else if (what < 0.3)
        tap({"Control_L", "Shift_L", "c"});
    else if (what < 0.4)
        tap({"Control_L", "KP_3"}); // breaks with Num Lock on
    else if (what < 0.45)
        tap({"Num_Lock"});
    else if (what < 0.5)
        tap({"Shift_L", "Tab"});
    else
        tap({singles[uniform(0, static_cast<int>(singles.size()) - 1)]});
}

void Monkey::handleWindows() {
    const double what = std::uniform_real_distribution<double>(0, 1)(rng_);
    if (what < 0.35) {
        step(QString("resize main %1 %2").arg(uniform(120, 900)).arg(uniform(80, 700)));
    } else if (what < 0.45) {
        step(QString("moveto main %1 %2").arg(uniform(-200, 700)).arg(uniform(-100, 500)));
    } else if (what < 0.55) {
        step("maximize main");
    } else if (what < 0.85) {
        // Minimised for a while, perhaps with keys pressed meanwhile, then restored.
        step("iconify main");
        wait(uniform(20, 600));
        if (chance(0.3)) pressKeys();
        step("activate main");
    } else {
        const QString role = chance(0.5) ? "options" : "about";
        if (!st_[role].toObject()["visible"].toBool()) return;
        if (chance(0.5)) {
            step("iconify " + role);
            wait(uniform(20, 400));
        }
        step(chance(0.6) ? "activate " + role : "close " + role);
    }
    wait(uniform(50, 250)); // the window manager's own time
}

// A drag with something else in its middle: Solve by Enter, a break, the
// options' right click, a minimise.
void Monkey::dragDuringOther() {
    moveTo(pointOnPiece(uniform(1, 12)));
    press(1);
    glide(pointer_ + QPoint(uniform(-60, 60), uniform(-60, 60)), uniform(1, 3));
    const double what = std::uniform_real_distribution<double>(0, 1)(rng_);
    if (what < 0.35) {
        tap({"Return"});
    } else if (what < 0.55) {
        tap({"Control_L", "c"});
    } else if (what < 0.75) {
        press(3);
        jitter(40);
        release(3);
    } else {
        step("iconify main");
        wait(uniform(20, 300));
        step("activate main");
        wait(100);
    }
    glide(pointer_ + QPoint(uniform(-60, 60), uniform(-60, 60)), uniform(1, 3));
    release(1);
}

// Any button on the Solve button or on the title panel (its labels, its
// bevel), clicked or dragged off onto the picture.
void Monkey::pressControl() {
    const QRect panel = rectFrom(st_["panel"]);
    const bool onPanel = !panel.isEmpty() && chance(0.6);
    const QPoint at = pointIn(onPanel ? panel : rectFrom(st_["solveButton"]));
    // Only where the control shows: no menu or dialog lies over it.
    if (st_["menus"].toObject().contains("popup")) return tap({"Escape"});
    for (const QJsonValue& w : st_["windows"].toArray())
        if (rectFrom(w).adjusted(-8, -32, 8, 8).contains(at)) return;
    const int button = uniform(1, 3);
    step("mark");
    moveTo(at);
    jitter();
    press(button);
    if (chance(0.4)) glide(surfacePoint(QPoint(uniform(0, 500), uniform(0, 368))), uniform(1, 5));
    jitter(60);
    release(button);
    step(onPanel ? "held panel" : "held solve");
}

void Monkey::wander() {
    const QRect main = rectFrom(st_["main"].toObject()["frame"]);
    glide(pointIn(main.adjusted(-40, -40, 40, 40)), uniform(2, 10));
    if (chance(0.3)) wait(uniform(200, 2500)); // time for a search to get on
}

void Monkey::quitOrClose() {
    if (chance(0.5)) {
        const QJsonArray titles = st_["menus"].toObject()["titles"].toArray();
        click(pointIn(rectFrom(titles[1].toObject()["rect"])), 1);
        if (!awaitPopup("File") || popupItem("Quit").isEmpty()) return tap({"Escape"});
        click(popupItem("Quit").center(), 1);
    } else {
        step("close main");
    }
    step("exit");
    step("start");
}

bool Monkey::generate(long events) {
    if (!openLog("# kavelo monkey log")) return false;
    step("start");
    long nextCheck = uniform(15, 40);
    while (fig_.events < events && failures_.isEmpty()) {
        if (!prog_.running()) {
            step("check"); // says how it ended: a fault unless it was closed
            step("start");
        }
        act();
        if (fig_.events >= nextCheck) {
            step("check");
            if (!st_["busy"].toBool() && ++idleChecks_ % 8 == 0) step("idle");
            nextCheck = fig_.events + uniform(15, 40);
        }
    }
    // The end: everything let go, then Quit.
    if (failures_.isEmpty()) {
        step("activate main");
        step("check");
        quitOrClose();
    }
    prog_.kill();
    log_.close();
    return failures_.isEmpty();
}

bool Monkey::replay(const QString& path) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    while (!in.atEnd() && failures_.isEmpty()) {
        const QString line = QString::fromUtf8(in.readLine()).trimmed();
        lastSteps_[lastStepAt_++ % 16] = line;
        perform(line);
    }
    prog_.kill();
    return failures_.isEmpty();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString program, log = "monkey.log", replayFrom;
    std::uint64_t seed = std::random_device{}();
    long events = 3000;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--program")
            program = args[i + 1];
        else if (args[i] == "--seed")
            seed = args[i + 1].toULongLong();
        else if (args[i] == "--events")
            events = args[i + 1].toLong();
        else if (args[i] == "--log")
            log = args[i + 1];
        else if (args[i] == "--replay")
            replayFrom = args[i + 1];
    }
    if (program.isEmpty()) {
        std::fprintf(stderr, "usage: monkey --program PATH [--seed N] [--events N] [--log FILE] "
                             "[--replay LOG]\n");
        return 2;
    }
    if (!openScreen()) {
        std::fprintf(stderr, "monkey: no X server with XTest on $DISPLAY\n");
        return 2;
    }
    for (int i = 0; i < 100 && !windowManagerRunning(); ++i)
        QThread::msleep(100);
    if (!windowManagerRunning()) {
        std::fprintf(stderr, "monkey: no window manager on $DISPLAY\n");
        return 2;
    }

    Monkey monkey(program, seed, log + (replayFrom.isEmpty() ? "" : ".replay"));
    out << (replayFrom.isEmpty()
                ? QString("seed %1, %2 events, log %3\n").arg(seed).arg(events).arg(log)
                : QString("replaying %1\n").arg(replayFrom));
    out.flush();
    QElapsedTimer clock;
    clock.start();
    const bool ok = replayFrom.isEmpty() ? monkey.generate(events) : monkey.replay(replayFrom);

    const Figures& f = monkey.figures();
    out << QString("%1 events (%2 while a search ran) in %3 s, %4 sessions, %5 checks (%6 inside "
                   "a running search)\n")
               .arg(f.events)
               .arg(f.eventsInSearch)
               .arg(clock.elapsed() / 1000)
               .arg(f.sessions)
               .arg(f.checks)
               .arg(f.checksInSearch);
    out << QString("pings while searching: %1, median %2 ms, 99th percentile %3 ms, max %4 ms\n")
               .arg(f.pings)
               .arg(percentile(f.pingMs, 0.5), 0, 'f', 1)
               .arg(percentile(f.pingMs, 0.99), 0, 'f', 1)
               .arg(percentile(f.pingMs, 1.0), 0, 'f', 1);
    out << QString("idle CPU: %1 samples of a second, at most %2 ms; screen compared %3 times; "
                   "%4 exits, the slowest %5 ms; %6 clicks that missed Quit\n")
               .arg(f.idleSamples)
               .arg(f.maxIdleTicks * 10)
               .arg(f.screenCompares)
               .arg(f.exits)
               .arg(f.maxExitMs, 0, 'f', 0)
               .arg(f.missedQuits);
    for (const QString& failure : monkey.failures())
        out << "FAILED " << failure << "\n";
    out << (ok ? "no failures\n" : "");
    out.flush();
    closeScreen();
    return ok ? 0 : 1;
}
