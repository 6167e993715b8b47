// Copied menus on the clipboard, in the format "ORV_MENU_DATA" (g_cfMenuData):
// one block of global memory holding an archive's bytes, the count of
// top-level items and their clipboard item records, with no header. The
// block grows in steps of 4096 bytes; what follows the last record is never
// read.
#pragma once

#include "model/MenuBarItem.h"

// Puts the items on the clipboard, replacing what it held; returns TRUE.
// An exception (memory exhausted, clipboard refused) leaves the clipboard as
// it was and goes on to the caller.
BOOL CopyItemsToClipboard(CMenuBarItemArray& arrItems);

// Replaces arrItems with the menu on the clipboard. FALSE when the clipboard
// holds no copied menu or a menu without items (arrItems is then empty). Data
// that ends early or is not a menu raises CArchiveException, and arrItems
// keeps what it held.
BOOL PasteItemsFromClipboard(CMenuBarItemArray& arrItems);

// Whether the clipboard offers a copied menu now.
BOOL IsMenuOnClipboard();
