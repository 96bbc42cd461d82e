// The headless front end: parses the command line and drives the Solve
// command, printing counts and solutions as text.
#pragma once

#include <iosfwd>

namespace kavelo::cli {

constexpr int exitOk = 0;
constexpr int exitWriteFailed = 1;
constexpr int exitUsage = 2;

// Runs one command line. Results go to out; messages (and, when progress is
// set, a live progress line while counting) go to err. Returns the exit status,
// exitWriteFailed as soon as out refuses a write.
int run(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool progress);

} // namespace kavelo::cli
