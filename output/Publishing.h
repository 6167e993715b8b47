// What a menu asks the host to publish beside the page (library scripts, the
// icon font, font families) and the copying of the local files its items
// link to into the publish folder.
#pragma once

#include "framework/base/Array.h"
#include "framework/base/ModuleExport.h"
#include "framework/base/String.h"
#include "model/MenuItem.h"
#include "model/MenuSettings.h"

// The resource files the page needs: jQuery, the effects script for every
// easing but the first, the icon font when an item of the first two levels
// has an icon. Each is added once.
TRESSLIN_API void AddPageResources(const CMenuItemArray& arrItems, const CMenuSettings& settings, CStringArray& arrResources);
// The font family of the item texts, added once.
TRESSLIN_API void AddPageFonts(const CMenuSettings& settings, CStringArray& arrFonts);
// Makes the scripts' sub-folder and copies every file-linked file of the
// items, at every depth, into its sub-folder of lpszFolder (which ends in its
// separator). Failures are ignored.
TRESSLIN_API void CopyMenuFiles(LPCWSTR lpszFolder, const CMenuItemArray& arrItems, CStringArray& arrFolders);
// One item's linked file, and its children's.
TRESSLIN_API void CopyItemFiles(LPCWSTR lpszFolder, const CMenuItem& item, CStringArray& arrFolders);
// Creates the sub-folder of lpszFolder that the file lpszPath is published in
// (not through a link planted in lpszFolder); returns it with a trailing
// backslash, or empty for the folder itself.
TRESSLIN_API CString PreparePublishFolder(LPCWSTR lpszFolder, LPCWSTR lpszPath, CStringArray& arrFolders);
// Appends lpszValue unless an element equal to it (case-sensitive) is there.
TRESSLIN_API void AddUnique(CStringArray& arrValues, LPCWSTR lpszValue);
// Creates every directory along a backslash-separated path, the path itself
// last. Failures (existing directories, a drive part) are ignored.
TRESSLIN_API void CreateDirectoryPath(LPCWSTR lpszPath);
