// The file-link rule: a link holding "file://" names a local file, which
// publishing copies into a sub-folder of the publish folder and the markup
// links to there. Splitting such a link, the copy's name, the published link
// and the names refused all live here, so the markup, the host's link list,
// the file copy and the item dialog read a link the same way.
#pragma once

#include "framework/base/Array.h"
#include "framework/base/ModuleExport.h"
#include "framework/base/String.h"

#include <iterator>

// The scheme of a local file link, and its length in code units.
inline constexpr WCHAR kFileScheme[] = _T("file://");
inline constexpr int kFileSchemeLength = static_cast<int>(std::size(kFileScheme)) - 1;

// Where the first "file://" of a link starts (case-sensitive); -1 when the
// link holds none.
TRESSLIN_API int FindFileScheme(const CString& strURL);
// The path of a file link: the text after its first "file://", to the end.
// False, and strPath untouched, when the link holds no "file://".
TRESSLIN_API bool SplitFileLink(const CString& strURL, CString& strPath);
// The link to a local file: "file://" followed by the path as it stands.
TRESSLIN_API CString MakeFileLink(const CString& strPath);

// Where the file name of a link or path starts: after its last backslash or
// slash, or 0 when it has neither.
TRESSLIN_API int FileNameStart(const CString& strPath);
// The name a linked file is copied under: the text after the last backslash
// or slash of the path. Empty, "." and ".." mean the link names no file, and
// nothing is copied; so does a name that IsDeviceOrStreamName refuses.
TRESSLIN_API CString GetLinkedFileCopyName(LPCWSTR lpszSource);
// On Windows, a name with a colon (which opens a stream of another file) or a
// device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with any extension), which
// opens the device instead of a file. Always false elsewhere.
TRESSLIN_API bool IsDeviceOrStreamName(const CString& name);
// A link holding "file://" with the part from the scheme to the last
// backslash or slash after it replaced by "./" and the file's publish
// sub-folder; other links, and links to a name that IsDeviceOrStreamName
// refuses, as they are. A name of "." or ".." is rewritten all the same,
// although no copy is made for it: the published markup has always done so.
TRESSLIN_API CString PublishedLink(LPCWSTR lpszURL, CStringArray& arrFolders);
