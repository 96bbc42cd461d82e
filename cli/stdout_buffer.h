// SPDX-License-Identifier: GPL-3.0-or-later
// Standard output through a buffer of the program's own, which knows how
// many bytes reached the descriptor: after Ctrl+C the run says how many
// tilings did.
#pragma once

#include <cstdint>
#include <streambuf>

namespace kavelo::cli {

// Standard output as the command line writes it: straight to a file
// descriptor through a buffer of its own, knowing how many bytes reached it.
// On a terminal every flush of the listing goes out at once.
//
// A write that waits for a slow reader goes on waiting after the first
// Ctrl+C, so that what was listed before it arrives whole; a second Ctrl+C
// gives the write up.
class FdOutput : public std::streambuf {
  public:
    explicit FdOutput(int fd);
    ~FdOutput() override;
    FdOutput(FdOutput const&) = delete;
    FdOutput& operator=(FdOutput const&) = delete;
    // The bytes written to the descriptor so far.
    std::uint64_t delivered() const { return sent; }
    // The errno of the first write that failed, or 0.
    int error() const { return failure; }
    // Whether the descriptor is a terminal, where a person waits for each line.
    bool interactive() const { return terminal; }

  protected:
    int_type overflow(int_type c) override;
    int sync() override;

  private:
    bool drain();
    int fd;
    std::uint64_t sent = 0;
    int failure = 0;
    bool terminal;
    char buffer[1 << 16];
};

} // namespace kavelo::cli
