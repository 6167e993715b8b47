#include "ui/ItemLink.h"

#include "output/FileLink.h"
#include "site/SiteStructure.h"

#include <iterator>

namespace {

// The page name a relative link points at: the text after the last "/",
// cut before its last ".".
CString PageNameOfLink(const CString& strURL)
{
    CString strName = strURL.Mid(strURL.ReverseFind(L'/') + 1);
    int nDot = strName.ReverseFind(L'.');
    return nDot >= 0 ? strName.Left(nDot) : strName;
}

// The entry of the bookmark list that equals strName without regard to case,
// as the list finds it: the list holds an empty entry and the page's
// bookmarks. False when the list is empty (no page) or holds no such entry.
bool FindBookmark(const CXmlElement* pPage, const CString& strName, CString& strEntry)
{
    if (!pPage)
        return false;
    if (strName.IsEmpty()) {
        strEntry.Empty();
        return true;
    }
    CStringArray arrNames;
    GetBookmarkNames(pPage, arrNames);
    for (int i = 0; i < arrNames.GetSize(); ++i) {
        if (arrNames[i].CompareNoCase(strName) == 0) {
            strEntry = arrNames[i];
            return true;
        }
    }
    return false;
}

void ReadRelativeLink(const CString& strURL, CXmlDocument* pDocument, ItemLinkReading& reading)
{
    reading.bPageField = true;
    reading.strPageField = kChoosePagePlaceholder;
    bool bPageFound = false;
    if (strURL.Find(_T("./")) >= 0) {
        CString strPageName = PageNameOfLink(strURL);
        if (CXmlElement* pPage = pDocument ? FindPageByName(*pDocument, strPageName) : nullptr) {
            bPageFound = true;
            reading.nLinkType = kLinkPage;
            reading.state = LinkRowState::kPage;
            reading.strPageField = strPageName;
            reading.pBookmarkPage = pPage;
        }
    }
    int nHash = strURL.Find(L'#');
    if (nHash >= 0) {
        if (FindBookmark(reading.pBookmarkPage, strURL.Mid(nHash + 1), reading.strBookmark)) {
            reading.bSelectBookmark = true;
            reading.nLinkType = kLinkPage;
            reading.state = LinkRowState::kPage;
        } else {
            reading.nLinkType = kLinkWebAddress;
            reading.state = LinkRowState::kWebAddress;
        }
    } else if (!bPageFound) {
        // Neither a page nor a bookmark: a web address, with the list left
        // as it was.
        reading.state = LinkRowState::kWebAddress;
    }
}

void ReadSchemeLink(const CString& strURL, int nColon, ItemLinkReading& reading)
{
    CString strScheme = strURL.Left(nColon);
    strScheme.MakeLower();
    if (strScheme == _T("mailto")) {
        reading.nLinkType = kLinkEmail;
        reading.state = LinkRowState::kEmail;
    } else if (strScheme == _T("file")) {
        reading.nLinkType = kLinkFile;
        reading.state = LinkRowState::kFile;
        SplitFileLink(strURL, reading.strFileName);
    } else if (strScheme == _T("smartlink")) {
        reading.nLinkType = -1;
        reading.state = LinkRowState::kSmartLink;
        for (int i = 0; i < kSpecialLinkCount; ++i) {
            if (strURL == kSpecialLinks[i])
                reading.nSmartLink = i;
        }
    } else {
        reading.nLinkType = kLinkWebAddress;
        reading.state = LinkRowState::kWebAddress;
    }
}

} // namespace

ItemLinkReading ReadItemLink(const CString& strURL, CXmlDocument* pDocument, CXmlElement* pCurrentPage)
{
    ItemLinkReading reading;
    reading.pBookmarkPage = pCurrentPage;
    int nColon = strURL.Find(L':');
    if (nColon < 0)
        ReadRelativeLink(strURL, pDocument, reading);
    else
        ReadSchemeLink(strURL, nColon, reading);
    return reading;
}
