// The document-ready script that slides the published menu's sub-menus open
// and shut.
#pragma once

#include "framework/base/ModuleExport.h"
#include "framework/base/String.h"
#include "model/MenuSettings.h"

// The click handler of the items with children: it toggles the item's
// sub-menu and closes its open siblings, with the settings' slide.
TRESSLIN_API CString MenuReadyScript(const CMenuSettings& settings);

// The jQuery easing name of a position of the Style page's easing list, or
// an empty string outside 0 to 32. Position 2 ("jswing" in the list) is
// "swing". Every name but "linear" and "swing" needs the effects script.
TRESSLIN_API CString GetEasingName(int nEasing);
