#include "output/FileLink.h"

#include "output/Publishing.h"

#include <algorithm>

int FindFileScheme(const CString& strURL)
{
    return strURL.Find(kFileScheme);
}

bool SplitFileLink(const CString& strURL, CString& strPath)
{
    const int start = FindFileScheme(strURL);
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
    CString stem = name;
    const int dot = stem.Find('.');
    if (dot >= 0)
        stem = stem.Left(dot);
    stem.MakeUpper();
    for (LPCWSTR device : {_T("CON"), _T("PRN"), _T("AUX"), _T("NUL")}) {
        if (stem == device)
            return true;
    }
    return stem.GetLength() == 4 && (stem.Left(3) == _T("COM") || stem.Left(3) == _T("LPT")) && stem[3] >= '1' &&
           stem[3] <= '9';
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

CString PublishedLink(LPCWSTR lpszURL, CStringArray& arrFolders)
{
    CString url(lpszURL);
    const int start = FindFileScheme(url);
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
    url.Replace(piece, replacement);
    return url;
}
