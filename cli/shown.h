// SPDX-License-Identifier: GPL-3.0-or-later
// Arguments and file contents as a one-line message may show them.
#pragma once

#include <string>
#include <string_view>

namespace kavelo::cli {

// An argument as a message may show it on its one line: control characters
// and bytes that are not UTF-8 written as escapes (\n, \t, \r, \xHH), and
// anything after the first 40 characters cut off.
std::string shown(std::string_view arg);

// The same in single quotes.
std::string quote(std::string_view arg);

// The length of the printable character at the start of s: 1 for printable
// ASCII, 2 to 4 for a well-formed UTF-8 sequence of a character that is not a
// control, and 0 for anything else.
std::size_t printableLength(std::string_view s);

} // namespace kavelo::cli
