/*
 * Turns special links into links a browser can follow. Resolve matches a link against fixed tables
 * of actions and page relations; for a relation it looks up the current page in the site structure
 * and the pages around it. Walks go through parent, child and sibling pointers, and the tree is
 * not changed.
 */
#include "host/SmartLinks.h"

#include <vector>

namespace {

bool IsPage(const CXmlElement& element)
{
    return element.IsNamed(_T("page"));
}

// The first page below the element, in document order.
const CXmlElement* FirstPageBelow(const CXmlElement& top, bool (*pMatch)(const CXmlElement&))
{
    // Starts at the first child, so the top element itself is not tested. Each entry is the next
    // element to visit on its level, and null marks a finished level.
    std::vector<const CXmlElement*> stack{top.GetFirstChildElement()};
    while (!stack.empty()) {
        const CXmlElement* pElement = stack.back();
        if (!pElement) {
            stack.pop_back();
            continue;
        }
        // The slot moves on to the sibling before the child is pushed above it, so everything
        // inside an element is visited before its sibling.
        stack.back() = pElement->GetNextSibling();
        if (pMatch(*pElement))
            return pElement;
        stack.push_back(pElement->GetFirstChildElement());
    }
    return nullptr;
}

bool IsCurrentPage(const CXmlElement& element)
{
    return IsPage(element) && SiteAttribute(element, _T("current_page")).CompareNoCase(_T("true")) == 0;
}

const CXmlElement* EnclosingPage(const CXmlElement& page, const CXmlElement& root)
{
    // Folders on the way up are passed over, and the root does not count as a page.
    for (const CXmlElement* p = page.m_pParent; p && p != &root; p = p->m_pParent) {
        if (IsPage(*p))
            return p;
    }
    return nullptr;
}

// The next (or previous) page among the page's siblings.
const CXmlElement* SiblingPage(const CXmlElement& page, bool next)
{
    if (!page.m_pParent)
        return nullptr;
    // Only direct siblings count. Among page A, a folder, the current page and page C, the
    // previous page is A and the next is C; pages inside the folder are not considered.
    const CXmlElement* pBefore = nullptr;
    bool seen = false;
    for (const CXmlElement* pElement = page.m_pParent->GetFirstChildElement(); pElement;
         pElement = pElement->GetNextSibling()) {
        if (pElement == &page) {
            if (!next)
                return pBefore;
            seen = true;
        } else if (IsPage(*pElement)) {
            if (seen)
                return pElement;
            pBefore = pElement;
        }
    }
    return nullptr;
}

// A missing page and a page without a url end alike in "#", so the link is not left empty.
CString PageURL(const CXmlElement* pPage)
{
    CString url = pPage ? SiteAttribute(*pPage, _T("url")) : CString();
    return url.IsEmpty() ? CString(_T("#")) : url;
}

} // namespace

CString SiteAttribute(const CXmlElement& element, LPCWSTR lpszName)
{
    const CString::View wanted(lpszName);
    CString::View found;
    element.ForEachAttribute([&](CString::View name, CString::View value) {
        if (name == wanted)
            found = value;
    });
    return CString(found);
}

const CXmlElement* FindCurrentPage(const CXmlElement& root)
{
    return FirstPageBelow(root, IsCurrentPage);
}

CString SpecialLinkResolver::Resolve(const CString& strLink)
{
    static const struct {
        LPCWSTR lpszLink;
        LPCWSTR lpszScript;
    } kActions[] = {
        {_T("smartlink://back"), _T("javascript:history.back()")},
        {_T("smartlink://close"), _T("javascript:window.close()")},
        {_T("smartlink://print"), _T("javascript:window.print()")},
        {_T("smartlink://reload"), _T("javascript:location.reload()")},
    };
    static const LPCWSTR kRelations[relationCount] = {
        _T("smartlink://parent"), _T("smartlink://child"), _T("smartlink://next"), _T("smartlink://previous"),
    };
    for (const auto& action : kActions) {
        if (strLink == action.lpszLink)
            return action.lpszScript;
    }
    int relation = 0;
    while (relation < relationCount && strLink != kRelations[relation])
        ++relation;
    if (relation == relationCount)
        return strLink;
    // All four relations are filled in at once, and the flag is set even without a current page,
    // so a failed search is not repeated. Changes to the site structure after this are not
    // noticed.
    if (!m_bSearched) {
        const CXmlElement* pCurrent = FindCurrentPage(m_root);
        m_relationURLs[parent] = PageURL(pCurrent ? EnclosingPage(*pCurrent, m_root) : nullptr);
        m_relationURLs[child] = PageURL(pCurrent ? FirstPageBelow(*pCurrent, IsPage) : nullptr);
        m_relationURLs[next] = PageURL(pCurrent ? SiblingPage(*pCurrent, true) : nullptr);
        m_relationURLs[previous] = PageURL(pCurrent ? SiblingPage(*pCurrent, false) : nullptr);
        m_bSearched = true;
    }
    return m_relationURLs[relation];
}
