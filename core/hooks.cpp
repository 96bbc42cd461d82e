#include "hooks.h"

namespace kavelo {

Hooks hooks;

} // namespace kavelo
