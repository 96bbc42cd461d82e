// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/stdout_buffer.h"

#include <cerrno>

#include <unistd.h>

#include "cli/cli.h"

namespace kavelo::cli {

FdOutput::FdOutput(int to) : fd(to), terminal(::isatty(to) == 1) {
    setp(buffer, buffer + sizeof buffer);
}

FdOutput::~FdOutput() {
    drain();
}

bool FdOutput::drain() {
    const char* from = pbase();
    while (from < pptr() && failure == 0) {
        const ssize_t n = ::write(fd, from, static_cast<std::size_t>(pptr() - from));
        if (n > 0) {
            from += n;
            sent += static_cast<std::uint64_t>(n);
        } else if (n < 0 && errno == EINTR && !interruptedTwice.load()) {
            // The first Ctrl+C: the search stops, but what was listed before
            // it still goes out whole, however slow the reader.
        } else {
            failure = n < 0 ? errno : EIO;
        }
    }
    setp(buffer, buffer + sizeof buffer);
    if (failure != 0) errno = failure;
    return failure == 0;
}

FdOutput::int_type FdOutput::overflow(int_type c) {
    if (!drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int FdOutput::sync() {
    return drain() ? 0 : -1;
}

} // namespace kavelo::cli
