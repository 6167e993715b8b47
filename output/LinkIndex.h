// CLinkIndex: the menu items in link-number order (depth-first pre-order), so
// that a host walking every number costs one walk of the tree rather than one
// search from the top per number.
//
// The tree is public (a host may edit m_arrItems and any item's children
// between two calls), so an entry is trusted only after checking what it
// depends on:
// - Refresh, called by GetURLCount, compares the whole index with the tree in
//   one pre-order walk (the walk the count needs anyway) and rebuilds from
//   the first difference. After it the index is exact.
// - Find checks the chain of arrays from m_arrItems down to the wanted item:
//   each must still have the storage address and element count recorded.
//   An array on that chain that grew, shrank or moved fails the check, and
//   the index is refreshed before answering; so is a number past the end of
//   the index. The check costs the item's depth and makes every pointer
//   handed out point into live storage.
// An edit that leaves every array on the chain as it was (an earlier
// sibling's subtree changing size, say) is seen only by the next Refresh.
// The numbers hold only while the tree keeps its shape, and a host takes the
// count first and edits nothing while it walks, so that case lies outside
// any walk.
#pragma once

#include "framework/base/Allocator.h"
#include "model/MenuItem.h"

#include <vector>

class CLinkIndex {
public:
    // Brings the index up to date with the tree; returns the number of items.
    int Refresh(CMenuItemArray& arrItems);
    // The item with link number nIndex, or null when there is none.
    CMenuItem* Find(CMenuItemArray& arrItems, int nIndex);
    void Clear() { m_entries.clear(); }

private:
    struct Entry {
        CMenuItem* pItem;
        int nParent;                // entry of the parent item, -1 at the top level
        const CMenuItem* pSiblings; // storage of the array holding the item
        int nSiblings;              // its element count
        bool operator==(const Entry&) const = default;
    };

    bool ChainIsCurrent(CMenuItemArray& arrItems, int nIndex);

    // The framework's allocator, so that an exhausted heap raises
    // CMemoryException like every other container of the module.
    std::vector<Entry, FwAllocator<Entry>> m_entries;
    std::vector<int, FwAllocator<int>> m_chain; // scratch for ChainIsCurrent
};
