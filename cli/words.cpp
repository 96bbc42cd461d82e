// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/words.h"

#include <limits>

#include "cli/pieces_file.h"
#include "cli/shown.h"
#include "core/board_shape.h"
#include "core/catalog.h"

namespace kavelo::cli {

std::optional<int> parseNumber(std::string_view s) {
    if (s.empty()) return std::nullopt;
    constexpr int largest = std::numeric_limits<int>::max();
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        // The bound is tested before multiplying, so v never overflows. At v = 214748364 a further
        // 7 passes and gives 2147483647, while an 8 lowers the bound to 214748363 and v becomes
        // largest. From there each further digit leaves it at largest.
        v = v > (largest - (c - '0')) / 10 ? largest : v * 10 + (c - '0');
    }
    return v;
}

bool negativeNumber(std::string_view s) {
    // The test is whether parseNumber gave a value, not what the value is, so "-0" passes too; a
    // lone "-" does not.
    return s.size() > 1 && s[0] == '-' && parseNumber(s.substr(1));
}

std::int16_t pieceOfLetter(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // The qualification matters: the bare name would find this function again and recurse. The
    // core's version knows capitals only, hence the conversion above.
    return kavelo::pieceOfLetter(c);
}

std::string notAPiece(std::string_view text, std::string_view names) {
    std::string s = quote(text) + " is not a piece; the pieces are";
    for (const char c : names)
        (s += ' ') += c;
    return s;
}

std::string boardNamesInWords() {
    std::string s;
    const std::size_t n = std::size(boardNames);
    // The separator goes before each name: nothing before the first, " or " before the last.
    for (std::size_t i = 0; i < n; ++i)
        s += std::string(i == 0 ? "" : i + 1 == n ? " or " : ", ") + std::string(boardNames[i]);
    return s;
}

std::string pieceSetsInWords() {
    std::string s;
    const std::size_t n = std::size(pieceSetNames);
    for (std::size_t i = 0; i < n; ++i)
        s += std::string(i == 0 ? "" : i + 1 == n ? " or " : ", ") + std::string(pieceSetNames[i]);
    return s;
}

} // namespace kavelo::cli
