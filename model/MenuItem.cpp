/*
 * Stores and loads a menu tree node with its subtree: storing writes one measured block, while
 * loading reads field by field and recurses through SerializeItems.
 */
#include "model/MenuItem.h"

#include "model/ItemArchive.h"

#include <utility>

IMPLEMENT_SERIAL(CMenuItem, CObject, 1)

CMenuItem::CMenuItem()
    : m_bExpanded(1)
{
}

CMenuItem::CMenuItem(const CMenuItem& src) = default;
CMenuItem::CMenuItem(CMenuItem&& src) noexcept = default;
CMenuItem& CMenuItem::operator=(const CMenuItem& src) = default;
CMenuItem& CMenuItem::operator=(CMenuItem&& src) noexcept = default;
CMenuItem::~CMenuItem() = default;

void CMenuItem::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        StoreItemRecord(ar, *this);
        return;
    }
    // Must precede ItemNesting, which raises the count that marks the outermost record.
    CArenaScope arena(ar.Nesting() == 0);
    ItemNesting nesting(ar);
    LoadItemTexts(ar, *this);
    int32_t expanded;
    ar >> expanded;
    m_bExpanded = expanded;
    SerializeItems(ar, m_arrChildren);
}
