// SPDX-License-Identifier: GPL-3.0-or-later
// Timing run of the real main window, with the plain search as the yardstick
// in the same binary:
// - one Pause-off Solve through every tiling, each one drawn, against one
//   plain search from the empty board with no window (medians of interleaved runs);
// - the animation at wait 0, in trial placements per second;
// - how soon a running Pause-off search obeys Break, Ctrl+C and Quit, from
//   the moment the input is posted to the window's queue (by a second
//   thread, at a random moment) until the Solve command has shown the result;
// - the CPU the program uses while it sits idle afterwards, and its memory.
// Run it under a real or virtual X server:
//   tests/desktop/on_desktop.sh 1024x768 build/release/bench/window_bench
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>
#include <thread>
#include <vector>

#include <sys/resource.h>

#include "app/Unit1.h"
#include "app/application.h"
#include "model/hooks.h"
#include "model/search.h"
#include "model/settings.h"
#include "model/solve.h"

using namespace kavelo;
using Clock = std::chrono::steady_clock;

namespace {

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long residentKiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * 4;
}

struct Run {
    Clock::time_point start, posted, end;
};

// One Pause-off Solve from a fresh search. If post is given, a second thread
// calls it `after` into the run, as a person's input arrives whatever the
// window is busy with.
Run solveFresh(TForm1& form, Clock::duration after = {}, void (*post)(TForm1&) = nullptr) {
    form.restartKavClick();
    pauseOn = false;
    Run run;
    run.start = Clock::now();
    std::thread poster;
    if (post)
        poster = std::thread([&] {
            std::this_thread::sleep_until(run.start + after);
            run.posted = Clock::now();
            post(form);
        });
    form.getSolutionBtnClick();
    run.end = Clock::now();
    if (poster.joinable()) poster.join();
    return run;
}

// One plain search from the empty board, no window: the yardstick.
Clock::duration plainSearch() {
    const Hooks window = hooks;
    hooks = Hooks{};
    resetPuzzle();
    pauseOn = false;
    const auto start = Clock::now();
    plainSearchNext();
    const auto end = Clock::now();
    hooks = window;
    return end - start;
}

// Where a key typed now goes: the focused control, else the window.
QObject* keyTarget;

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    prepareApplication();
    const auto forms = createForms();
    TForm1& form = *forms;
    form.show();
    QApplication::processEvents();
    soundOn = false;

    // The full run, interleaved with the yardstick.
    std::vector<double> window, plain;
    long firstKiB = 0, lastKiB = 0;
    for (int rep = 0; rep < 3; ++rep) {
        const Run r = solveFresh(form);
        window.push_back(ms(r.end - r.start));
        if (form.Label2->text() != "9356 : complete!")
            std::printf("the full run ended with \"%s\"\n", qPrintable(form.Label2->text()));
        (rep == 0 ? firstKiB : lastKiB) = residentKiB();
        plain.push_back(ms(plainSearch()));
    }
    std::printf("full Pause-off Solve:  %.0f ms (runs:", median(window));
    for (double t : window)
        std::printf(" %.0f", t);
    std::printf(")\nplain search, no window: %.0f ms (runs:", median(plain));
    for (double t : plain)
        std::printf(" %.0f", t);
    std::printf(")\n  ratio %.3f\n", median(window) / median(plain));

    // The animation at wait 0, stopped by Break after two seconds.
    {
        static long placements = 0;
        static void (*drawPlacement)() = hooks.animPut;
        hooks.animPut = [] {
            ++placements;
            drawPlacement();
        };
        animeOn = true;
        waitMs = 0;
        const Run r = solveFresh(form, std::chrono::seconds(2), [](TForm1& f) {
            QMetaObject::invokeMethod(f.Break1, &QAction::trigger, Qt::QueuedConnection);
        });
        const double t = ms(r.end - r.start);
        hooks.animPut = drawPlacement;
        animeOn = false;
        std::printf("animation at wait 0: %.0f trial placements per second (%ld in %.0f ms)\n",
                    static_cast<double>(placements) / t * 1000, placements, t);
    }

    // Break, Ctrl+C and Quit, posted at random moments of a Pause-off run.
    keyTarget =
        QApplication::focusWidget() ? static_cast<QObject*>(QApplication::focusWidget()) : &form;
    struct Means {
        const char* name;
        void (*post)(TForm1&);
    } means[] = {
        {"Break",
         [](TForm1& f) {
             QMetaObject::invokeMethod(f.Break1, &QAction::trigger, Qt::QueuedConnection);
         }},
        {"Ctrl+C",
         [](TForm1&) {
             QCoreApplication::postEvent(
                 keyTarget, new QKeyEvent(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, "c"));
         }},
        // Quit closes the window too; it is shown again for the next run.
        {"Quit",
         [](TForm1& f) {
             QMetaObject::invokeMethod(f.Quit1, &QAction::trigger, Qt::QueuedConnection);
         }},
    };
    const double fullMs = median(window);
    std::mt19937 rng(12345);
    for (const Means& m : means) {
        std::vector<double> lat;
        for (int run = 0; run < 7; ++run) {
            const auto after = std::chrono::microseconds(static_cast<long>(
                (0.05 + 0.8 * static_cast<double>(rng() % 1000) / 1000.0) * fullMs * 1000));
            const Run r = solveFresh(form, after, m.post);
            // -1: the search had ended before the input came.
            lat.push_back(solveState == stBroken ? ms(r.end - r.posted) : -1);
            soundOn = false;
            form.show();
            QApplication::processEvents();
        }
        std::printf("%-7s obeyed within: worst %.2f ms (runs:", m.name,
                    *std::max_element(lat.begin(), lat.end()));
        for (double l : lat)
            std::printf(" %.2f", l);
        std::printf(")\n");
    }

    // Idle: the window up, nothing to do.
    const double cpu0 = cpuSeconds();
    const auto idle0 = Clock::now();
    QTimer::singleShot(2000, Qt::PreciseTimer, &app, &QCoreApplication::quit);
    app.exec();
    std::printf("idle for %.1f s: %.1f ms of CPU\n", ms(Clock::now() - idle0) / 1000,
                (cpuSeconds() - cpu0) * 1000);
    std::printf("memory: %ld KiB after the first full run, %ld KiB after the third\n", firstKiB,
                lastKiB);
    return 0;
}
