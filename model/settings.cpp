// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings.h"

namespace kavelo {

// Holds the run's settings; the defaults pause at each solution with animation off.
bool animeOn;
bool pauseOn;
bool soundOn;
std::int32_t waitMs;
bool solBtnFixedOn;

void setDefaultSettings() {
    animeOn = false;
    pauseOn = true;
    waitMs = 1000;
    solBtnFixedOn = true;
}

} // namespace kavelo
