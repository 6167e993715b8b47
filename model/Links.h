// The link texts that the module, the item dialog and the host tool all read:
// the special links and the local file scheme, with the escapes a published
// file link gives its file's name. Header only, so that the host, which
// never links the module, reads links by the same rule.
#pragma once

#include "framework/base/String.h"
#include "framework/base/TextScan.h"

#include <iterator>

// The special links, in the order of the item dialog's special-link list:
// first the four page relations (parent, child, next, previous), which a
// host resolves to the url of the related page, then the browser actions.
inline constexpr LPCWSTR kSpecialLinks[] = {
    _T("smartlink://parent"), _T("smartlink://child"), _T("smartlink://next"), _T("smartlink://previous"),
    _T("smartlink://back"),   _T("smartlink://close"), _T("smartlink://print"), _T("smartlink://reload"),
};
inline constexpr int kRelationLinkCount = 4;
inline constexpr int kSpecialLinkCount = static_cast<int>(std::size(kSpecialLinks));

// The scheme of a local file link, and its length in code units.
inline constexpr WCHAR kFileScheme[] = _T("file://");
inline constexpr int kFileSchemeLength = static_cast<int>(std::size(kFileScheme)) - 1;

// Where the first "file://" of a link starts (case-sensitive); -1 when the
// link holds none. A link holds the scheme anywhere, not only at its start.
// Looked for at each "f" only: the markup asks this of every link.
inline int FindFileScheme(CString::View link)
{
    const CString::View scheme(kFileScheme, kFileSchemeLength);
    for (size_t at = ScanFor(link.data(), 0, link.size(), 'f'); at < link.size();
         at = ScanFor(link.data(), at + 1, link.size(), 'f')) {
        if (link.substr(at, scheme.size()) == scheme)
            return static_cast<int>(at);
    }
    return -1;
}

// A linked file's name as its published link writes it: in a link "%" starts
// an escape, "#" a fragment and "?" a query, so these are written "%25",
// "%23" and "%3F" and the link reaches the copy.
inline void AppendLinkedName(CString& strLink, CString::View name)
{
    for (const WCHAR ch : name) {
        if (ch == '%')
            strLink += _T("%25");
        else if (ch == '#')
            strLink += _T("%23");
        else if (ch == '?')
            strLink += _T("%3F");
        else
            strLink += ch;
    }
}

// The file a published file link ("./files/a%23b.pdf") names inside the
// publish folder, "/" between its parts: its leading "./" dropped, and the
// escapes AppendLinkedName writes in the name (after the last separator)
// undone.
inline CString PublishedLinkPath(CString::View link)
{
    while (link.size() >= 2 && link[0] == '.' && link[1] == '/')
        link.remove_prefix(2);
    const size_t nameStart = link.find_last_of(_T("/\\")) + 1; // 0 when there is no separator
    CString path;
    for (const WCHAR ch : link.substr(0, nameStart))
        path += ch == '\\' ? WCHAR('/') : ch;
    const CString::View name = link.substr(nameStart);
    for (size_t i = 0; i < name.size(); ++i) {
        const CString::View escape = name.substr(i, 3);
        WCHAR ch = name[i];
        if (escape == _T("%25") || escape == _T("%23") || escape == _T("%3F")) {
            ch = escape == _T("%25") ? WCHAR('%') : escape == _T("%23") ? WCHAR('#') : WCHAR('?');
            i += 2;
        }
        path += ch;
    }
    return path;
}
