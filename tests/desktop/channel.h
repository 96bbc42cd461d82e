// SPDX-License-Identifier: GPL-3.0-or-later
// What the inspection channel says of its own accord, between its answers:
// the one line written when the main window is closed (by Quit or the close
// box), so that the test knows an end it did not aim at was asked for.
#pragma once

namespace kavelo::testing {

inline constexpr char closingLine[] = R"({"closing":true})";

} // namespace kavelo::testing
