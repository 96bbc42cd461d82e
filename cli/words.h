// SPDX-License-Identifier: GPL-3.0-or-later
// The small words of a command line: numbers and piece letters, and the list
// of the named boards as a message gives it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kavelo::cli {

// A plain decimal number, or nothing. Numbers too large for an int come back
// as the largest int, which every caller treats as out of range or as "all".
std::optional<int> parseNumber(std::string_view s);

// "-" and digits: a number below zero, which a cell never is.
bool negativeNumber(std::string_view s);

// The piece whose letter c is, in either case, or 0.
std::int16_t pieceOfLetter(char c);

// "'Q' is not a piece; the pieces are X W T Z N F U Y V L I P" for text;
// with the names of another set's pieces, those.
std::string notAPiece(std::string_view text, std::string_view names = "XWTZNFUYVLIP");

// The named boards as a list in words: "6x10, 5x12, ... or 3x4x5".
std::string boardNamesInWords();

// The named piece sets as a list in words: "pentominoes, ... or pentacubes".
std::string pieceSetsInWords();

} // namespace kavelo::cli
