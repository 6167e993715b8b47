#include "site/SiteStructure.h"


namespace {

// The first element under pParent, depth first in document order, for which
// matches holds. An element is tested before its children. The walk follows
// the parent links back up, so it needs no stack however deep the tree.
template <class Match>
CXmlElement* FindFirst(CXmlDocument& doc, CXmlElement* pParent, Match matches)
{
    CXmlElement* pStart = pParent ? pParent : &doc.m_root;
    CXmlElement* pElement = pStart->GetFirstChildElement();
    while (pElement) {
        if (matches(*pElement))
            return pElement;
        if (pElement->HasChildren()) {
            pElement = pElement->GetFirstChildElement();
            continue;
        }
        while (pElement != pStart && !pElement->GetNextSibling())
            pElement = pElement->m_pParent;
        pElement = pElement == pStart ? nullptr : pElement->GetNextSibling();
    }
    return nullptr;
}

} // namespace

CXmlElement* FindCurrentPage(CXmlDocument& doc, CXmlElement* pParent)
{
    return FindFirst(doc, pParent, [](const CXmlElement& element) {
        return element.GetAttribute(_T("current_page")).CompareNoCase(_T("true")) == 0;
    });
}

CXmlElement* FindPageByName(CXmlDocument& doc, LPCWSTR lpszName, CXmlElement* pParent)
{
    const CString name(lpszName);
    return FindFirst(doc, pParent, [&name](const CXmlElement& element) {
        return element.GetAttribute(_T("name")).CompareNoCase(name) == 0;
    });
}

void GetBookmarkNames(const CXmlElement* pPage, CStringArray& arrNames)
{
    if (!pPage)
        return;
    for (const CXmlElement* pChild = pPage->GetFirstChildElement(); pChild; pChild = pChild->GetNextSibling()) {
        if (pChild->IsNamed(_T("bookmark")))
            arrNames.Add(pChild->GetAttribute(_T("name")));
    }
}

bool IsFolderOrPage(const CXmlElement* pElement)
{
    return pElement && (pElement->IsNamed(_T("folder")) || pElement->IsNamed(_T("page")));
}
