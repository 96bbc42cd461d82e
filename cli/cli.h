// SPDX-License-Identifier: GPL-3.0-or-later
// The headless front end: parses the command line, reads the board, and
// drives the tiling engine, printing counts and tilings as text or JSON and
// drawing them as SVG pages.
#pragma once

#include <atomic>
#include <csignal>
#include <iosfwd>
#include <string>

namespace kavelo::cli {

constexpr int exitOk = 0;
constexpr int exitWriteFailed = 1;
constexpr int exitUsage = 2;
// What a shell reports for a program ended by Ctrl+C (SIGINT).
constexpr int exitInterrupted = 128 + SIGINT;

// Set by the SIGINT handler that catchInterrupt installs. The tiling engine
// looks at it every few thousand placements. run() does not clear it.
extern std::atomic<bool> interrupted;
// Set by the handler at a second SIGINT: a write still waiting for a slow
// reader then gives up.
extern std::atomic<bool> interruptedTwice;

// Installs the SIGINT handler, unless SIGINT is ignored. The handler only
// sets `interrupted` (and, the second time, `interruptedTwice`), and does not
// restart an interrupted system call, so a read or write that waits is
// interrupted too.
void catchInterrupt();

// Runs one command line. Results go to out; messages (and, when progress is
// set, a live progress line while counting) go to err. Returns the exit status:
// exitWriteFailed as soon as out refuses a write, exitInterrupted once
// `interrupted` has stopped the search.
int run(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool progress);

// The one line run() refuses a command line with before it searches, or ""
// when it would go on. It reads no board file: fixed pieces are checked only
// on the named boards. Searches nothing, so a fuzzer can call it at speed.
std::string usageProblem(int argc, const char* const* argv);

} // namespace kavelo::cli
