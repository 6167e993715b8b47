// The file-link rule: a link holding the file scheme names a local file, which
// publishing copies into a sub-folder of the publish folder and the markup
// links to there. Splitting such a link, the copy's name, the published link
// and the names refused all live here, so the markup, the host's link list,
// the file copy and the item dialog read a link the same way. The scheme, its
// test and the name's escapes are model/Links.h's, which the host reads too.
#pragma once

#include "framework/base/Array.h"
#include "framework/base/ModuleExport.h"
#include "framework/base/String.h"
#include "model/Links.h"

// The path of a file link: the text after its first file scheme, to the end.
// False, and strPath untouched, when the link holds none.
TRESSLIN_API bool SplitFileLink(const CString& strURL, CString& strPath);
// The link to a local file: the scheme followed by the path as it stands.
TRESSLIN_API CString MakeFileLink(const CString& strPath);

// Where the file name of a link or path starts: after its last backslash or
// slash, or 0 when it has neither.
TRESSLIN_API int FileNameStart(const CString& strPath);
// The name a linked file is copied under: the text after the last backslash
// or slash of the path. Empty, "." and ".." mean the link names no file, and
// nothing is copied; so does a name that IsDeviceOrStreamName refuses.
TRESSLIN_API CString GetLinkedFileCopyName(LPCWSTR lpszSource);
// On Windows, a name with a colon (which opens a stream of another file) or a
// device name (CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM1-9, LPT1-9 and COM or
// LPT with a superscript 1-3; with any extension, and spaces before it),
// which opens the device instead of a file. Always false elsewhere.
TRESSLIN_API bool IsDeviceOrStreamName(const CString& name);
// The publish sub-folder of a file, from its extension: the last entry
// "extension|folder" of the table that matches, case aside; empty when none
// does. The table is lower-cased in place as it is read.
TRESSLIN_API CString PublishSubFolder(LPCWSTR lpszPath, CStringArray& arrFolders);
// A link holding the file scheme with the part from the scheme to the last
// backslash or slash after it replaced by "./" and the file's publish
// sub-folder; other links, and links to a name that IsDeviceOrStreamName
// refuses, as they are. A name of "." or ".." is rewritten all the same,
// although no copy is made for it: the published markup has always done so.
// The name is written as AppendLinkedName writes it.
TRESSLIN_API CString PublishedLink(LPCWSTR lpszURL, CStringArray& arrFolders);
