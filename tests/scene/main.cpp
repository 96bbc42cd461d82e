// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>

#include "suites.h"

// Runs the three suites in turn, even after failures, and exits 1 if their summed results are
// nonzero.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int failed = 0;
    failed += runOutlineTests(argc, argv);
    failed += runLayoutTests(argc, argv);
    failed += runPaintingTests(argc, argv);
    return failed ? 1 : 0;
}
