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
    ItemNesting nesting(ar);
    if (ar.IsStoring()) {
        StoreItemTexts(ar, *this);
        ar << static_cast<int32_t>(m_bExpanded);
    } else {
        LoadItemTexts(ar, *this);
        int32_t expanded;
        ar >> expanded;
        m_bExpanded = expanded;
    }
    SerializeItems(ar, m_arrChildren);
}
