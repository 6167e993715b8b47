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
    return name.Find(':') >= 0 || IsWindowsDeviceName(name);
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
    // The folder is written as the name is, so that the link leads where
    // the copy goes.
    CString replacement(_T("./"));
    const CString folder = PublishSubFolder(lpszURL, arrFolders);
    if (!folder.IsEmpty()) {
        AppendLinkedName(replacement, folder.view());
        replacement += _T("/");
    }
    CString link = url.Left(nameStart);
    link.Replace(piece, replacement);
    AppendLinkedName(link, url.view().substr(static_cast<size_t>(nameStart)));
    return link;
}
