// SPDX-License-Identifier: GPL-3.0-or-later
#include "hooks.h"

namespace kavelo {

Hooks hooks;

} // namespace kavelo
