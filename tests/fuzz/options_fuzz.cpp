// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any bytes as a command line, split into arguments at
// each NUL byte. The option parser either accepts it or refuses it with one
// short line; it never crashes or reads out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/cli.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args{"kavelo-cli"};
    std::string arg;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(arg);
            arg.clear();
        } else {
            arg += static_cast<char>(data[i]);
        }
    }
    if (!arg.empty() || args.size() == 1) args.push_back(arg);
    std::vector<const char*> argv;
    for (auto const& a : args)
        argv.push_back(a.c_str());
    const std::string problem =
        kavelo::cli::usageProblem(static_cast<int>(argv.size()), argv.data());
    // Every argument shown in a message is cut after 40 characters, so a
    // message stays short whatever it quotes (two arguments at most).
    if (problem.find('\n') != std::string::npos || problem.size() > 400) std::abort();
    return 0;
}
