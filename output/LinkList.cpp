/*
 * Walks the item tree recursively, one call per array or item, without keeping anything between
 * calls.
 */
#include "output/LinkList.h"

int CountLinksBelow(const CMenuItem& item)
{
    int count = item.m_arrChildren.GetSize();
    for (int i = 0; i < item.m_arrChildren.GetSize(); ++i)
        count += CountLinksBelow(item.m_arrChildren.GetAt(i));
    return count;
}

CMenuItem* FindNumberedItem(CMenuItemArray& arrItems, int nIndex, int& nCount)
{
    for (int i = 0; i < arrItems.GetSize(); ++i) {
        CMenuItem* pChild = &arrItems.ElementAt(i);
        // Counted before its children: from 0, a first item with two children is 1, they are 2 and
        // 3.
        ++nCount;
        if (nCount == nIndex)
            return pChild;
        if (CMenuItem* pFound = FindNumberedItem(pChild->m_arrChildren, nIndex, nCount))
            return pFound;
    }
    return nullptr;
}
