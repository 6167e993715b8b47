#include "output/FileLink.h"

#include <algorithm>

bool SplitFileLink(const CString& strURL, CString& strPath)
{
    const int start = FindFileScheme(strURL.view());
    if (start < 0)
        return false;
    strPath = strURL.Mid(start + kFileSchemeLength);
    return true;
}

CString MakeFileLink(const CString& strPath)
{
    return CString(kFileScheme) + strPath;
}

int FileNameStart(const CString& strPath)
{
    return std::max(strPath.ReverseFind('\\'), strPath.ReverseFind('/')) + 1;
}

bool IsDeviceOrStreamName(const CString& name)
{
#ifdef _WIN32
    if (name.Find(':') >= 0)
        return true;
    // The system reads a device name in the part before the first dot, with
    // the spaces at its end dropped ("CON .pdf" is CON).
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
    // COM and LPT with a digit from 1 to 9, or a superscript one, two or three.
    const auto isPortDigit = [](WCHAR ch) { return (ch >= '1' && ch <= '9') || ch == 0xB9 || ch == 0xB2 || ch == 0xB3; };
    return stem.GetLength() == 4 && (stem.Left(3) == _T("COM") || stem.Left(3) == _T("LPT")) && isPortDigit(stem[3]);
#else
    (void)name;
    return false;
#endif
}

CString GetLinkedFileCopyName(LPCWSTR lpszSource)
{
    const CString source(lpszSource);
    CString name = source.Mid(FileNameStart(source));
    if (name == _T(".") || name == _T("..") || IsDeviceOrStreamName(name))
        name.Empty();
    return name;
}

CString PublishSubFolder(LPCWSTR lpszPath, CStringArray& arrFolders)
{
    // The extension as the runtime's path splitter finds it: in the last
    // component (after a drive, the last backslash or slash), from its last
    // dot on.
    const CString path(lpszPath);
    int start = (path.GetLength() >= 2 && path[1] == ':') ? 2 : 0;
    for (int i = start; i < path.GetLength(); ++i) {
        if (path[i] == '\\' || path[i] == '/')
            start = i + 1;
    }
    int dot = -1;
    for (int i = start; i < path.GetLength(); ++i) {
        if (path[i] == '.')
            dot = i;
    }
    if (dot < 0)
        return CString();
    CString extension = path.Mid(dot + 1);
    extension.MakeLower();

    // The table is lower-cased in place as it is read, and the last matching
    // entry decides.
    CString folder;
    for (int i = 0; i < arrFolders.GetSize(); ++i) {
        CString& entry = arrFolders.ElementAt(i);
        entry.MakeLower();
        CString field;
        AfxExtractSubString(field, entry, 0, '|');
        if (field == extension)
            AfxExtractSubString(folder, entry, 1, '|');
    }
    return folder;
}

CString PublishedLink(LPCWSTR lpszURL, CStringArray& arrFolders)
{
    CString url(lpszURL);
    const int start = FindFileScheme(url.view());
    if (start < 0)
        return url;
    // The file name starts after the last separator of either kind that
    // follows the scheme, as the copy's name does.
    const int nameStart = FileNameStart(url);
    if (nameStart <= start + kFileSchemeLength || IsDeviceOrStreamName(url.Mid(nameStart)))
        return url;
    // Everything from the scheme to the file name becomes the published
    // sub-folder (or the page's own folder).
    const CString piece = url.Mid(start, nameStart - start);
    CString replacement(_T("./"));
    const CString folder = PublishSubFolder(lpszURL, arrFolders);
    if (!folder.IsEmpty())
        replacement += folder + _T("/");
    CString link = url.Left(nameStart);
    link.Replace(piece, replacement);
    AppendLinkedName(link, url.view().substr(static_cast<size_t>(nameStart)));
    return link;
}
