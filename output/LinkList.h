// The host's numbered list of item links (numbers count the items depth
// first, from 1), and the published form of a local file link. The link
// index (LinkIndex.h) answers the host's walk; these are the plain walks.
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
// A link holding "file://" with the part from the scheme to the last
// backslash or slash after it replaced by "./" and the file's publish
// sub-folder; other links, and links to a name that IsDeviceOrStreamName
// refuses, as they are.
TRESSLIN_API CString PublishedLink(LPCWSTR lpszURL, CStringArray& arrFolders);
