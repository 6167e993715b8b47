#include "host/publish/SiteMap.h"

#include "model/Links.h"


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

namespace {

static_assert(SiteMap::relationCount == kRelationLinkCount, "a relation for each relation link");

// The relation a special link names, or relationCount for any other link.
int RelationOf(const CString& strLink)
{
    int relation = 0;
    while (relation < SiteMap::relationCount && strLink != kSpecialLinks[relation])
        ++relation;
    return relation;
}

} // namespace

CString ResolveSpecialLink(const CString& strLink, const SiteMap* pMap, int nEntry)
{
    // The browser actions, in the order of the special links after the
    // relations.
    static const LPCWSTR kActionScripts[kSpecialLinkCount - kRelationLinkCount] = {
        _T("javascript:history.back()"),
        _T("javascript:window.close()"),
        _T("javascript:window.print()"),
        _T("javascript:location.reload()"),
    };
    for (int i = kRelationLinkCount; i < kSpecialLinkCount; ++i) {
        if (strLink == kSpecialLinks[i])
            return kActionScripts[i - kRelationLinkCount];
    }
    const int relation = RelationOf(strLink);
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
    return RelationOf(strLink) != SiteMap::relationCount;
}

const CXmlElement* FindCurrentPage(const Module& module, COrvaneExtension& object)
{
    return module.FindCurrentPage(object.m_docSiteStructure);
}
