#include "site/SiteStructure.h"

#include <utility>
#include <vector>

namespace {

// The first element under pParent, depth first in document order, for which
// matches holds. An element is tested before its children.
template <class Match>
CXmlElement* FindFirst(CXmlDocument& doc, CXmlElement* pParent, Match matches)
{
    CXmlElement* pStart = pParent ? pParent : &doc.m_root;
    // The positions of the next child to try, one per level entered.
    using Level = std::pair<const CXmlElement*, POSITION>;
    std::vector<Level, FwAllocator<Level>> stack;
    stack.emplace_back(pStart, pStart->m_listChildren.GetHeadPosition());
    while (!stack.empty()) {
        auto& [pElement, pos] = stack.back();
        if (!pos) {
            stack.pop_back();
            continue;
        }
        auto* pChild = static_cast<CXmlElement*>(pElement->m_listChildren.GetNext(pos));
        if (matches(*pChild))
            return pChild;
        if (!pChild->m_listChildren.IsEmpty())
            stack.emplace_back(pChild, pChild->m_listChildren.GetHeadPosition());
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
    POSITION pos = pPage->m_listChildren.GetHeadPosition();
    while (pos) {
        const auto* pChild = static_cast<const CXmlElement*>(pPage->m_listChildren.GetNext(pos));
        if (pChild->m_strName.CompareNoCase(_T("bookmark")) == 0)
            arrNames.Add(pChild->GetAttribute(_T("name")));
    }
}

bool IsFolderOrPage(const CXmlElement* pElement)
{
    return pElement &&
           (pElement->m_strName.CompareNoCase(_T("folder")) == 0 || pElement->m_strName.CompareNoCase(_T("page")) == 0);
}
