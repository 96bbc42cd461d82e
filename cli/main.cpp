// SPDX-License-Identifier: GPL-3.0-or-later
#include <csignal>
#include <iostream>

#include <unistd.h>

#include "cli/cli.h"

int main(int argc, char** argv) {
    namespace cli = kavelo::cli;
    cli::catchInterrupt();
    const int status = cli::run(argc, argv, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
    if (status == cli::exitInterrupted) {
        // End the way Ctrl+C ends a program, so that a calling shell script
        // stops too instead of going on with its next command.
        std::signal(SIGINT, SIG_DFL);
        std::raise(SIGINT);
    }
    return status;
}
