#include "output/LinkList.h"

#include "output/Publishing.h"

#include <algorithm>

int CountLinksBelow(const CMenuItem& item)
{
    int count = item.m_arrChildren.GetSize();
    for (int i = 0; i < item.m_arrChildren.GetSize(); ++i)
        count += CountLinksBelow(item.m_arrChildren.GetAt(i));
    return count;
}

CMenuItem* FindNumberedItem(CMenuItemArray& arrItems, int nIndex, int& nCount)
{
    for (int i = 0; i < arrItems.GetSize(); ++i) {
        CMenuItem* pChild = &arrItems.ElementAt(i);
        ++nCount;
        if (nCount == nIndex)
            return pChild;
        if (CMenuItem* pFound = FindNumberedItem(pChild->m_arrChildren, nIndex, nCount))
            return pFound;
    }
    return nullptr;
}

CString PublishedLink(LPCWSTR lpszURL, CStringArray& arrFolders)
{
    CString url(lpszURL);
    const int start = url.Find(_T("file://"));
    if (start < 0)
        return url;
    // The file name starts after the last separator of either kind that
    // follows the scheme, as the copy's name does (GetLinkedFileCopyName).
    const int nameStart = std::max(url.ReverseFind('\\'), url.ReverseFind('/')) + 1;
    if (nameStart <= start + 7 || IsDeviceOrStreamName(url.Mid(nameStart)))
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
