#include "output/LinkIndex.h"

namespace {

// One array being walked and its next element.
struct Frame {
    CMenuItemArray* pArray;
    int nNext;
};

} // namespace

int CLinkIndex::Refresh(CMenuItemArray& arrItems)
{
    if (IsCurrent(arrItems))
        return static_cast<int>(m_items.size());
    const uint64_t changes = AfxGetArrayChangeCount();
    m_pTop = nullptr; // until the walk is whole
    m_items.clear();
    // Iterative, so that a deep tree cannot exhaust the stack here.
    std::vector<Frame, FwAllocator<Frame>> stack;
    stack.push_back({&arrItems, 0});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.nNext >= top.pArray->GetSize()) {
            stack.pop_back();
            continue;
        }
        CMenuItem* pItem = &top.pArray->ElementAt(top.nNext++);
        m_items.push_back(pItem);
        if (pItem->m_arrChildren.GetSize() > 0)
            stack.push_back({&pItem->m_arrChildren, 0}); // may move `top`
    }
    m_pTop = &arrItems;
    m_nChanges = changes;
    return static_cast<int>(m_items.size());
}
