// How the item dialog reads a stored link into what it shows: the link type,
// the link row's state, the page or file it names, the special link and the
// bookmark, looked up in the site structure. Window-free, so that it builds
// and is tested on every platform; the dialog applies the result to its
// controls.
#pragma once

#include "framework/base/ModuleExport.h"
#include "framework/base/String.h"
#include "model/Links.h"
#include "site/XmlDocument.h"

// The text the page field shows while no page is chosen; the page picker
// preselects nothing for it.
inline constexpr LPCWSTR kChoosePagePlaceholder = _T("Click 'Select' to choose a page");

// The entries of the link-type list, in its order.
enum ItemLinkType { kLinkWebAddress = 0, kLinkPage = 1, kLinkEmail = 2, kLinkFile = 3 };

// What the link row shows, with its label and the lists it enables.
enum class LinkRowState { kWebAddress, kPage, kEmail, kFile, kSmartLink };

struct ItemLinkReading {
    int nLinkType = -1;                 // the link-type list's selection; -1 leaves none
    LinkRowState state = LinkRowState::kWebAddress;
    bool bPageField = false;            // the page field shows strPageField (else it is left)
    CString strPageField;
    CString strFileName;                // the file field's text
    int nSmartLink = 0;                 // the special-link list's selection (its entries are kSpecialLinks)
    CXmlElement* pBookmarkPage = nullptr; // whose bookmarks the list offers; null: none
    bool bSelectBookmark = false;       // the link's bookmark is one of them...
    CString strBookmark;                // ...named so (as the list holds it)
};

// The reading of strURL against the document (may be null) and its current
// page (may be null). An empty link is read as any link without a colon;
// the dialog then starts a new page link itself.
TRESSLIN_API ItemLinkReading ReadItemLink(const CString& strURL, CXmlDocument* pDocument, CXmlElement* pCurrentPage);
