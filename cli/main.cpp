#include <iostream>

#include <unistd.h>

#include "cli/cli.h"

int main(int argc, char** argv) {
    return kavelo::cli::run(argc, argv, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
}
