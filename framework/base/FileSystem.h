// Directory creation and file copy with the semantics of the Win32 calls the
// publishing code was written against. On Windows they are those calls; on
// POSIX a backslash separates path components as a slash does, so the
// module's backslash-joined paths name the same places on both systems.
// Failures are reported by the result only; nothing throws.
#pragma once

#include "framework/base/Types.h"

// Creates one directory; its parent must exist. FALSE when it could not be
// made, an existing directory included.
FW_API BOOL FwCreateDirectory(LPCWSTR lpszPath);

// Copies a file's bytes to lpszTarget, replacing an existing target unless
// bFailIfExists. FALSE when the source cannot be read, the target cannot be
// written, or both name the same file (which is then left as it was).
FW_API BOOL FwCopyFile(LPCWSTR lpszSource, LPCWSTR lpszTarget, BOOL bFailIfExists);

// Whether a folder on the way from lpszFolder down through lpszRelative (its
// components separated by backslashes or slashes) is a symbolic link or, on
// Windows, another reparse point such as a junction. lpszFolder itself is
// not looked at: it is the caller's. Components that do not exist yet are no
// links.
FW_API BOOL FwHasLinkBelow(LPCWSTR lpszFolder, LPCWSTR lpszRelative);
