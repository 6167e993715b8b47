#include "output/LinkIndex.h"

namespace {

// One array being walked: its storage, its count and the next element.
struct Frame {
    CMenuItemArray* pArray;
    int nParent;
    int nNext;
};

} // namespace

int CLinkIndex::Refresh(CMenuItemArray& arrItems)
{
    // Iterative, so that a deep tree cannot exhaust the stack here.
    std::vector<Frame, FwAllocator<Frame>> stack;
    stack.push_back({&arrItems, -1, 0});
    size_t number = 0;
    bool same = true;
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.nNext >= top.pArray->GetSize()) {
            stack.pop_back();
            continue;
        }
        CMenuItem* pItem = &top.pArray->ElementAt(top.nNext++);
        const Entry entry{pItem, top.nParent, top.pArray->GetData(), top.pArray->GetSize()};
        if (same && number < m_entries.size() && m_entries[number] == entry) {
            // unchanged so far
        } else {
            if (same) {
                m_entries.resize(number);
                same = false;
            }
            m_entries.push_back(entry);
        }
        const int self = static_cast<int>(number++);
        if (pItem->m_arrChildren.GetSize() > 0)
            stack.push_back({&pItem->m_arrChildren, self, 0}); // may move `top`
    }
    if (same)
        m_entries.resize(number);
    return static_cast<int>(m_entries.size());
}

bool CLinkIndex::ChainIsCurrent(CMenuItemArray& arrItems, int nIndex)
{
    m_chain.clear();
    for (int i = nIndex; i >= 0; i = m_entries[static_cast<size_t>(i)].nParent)
        m_chain.push_back(i);
    // From the top down: an item is looked at only once the array holding it
    // has been found unchanged, so nothing stale is ever read.
    CMenuItemArray* pArray = &arrItems;
    for (auto it = m_chain.rbegin(); it != m_chain.rend(); ++it) {
        const Entry& entry = m_entries[static_cast<size_t>(*it)];
        if (pArray->GetData() != entry.pSiblings || pArray->GetSize() != entry.nSiblings)
            return false;
        pArray = &entry.pItem->m_arrChildren;
    }
    return true;
}

CMenuItem* CLinkIndex::Find(CMenuItemArray& arrItems, int nIndex)
{
    if (nIndex < 0)
        return nullptr;
    const size_t n = static_cast<size_t>(nIndex);
    if (n < m_entries.size() && ChainIsCurrent(arrItems, nIndex))
        return m_entries[n].pItem;
    Refresh(arrItems);
    return n < m_entries.size() ? m_entries[n].pItem : nullptr;
}
