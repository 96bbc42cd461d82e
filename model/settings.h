// SPDX-License-Identifier: GPL-3.0-or-later
// The five user settings. They live for the run only; every reader reads them
// afresh at each use, so a change takes effect at once, even mid-search.
#pragma once

#include <cstdint>

namespace kavelo {

extern bool animeOn;        // draw and erase every trial placement
extern bool pauseOn;        // stop at every solution
extern bool soundOn;        // click and restart sounds
extern std::int32_t waitMs; // wait after each animated trial placement, 0..2000 ms
extern bool solBtnFixedOn;  // the Solve button cannot be dragged

// The start-up values. soundOn is left alone: it starts off and only the
// options dialog and Quit change it.
void setDefaultSettings();

} // namespace kavelo
