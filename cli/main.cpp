// SPDX-License-Identifier: GPL-3.0-or-later
#include <csignal>
#include <iostream>
#include <ostream>

#include <unistd.h>

#include "cli/cli.h"
#include "cli/stdout_buffer.h"

namespace {

// Ctrl+C is caught from the program's first instruction on: this runs before
// the libraries' start-up code and every static constructor, so a Ctrl+C in
// the first milliseconds ends with the line that says so too. Only the
// system's loading of the program comes before it.
void catchFromTheStart(int, char**, char**) {
    kavelo::cli::catchInterrupt();
}
[[gnu::section(".preinit_array"), gnu::used]] void (*const atStart)(int, char**,
                                                                    char**) = catchFromTheStart;

} // namespace

int main(int argc, char** argv) {
    namespace cli = kavelo::cli;
    // Standard output through a buffer of the program's own, which knows how
    // many bytes reached it: after Ctrl+C the run says how many tilings did.
    cli::FdOutput stdoutBuffer(STDOUT_FILENO);
    std::ostream out(&stdoutBuffer);
    const int status = cli::run(argc, argv, out, std::cerr, isatty(STDERR_FILENO) == 1);
    if (status == cli::exitInterrupted) {
        // End the way Ctrl+C ends a program, so that a calling shell script
        // stops too instead of going on with its next command.
        std::signal(SIGINT, SIG_DFL);
        std::raise(SIGINT);
    }
    return status;
}
