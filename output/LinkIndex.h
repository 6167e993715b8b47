// CLinkIndex: the menu items in link-number order (depth-first pre-order), so
// that a host walking every number costs one walk of the tree rather than one
// search from the top per number.
//
// The tree is public (a host may edit m_arrItems and any item's children
// between two calls). Every array of items moves the framework's array change
// count (Array.h) on each operation that can change the tree's shape, so the
// index records the count with the walk that built it and trusts itself, with
// no walk, while the count and the top array are those it recorded. Any other
// count walks the tree again, whether the change was in this menu or another.
// Links are read from the items at each call, so a changed link needs no new
// walk.
#pragma once

#include "framework/base/Allocator.h"
#include "model/MenuItem.h"

#include <cstdint>
#include <vector>

class CLinkIndex {
public:
    // Brings the index up to date with the tree; returns the number of items.
    int Refresh(CMenuItemArray& arrItems);
    // The item with link number nIndex, or null when there is none. Inline,
    // so that a host's walk over an unchanged tree costs a comparison a number.
    CMenuItem* Find(CMenuItemArray& arrItems, int nIndex)
    {
        if (nIndex < 0)
            return nullptr;
        if (!IsCurrent(arrItems))
            Refresh(arrItems);
        const size_t n = static_cast<size_t>(nIndex);
        return n < m_items.size() ? m_items[n] : nullptr;
    }
    void Clear()
    {
        m_items.clear();
        m_pTop = nullptr;
    }

private:
    bool IsCurrent(const CMenuItemArray& arrItems) const
    {
        return m_pTop == &arrItems && m_nChanges == AfxGetArrayChangeCount();
    }

    // The framework's allocator, so that an exhausted heap raises
    // CMemoryException like every other container of the module.
    std::vector<CMenuItem*, FwAllocator<CMenuItem*>> m_items;
    const CMenuItemArray* m_pTop = nullptr; // the array walked; null: no walk yet
    uint64_t m_nChanges = 0;                // the change count the walk saw
};
