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

// The file a published file link ("./my%23files/a%23b.pdf") names inside the
// publish folder, "/" between its parts: its leading "./" dropped, and the
// escapes AppendLinkedName writes (in the folder and in the name) undone.
inline CString PublishedLinkPath(CString::View link)
{
    while (link.size() >= 2 && link[0] == '.' && link[1] == '/')
        link.remove_prefix(2);
    CString path;
    for (size_t i = 0; i < link.size(); ++i) {
        const CString::View escape = link.substr(i, 3);
        WCHAR ch = link[i] == '\\' ? WCHAR('/') : link[i];
        if (escape == _T("%25") || escape == _T("%23") || escape == _T("%3F")) {
            ch = escape == _T("%25") ? WCHAR('%') : escape == _T("%23") ? WCHAR('#') : WCHAR('?');
            i += 2;
        }
        path += ch;
    }
    return path;
}

// Whether Windows opens a device instead of a file of this name: CON, PRN,
// AUX, NUL, CONIN$, CONOUT$, COM1-9, LPT1-9 and COM or LPT with a superscript
// 1-3, with any extension. The system reads the name in the part before the
// first dot, with the spaces at its end dropped ("CON .pdf" is CON). The rule
// is the same on every platform; where it applies is the caller's to say.
inline bool IsWindowsDeviceName(const CString& name)
{
    CString stem = name;
    const int dot = stem.Find('.');
    if (dot >= 0)
        stem = stem.Left(dot);
    stem.TrimRight();
    stem.MakeUpper();
    for (LPCWSTR device : {_T("CON"), _T("PRN"), _T("AUX"), _T("NUL"), _T("CONIN$"), _T("CONOUT$")}) {
        if (stem == device)
            return true;
    }
    const auto isPortDigit = [](WCHAR ch) { return (ch >= '1' && ch <= '9') || ch == 0xB9 || ch == 0xB2 || ch == 0xB3; };
    return stem.GetLength() == 4 && (stem.Left(3) == _T("COM") || stem.Left(3) == _T("LPT")) && isPortDigit(stem[3]);
}
