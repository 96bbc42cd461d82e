// SPDX-License-Identifier: GPL-3.0-or-later
// The scene's test suites, run one after the other by one program.
#pragma once

int runOutlineTests(int argc, char** argv);
int runLayoutTests(int argc, char** argv);
int runPaintingTests(int argc, char** argv);
