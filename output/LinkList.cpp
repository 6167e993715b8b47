// The host's numbered list of item links, and the published form of a local
// file link.
#include "extension/OrvaneExtension.h"

int COrvaneExtension::GetURLCount()
{
    // The count is the number of items, which the index's full check finds
    // in the same walk.
    return m_linkIndex.Refresh(m_arrItems);
}

CString COrvaneExtension::GetURL(int nIndex)
{
    const CMenuItem* pItem = m_linkIndex.Find(m_arrItems, nIndex);
    return pItem ? pItem->m_strURL : CString();
}

void COrvaneExtension::SetURL(int nIndex, LPCWSTR lpszURL)
{
    CMenuItem* pItem = m_linkIndex.Find(m_arrItems, nIndex);
    if (pItem)
        pItem->m_strURL = lpszURL;
}

int COrvaneExtension::GetURLCountMenu(CMenuItem* pItem)
{
    int count = pItem->m_arrChildren.GetSize();
    for (int i = 0; i < pItem->m_arrChildren.GetSize(); ++i)
        count += GetURLCountMenu(&pItem->m_arrChildren.ElementAt(i));
    return count;
}

CMenuItem* COrvaneExtension::GetMenuItem(int nIndex, int& nCount, CMenuItem* pItem)
{
    CMenuItemArray& items = pItem ? pItem->m_arrChildren : m_arrItems;
    for (int i = 0; i < items.GetSize(); ++i) {
        CMenuItem* pChild = &items.ElementAt(i);
        ++nCount;
        if (nCount == nIndex)
            return pChild;
        if (CMenuItem* pFound = GetMenuItem(nIndex, nCount, pChild))
            return pFound;
    }
    return nullptr;
}

CString COrvaneExtension::GetRealURL(LPCWSTR lpszURL)
{
    CString url(lpszURL);
    const int start = url.Find(_T("file://"));
    if (start < 0)
        return url;
    const int lastBackslash = url.ReverseFind('\\');
    if (lastBackslash <= start)
        return url;
    // Everything from the scheme to the file name becomes the published
    // sub-folder (or the page's own folder).
    const CString piece = url.Mid(start, lastBackslash + 1 - start);
    CString replacement(_T("./"));
    const CString folder = GetPublishSubFolder(lpszURL);
    if (!folder.IsEmpty())
        replacement += folder + _T("/");
    url.Replace(piece, replacement);
    return url;
}
