// TRESSLIN_API marks what the module exports: the extension class, its item
// classes and the exported functions. Code inside the module defines
// TRESSLIN_MODULE_BUILD; the host tool and tests import.
#pragma once

#include "framework/base/Types.h"

#ifdef TRESSLIN_MODULE_BUILD
#define TRESSLIN_API FW_EXPORT
#else
#define TRESSLIN_API FW_IMPORT
#endif
