// The document-ready script that slides the published menu's sub-menus open
// and shut. GetDocumentReadyScript is a member of COrvaneExtension.
#pragma once

#include "framework/base/String.h"
#include "model/ModuleExport.h"

// The jQuery easing name of a position of the Style page's easing list, or
// an empty string outside 0 to 32. Position 2 ("jswing" in the list) is
// "swing". Every name but "linear" and "swing" needs the effects script.
TRESSLIN_API CString GetEasingName(int nEasing);
