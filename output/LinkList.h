// The host's numbered list of item links (numbers count the items depth
// first, from 1). The link index (LinkIndex.h) answers the host's walk; these
// are the plain walks. The published form of a local file link is in
// FileLink.h.
#pragma once

#include "framework/base/ModuleExport.h"
#include "framework/base/String.h"
#include "model/MenuItem.h"

// The number of items below item, at every depth.
TRESSLIN_API int CountLinksBelow(const CMenuItem& item);
// The item whose number is nIndex, counting on from nCount through arrItems
// and their children; null when the walk ends first (nCount then holds the
// items walked).
TRESSLIN_API CMenuItem* FindNumberedItem(CMenuItemArray& arrItems, int nIndex, int& nCount);
