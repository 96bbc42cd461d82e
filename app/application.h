// SPDX-License-Identifier: GPL-3.0-or-later
// What the application needs before its first window: its name and icon, the
// embedded files (icon, sounds) under ":/", the stand-ins for the typefaces
// the windows ask for, and the two sounds loaded. The program, its tests and
// its timing run all start this way.
#pragma once

namespace kavelo {

void prepareApplication();

} // namespace kavelo
