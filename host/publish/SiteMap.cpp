#include "host/publish/SiteMap.h"


namespace {

// One level of the walk: the children of one element still to visit, and
// what those children learn from their siblings before them.
struct Level {
    const CXmlElement* pNext;
    int nOwner;          // the entry whose children these are, or -1
    int nEnclosingPage;  // the nearest page around them, or -1
    int nLastPage = -1;  // the last page among them so far
    int nWaitingExtra = -1; // the extra entry among them, until a page follows it
};

} // namespace

SiteMap::SiteMap(const Module& module, const CXmlElement& root, const CXmlElement* pExtra)
{
    std::vector<Level> stack{Level{root.GetFirstChildElement(), -1, -1}};
    // Entries whose children are open and have shown no page yet: the next
    // page visited is the first page inside each of them.
    std::vector<int> waitingForChild;
    while (!stack.empty()) {
        Level& level = stack.back();
        const CXmlElement* pElement = level.pNext;
        if (!pElement) {
            if (!waitingForChild.empty() && level.nOwner >= 0 && waitingForChild.back() == level.nOwner)
                waitingForChild.pop_back();
            stack.pop_back();
            continue;
        }
        level.pNext = pElement->GetNextSibling();
        const bool bPage = pElement->IsNamed(_T("page"));
        int nEntry = -1;
        if (bPage || pElement == pExtra) {
            nEntry = static_cast<int>(m_entries.size());
            Entry entry{pElement, bPage, module.GetAttribute(*pElement, _T("url")),
                        module.GetAttribute(*pElement, _T("name"))};
            entry.relations[parent] = level.nEnclosingPage;
            entry.relations[previous] = level.nLastPage;
            m_entries.push_back(std::move(entry));
            if (bPage) {
                for (int nWaiting : waitingForChild)
                    m_entries[nWaiting].relations[child] = nEntry;
                waitingForChild.clear();
                for (int nWaiting : {level.nLastPage, level.nWaitingExtra}) {
                    if (nWaiting >= 0)
                        m_entries[nWaiting].relations[next] = nEntry;
                }
                level.nLastPage = nEntry;
                level.nWaitingExtra = -1;
            } else {
                level.nWaitingExtra = nEntry;
            }
        }
        if (pElement->HasChildren()) {
            if (nEntry >= 0)
                waitingForChild.push_back(nEntry);
            const int nEnclosing = bPage ? nEntry : level.nEnclosingPage;
            stack.push_back(Level{pElement->GetFirstChildElement(), nEntry, nEnclosing});
        }
    }
}

int SiteMap::Find(const CXmlElement* pElement) const
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].pElement == pElement)
            return static_cast<int>(i);
    }
    return -1;
}

CString ResolveSpecialLink(const CString& strLink, const SiteMap* pMap, int nEntry)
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
    static const LPCWSTR kRelations[SiteMap::relationCount] = {
        _T("smartlink://parent"), _T("smartlink://child"), _T("smartlink://next"), _T("smartlink://previous"),
    };
    for (const auto& action : kActions) {
        if (strLink == action.lpszLink)
            return action.lpszScript;
    }
    int relation = 0;
    while (relation < SiteMap::relationCount && strLink != kRelations[relation])
        ++relation;
    if (relation == SiteMap::relationCount)
        return strLink;
    if (!pMap || nEntry < 0)
        return _T("#");
    const std::vector<SiteMap::Entry>& entries = pMap->Entries();
    const int nRelated = entries[static_cast<size_t>(nEntry)].relations[relation];
    if (nRelated < 0 || entries[static_cast<size_t>(nRelated)].strURL.IsEmpty())
        return _T("#");
    return entries[static_cast<size_t>(nRelated)].strURL;
}

bool IsRelationLink(const CString& strLink)
{
    return strLink == _T("smartlink://parent") || strLink == _T("smartlink://child") ||
           strLink == _T("smartlink://next") || strLink == _T("smartlink://previous");
}

const CXmlElement* FindCurrentPage(const Module& module, COrvaneExtension& object)
{
    return module.FindCurrentPage(object.m_docSiteStructure);
}
