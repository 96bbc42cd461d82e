// Timing run of the real main window: one Pause-off Solve through every
// tiling, each one drawn, and how soon a running search obeys Break, Ctrl+C
// and Quit. Run it under a real or virtual X server:
//   xvfb-run -a build/release/bench/window_bench
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/Unit1.h"
#include "app/application.h"
#include "core/search.h"
#include "core/settings.h"
#include "core/solve.h"

using namespace kavelo;
using Clock = std::chrono::steady_clock;

namespace {

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Starts a Pause-off search, asks it to stop after `after` by the given means,
// and returns how long the request took to be obeyed, up to the picture shown.
double breakLatency(TForm1& form, int afterMs, void (*request)(TForm1&)) {
    Clock::time_point asked;
    QTimer::singleShot(afterMs, Qt::PreciseTimer, [&] {
        asked = Clock::now();
        request(form);
    });
    form.restartKavClick();
    pauseOn = false;
    const auto start = Clock::now();
    form.getSolutionBtnClick();
    const auto end = Clock::now();
    if (solveState != stBroken) return -1;
    (void)start;
    return ms(end - asked);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    prepareApplication();
    TForm1 form;
    form.show();
    QApplication::processEvents();

    // A full run, every solution drawn.
    form.restartKavClick();
    pauseOn = false;
    const auto t0 = Clock::now();
    form.getSolutionBtnClick();
    const double full = ms(Clock::now() - t0);
    std::printf("full Pause-off Solve: %.0f ms, label \"%s\"\n", full,
                form.Label2->text().toLatin1().constData());

    struct Means {
        const char* name;
        void (*request)(TForm1&);
    } means[] = {
        {"Break", [](TForm1& f) { f.Break1->trigger(); }},
        {"Ctrl+C",
         [](TForm1& f) {
             QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, "c");
             QApplication::sendEvent(f.getSolutionBtn, &press);
         }},
        // Quit closes the window too; it is shown again for the next run.
        {"Quit", [](TForm1& f) { f.Quit1->trigger(); }},
    };
    for (const Means& m : means) {
        std::vector<double> lat;
        for (int after : {30, 170, 420, 777, 1300}) {
            lat.push_back(breakLatency(form, after, m.request));
            form.show();
        }
        std::printf("%-7s obeyed within: worst %.2f ms (runs:", m.name,
                    *std::max_element(lat.begin(), lat.end()));
        for (double l : lat)
            std::printf(" %.2f", l);
        std::printf(")\n");
    }
    return 0;
}
