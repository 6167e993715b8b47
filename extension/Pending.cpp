// Operations whose subsystems are still being built. Each returns what an
// empty menu would give, and moves to its own file when its subsystem lands.
#include "extension/OrvaneExtension.h"

