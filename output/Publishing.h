// What a menu asks the host to publish beside the page (library scripts, the
// icon font, font families) and the copying of the local files its items
// link to. The operations are members of COrvaneExtension; these are the
// helpers they share.
#pragma once

#include "framework/base/Array.h"
#include "framework/base/String.h"
#include "model/ModuleExport.h"

// Appends lpszValue unless an element equal to it (case-sensitive) is there.
TRESSLIN_API void AddUnique(CStringArray& arrValues, LPCWSTR lpszValue);
// Creates every directory along a backslash-separated path, the path itself
// last. Failures (existing directories, a drive part) are ignored.
TRESSLIN_API void CreateDirectoryPath(LPCWSTR lpszPath);
// The text after the last backslash, or the whole text when it has none.
TRESSLIN_API CString GetFileNamePart(LPCWSTR lpszPath);
// The name a linked file is copied under: the text after the last backslash,
// and of that the text after the last slash. Empty, "." and ".." mean the
// link names no file, and nothing is copied; on Windows so do a name with a
// colon and a device name (CON, NUL, COM1 ... with or without an extension).
TRESSLIN_API CString GetLinkedFileCopyName(LPCWSTR lpszSource);
