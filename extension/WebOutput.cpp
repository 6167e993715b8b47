// The publishing operations of the host's interface: each hands the object's
// items, settings and publish sub-folder table to output/.
#include "extension/OrvaneExtension.h"

#include "output/BehaviourScript.h"
#include "output/FileLink.h"
#include "output/LinkList.h"
#include "output/MenuMarkup.h"
#include "output/Publishing.h"
#include "output/StyleSheet.h"

// The argument is ignored. m_markupPieces is a member, so what it holds outlives the call and is
// there for the next one.
CString COrvaneExtension::GetHtml(LPCWSTR)
{
    return MenuMarkup(m_arrItems, m_arrPublishFolders, m_markupPieces);
}

// The result is TRUE whatever CopyMenuFiles did, so it does not tell the host which files were
// copied.
int COrvaneExtension::CopyFiles(LPCWSTR lpszFolder, LPCWSTR)
{
    CopyMenuFiles(lpszFolder, m_arrItems, m_arrPublishFolders);
    return TRUE;
}

int COrvaneExtension::GetURLCount()
{
    // The count is the number of items, which the index's full check finds
    // in the same walk.
    return m_linkIndex.Refresh(m_arrItems);
}

// An index for which Find gives no item yields an empty string, the same answer as an item with an
// empty URL.
CString COrvaneExtension::GetURL(int nIndex)
{
    const CMenuItem* pItem = m_linkIndex.Find(m_arrItems, nIndex);
    return pItem ? pItem->m_strURL : CString();
}

// Writes into the item in place; an index with no item changes nothing.
void COrvaneExtension::SetURL(int nIndex, LPCWSTR lpszURL)
{
    CMenuItem* pItem = m_linkIndex.Find(m_arrItems, nIndex);
    if (pItem)
        pItem->m_strURL = lpszURL;
}

CString COrvaneExtension::GetDocumentReadyScript()
{
    return MenuReadyScript(SettingsOf(*this));
}

void COrvaneExtension::IncludeResource(CStringArray& arrResources)
{
    AddPageResources(m_arrItems, SettingsOf(*this), arrResources);
}

CString COrvaneExtension::GetCSS()
{
    return MenuStyleSheet(SettingsOf(*this));
}

void COrvaneExtension::IncludeFonts(CStringArray& arrFonts)
{
    AddPageFonts(SettingsOf(*this), arrFonts);
}

void COrvaneExtension::BuildMenu(CMenuItem* pItem, CString& strHtml, int nLevel)
{
    AppendItemMarkup(*pItem, strHtml, nLevel, m_arrPublishFolders);
}

void COrvaneExtension::CopyLinkedFiles(LPCWSTR lpszFolder, CMenuItem* pItem)
{
    CopyItemFiles(lpszFolder, *pItem, m_arrPublishFolders);
}

// A null pItem searches the whole menu; otherwise the search starts at its children, so pItem
// itself is no candidate. nCount goes on by reference to the caller's own variable.
CMenuItem* COrvaneExtension::GetMenuItem(int nIndex, int& nCount, CMenuItem* pItem)
{
    return FindNumberedItem(pItem ? pItem->m_arrChildren : m_arrItems, nIndex, nCount);
}

CString COrvaneExtension::GetPublishSubFolder(LPCWSTR lpszExtension)
{
    return PublishSubFolder(lpszExtension, m_arrPublishFolders);
}

CString COrvaneExtension::GetRealURL(LPCWSTR lpszURL)
{
    return PublishedLink(lpszURL, m_arrPublishFolders);
}

// pItem must point to an item: null does not stand for the whole menu here, as it does in
// GetMenuItem.
int COrvaneExtension::GetURLCountMenu(CMenuItem* pItem)
{
    return CountLinksBelow(*pItem);
}

CString COrvaneExtension::PrepareImagesFolder(LPCWSTR lpszFolder, LPCWSTR lpszSubFolder)
{
    return PreparePublishFolder(lpszFolder, lpszSubFolder, m_arrPublishFolders);
}
