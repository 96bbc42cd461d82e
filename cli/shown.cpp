// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/shown.h"

#include <cstdio>

namespace kavelo::cli {

// Reads the first byte at once, so s must not be empty; shown calls it only while i is inside arg.
std::size_t printableLength(std::string_view s) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned lead = byte(0);
    if (lead >= 0x20 && lead < 0x7f) return 1;
    // 0xc0 and 0xc1 could only start overlong forms, and leads above 0xf4 would pass 0x10ffff.
    const std::size_t n = lead >= 0xc2 && lead <= 0xdf   ? 2
                          : lead >= 0xe0 && lead <= 0xef ? 3
                          : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                         : 0;
    if (n == 0 || s.size() < n) return 0;
    // The mask keeps the lead's payload bits, 0x1f for n = 2: the bytes c3 a9 give 3, then 3 << 6
    // | 0x29 = 0xe9.
    char32_t cp = lead & (0x7f >> n);
    for (std::size_t i = 1; i < n; ++i) {
        if ((byte(i) & 0xc0) != 0x80) return 0;
        cp = cp << 6 | (byte(i) & 0x3f);
    }
    const bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
    const bool c1Control = cp < 0xa0;
    const bool surrogate = cp >= 0xd800 && cp <= 0xdfff;
    return overlong || c1Control || surrogate || cp > 0x10ffff ? 0 : n;
}

std::string shown(std::string_view arg) {
    constexpr int longest = 40;
    std::string s;
    int kept = 0;
    for (std::size_t i = 0; i < arg.size(); ++kept) {
        // Tested only while input remains, so exactly 40 characters get no dots. An escape counts
        // as one character.
        if (kept == longest) {
            s += "...";
            break;
        }
        if (const std::size_t n = printableLength(arg.substr(i))) {
            s += arg.substr(i, n);
            i += n;
            continue;
        }
        // Takes a single byte, so the bytes after a broken lead are tried afresh.
        const auto c = static_cast<unsigned char>(arg[i++]);
        char escape[5];
        if (c == '\n' || c == '\t' || c == '\r')
            std::snprintf(escape, sizeof escape, "\\%c", c == '\n' ? 'n' : c == '\t' ? 't' : 'r');
        else
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
        s += escape;
    }
    return s;
}

std::string quote(std::string_view arg) {
    std::string s(1, '\'');
    s += shown(arg);
    s += '\'';
    return s;
}

} // namespace kavelo::cli
