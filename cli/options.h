// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's options: one table of them, from which the parsing, the
// text --help prints and the bash completion's words all come.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/board_shape.h"

namespace kavelo::cli {

// One option as it is written: its name, and its value when it has one.
struct Given {
    std::string_view arg; // the word as written, "--first" or "--first=3"
    std::optional<std::string_view> value;
};

// What a command line asks for.
struct Options {
    enum class Mode { none, count, first, orientations } mode = Mode::none;
    long long firstN = 0;
    std::int16_t orientationsOf = 0; // the one piece to show, 0 for all
    // --orientations=NAME as given, which names a piece of another set.
    std::optional<Given> orientationsName;
    std::vector<std::string_view> fixArgs; // checked once the board is known
    std::string_view board = boardNames[0];
    bool boardGiven = false;
    // The pieces: a named set (pieceSetNames, the default first) or a pieces
    // file, "-" for standard input.
    std::string_view pieces = "pentominoes";
    bool distinct = false;
    bool json = false;
    std::optional<std::string_view> svg;
    int threads = 0; // 0 for one per processor
    bool help = false;
    bool version = false;
};

// A command line refused, with the one line that says why.
struct UsageError {
    std::string message;
};

// One option of the table.
struct OptionRow {
    std::string_view name; // "--count"
    // What follows the name: nothing, a value (after '=' or as the next
    // word), or a value only after '='.
    enum class Takes { nothing, value, valueAfterEquals } takes;
    // What the completion offers for the value.
    enum class Values { none, number, boardOrFile, piece, format, file, pieceSet } values;
    // The words the completion offers for the option itself, ' ' between two:
    // "--board=" where the value is best given after '='.
    std::string_view offered;
    std::string_view synopsis; // as --help lists it, "--first N"
    std::string_view help;     // its lines in --help, '\n' between two
    // Whether --orientations shows something of its own with it.
    bool withOrientations;
    // Takes the value into the options; throws UsageError.
    void (*apply)(Options& o, Given const& g);
};

// Every option, in the order --help lists them.
extern const std::span<const OptionRow> optionTable;

// The text --help prints.
std::string const& usageText();

// The words the completion offers: every option as a word (those whose value
// follows '=' with it), and the words of a kind of value.
std::vector<std::string> completionOptions();
std::vector<std::string> completionValues(OptionRow::Values values);

// The options of a command line; throws UsageError. With --help (or -h)
// anywhere, and otherwise --version, the rest is not looked at.
Options parseArgs(int argc, const char* const* argv);

// The number of processors, at least 1: the most --threads takes.
int processors();

} // namespace kavelo::cli
