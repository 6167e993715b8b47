// The module as a Windows library: its instance (for its own file name and
// resources) and the clipboard format of copied menus, both set while the
// library loads, before the host calls anything.
#pragma once

#include "framework/base/Types.h"
#include "framework/base/ModuleExport.h"

// The module's own instance.
HINSTANCE ModuleInstance();

// The format "ORV_MENU_DATA" as the system registered it. Exported, so that a
// host (and the tests) can see that loading the module registered it.
extern "C" TRESSLIN_API UINT g_cfMenuData;
