// TRESSLIN_CONTROLS_API marks what the reusable controls export from the
// module: the dialogs inside it use them directly, the tests import them.
#pragma once

#include "framework/base/Types.h"

#ifdef TRESSLIN_MODULE_BUILD
#define TRESSLIN_CONTROLS_API FW_EXPORT
#else
#define TRESSLIN_CONTROLS_API FW_IMPORT
#endif
