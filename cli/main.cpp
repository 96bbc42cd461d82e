// SPDX-License-Identifier: GPL-3.0-or-later
#include <csignal>
#include <iostream>
#include <ostream>

#include <unistd.h>

#include "cli/cli.h"
#include "cli/stdout_buffer.h"

int main(int argc, char** argv) {
    namespace cli = kavelo::cli;
    cli::catchInterrupt();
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
