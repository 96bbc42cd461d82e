// SPDX-License-Identifier: GPL-3.0-or-later
// Loaded into kavelo-cli with LD_PRELOAD: Ctrl+C while the program's
// libraries start, before its main runs.
#include <csignal>

namespace {

[[gnu::constructor]] void ctrlC() {
    std::raise(SIGINT);
}

} // namespace
