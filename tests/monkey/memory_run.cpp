// SPDX-License-Identifier: GPL-3.0-or-later
// The program's memory over long animated searches: Animation on with no
// wait, Pause off and sound on, every trial placement drawn and erased, one
// whole search after another, for as many minutes as asked. Samples the resident size every few
// seconds and prints them, with the growth after the first minute. A measurement, run by hand
// (scripts/memory-run), not a test.
//
//   memory_run --program PATH [--minutes N] [--every SECONDS]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTextStream>
#include <QThread>
#include <cstdio>

#include "desktop/session.h"
#include "desktop/x11_screen.h"
#include "model/search.h"

using namespace kavelo::testing;

namespace {

// Least-squares slope of y over x.
double slope(const std::vector<std::pair<double, double>>& xy) {
    double n = static_cast<double>(xy.size()), sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (auto [x, y] : xy) {
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double d = n * sxx - sx * sx;
    return d == 0 ? 0 : (n * sxy - sx * sy) / d;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QString program;
    double minutes = 10, every = 5;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--program") program = args[i + 1];
        if (args[i] == "--minutes") minutes = args[i + 1].toDouble();
        if (args[i] == "--every") every = args[i + 1].toDouble();
    }
    if (program.isEmpty() || !openScreen()) {
        std::fprintf(stderr, "usage: memory_run --program PATH [--minutes N] [--every SECONDS]\n"
                             "(on an X screen with a window manager)\n");
        return 2;
    }
    for (int i = 0; i < 100 && !windowManagerRunning(); ++i)
        QThread::msleep(100);

    Program p;
    if (!p.start(program) || !p.waitUntilReady()) {
        std::fprintf(stderr, "memory_run: the program did not come up\n");
        return 1;
    }
    const QString set = setOptions(p, false, true, true, 0);
    if (!set.isEmpty()) {
        std::fprintf(stderr, "memory_run: %s\n", qPrintable(set));
        return 1;
    }
    tap(p, {"Return"});
    if (!waitFor(p, [](const QJsonObject& s) { return s["busy"].toBool(); })["busy"].toBool()) {
        std::fprintf(stderr, "memory_run: the search did not start\n");
        return 1;
    }

    out << "Animation on, wait 0 ms, Pause off, sound on; resident size every " << every << " s\n"
        << "minute    kB   solutions\n";
    out.flush();
    std::vector<std::pair<double, double>> settled; // after the first minute
    long first = 0, last = 0, most = 0;
    int searches = 1;
    QElapsedTimer clock;
    clock.start();
    while (static_cast<double>(clock.elapsed()) < minutes * 60000 && p.running()) {
        p.pause(static_cast<int>(every * 1000));
        const long kb = p.residentKb();
        const QJsonObject s = p.state();
        const double minute = static_cast<double>(clock.elapsed()) / 60000.0;
        out << QString("%1 %2 %3\n")
                   .arg(minute, 6, 'f', 2)
                   .arg(kb, 7)
                   .arg(s["answerCount"].toInt(), 8);
        out.flush();
        if (!s["busy"].toBool()) {
            // At wait 0 a whole animated search takes a minute or two: once it
            // is complete, reset and solve again.
            if (s["solveState"].toInt() != kavelo::stComplete ||
                !chooseMenuItem(p, "Puzzle", "reset")) {
                out << "the search stopped before it was complete\n";
                break;
            }
            tap(p, {"Return"});
            ++searches;
        }
        if (minute >= 1) {
            if (settled.empty()) first = kb;
            settled.push_back({minute, double(kb)});
        }
        last = kb;
        most = std::max(most, kb);
    }
    out << QString("%1 searches begun; after the first minute: %2 kB, at the end: %3 kB, "
                   "largest %4 kB, trend %5 kB a minute\n")
               .arg(searches)
               .arg(first)
               .arg(last)
               .arg(most)
               .arg(slope(settled), 0, 'f', 1);
    out.flush();
    tap(p, {"Control_L", "c"});
    p.kill();
    closeScreen();
    return 0;
}
