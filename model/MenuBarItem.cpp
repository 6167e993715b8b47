/*
 * Stores and loads the clipboard form of a menu item, and converts whole subtrees between it and
 * CMenuItem by recursion over the children. Both conversions append to target's children and never
 * clear them, so a target that already has some keeps them in front.
 */
#include "model/MenuBarItem.h"

#include "model/ItemArchive.h"
#include "model/ItemTexts.h"

IMPLEMENT_SERIAL(CMenuBarItem, CObject, 1)

CMenuBarItem::CMenuBarItem() = default;

CMenuBarItem::CMenuBarItem(const CMenuBarItem& src) = default;
CMenuBarItem::CMenuBarItem(CMenuBarItem&& src) noexcept = default;
CMenuBarItem& CMenuBarItem::operator=(const CMenuBarItem& src) = default;
CMenuBarItem& CMenuBarItem::operator=(CMenuBarItem&& src) noexcept = default;
CMenuBarItem::~CMenuBarItem() = default;

void CMenuBarItem::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        StoreItemRecord(ar, *this);
        return;
    }
    // Tested before ItemNesting raises the count; afterwards it would no longer be 0, even for the
    // outermost record.
    CArenaScope arena(ar.Nesting() == 0);
    ItemNesting nesting(ar);
    LoadItemTexts(ar, *this);
    SerializeItems(ar, m_arrChildren);
}

void ToClipboardItem(const CMenuItem& source, CMenuBarItem& target)
{
    CopyItemTexts(source, target);
    for (int i = 0; i < source.m_arrChildren.GetSize(); ++i) {
        CMenuBarItem child;
        ToClipboardItem(source.m_arrChildren.GetAt(i), child);
        target.m_arrChildren.Add(child);
    }
}

void AppendFromClipboardItem(const CMenuBarItem& source, CMenuItem& target)
{
    for (int i = 0; i < source.m_arrChildren.GetSize(); ++i) {
        const CMenuBarItem& from = source.m_arrChildren.GetAt(i);
        CMenuItem item;
        // Copies no flag, so item keeps the expanded state its constructor set.
        CopyItemTexts(from, item);
        AppendFromClipboardItem(from, item);
        target.m_arrChildren.Add(item);
    }
}
