#include "model/MenuItem.h"

#include "model/ItemArchive.h"

#include <utility>

IMPLEMENT_SERIAL(CMenuItem, CObject, 1)

CMenuItem::CMenuItem()
    : m_bExpanded(1)
{
}

CMenuItem::CMenuItem(const CMenuItem& src)
    : CObject(),
      m_strText(src.m_strText),
      m_strURL(src.m_strURL),
      m_strTarget(src.m_strTarget),
      m_strIcon(src.m_strIcon),
      m_strTextCopy(src.m_strTextCopy),
      m_bExpanded(src.m_bExpanded)
{
    m_arrChildren.SetSize(src.m_arrChildren.GetSize());
    for (int i = 0; i < src.m_arrChildren.GetSize(); ++i)
        m_arrChildren.ElementAt(i) = src.m_arrChildren.GetAt(i);
}

CMenuItem::CMenuItem(CMenuItem&& src) noexcept = default;

CMenuItem& CMenuItem::operator=(const CMenuItem& src)
{
    if (this == &src)
        return *this;
    m_strText = src.m_strText;
    m_strURL = src.m_strURL;
    m_strTarget = src.m_strTarget;
    m_strIcon = src.m_strIcon;
    m_strTextCopy = src.m_strTextCopy;
    m_bExpanded = src.m_bExpanded;
    m_arrChildren.SetSize(src.m_arrChildren.GetSize());
    for (int i = 0; i < src.m_arrChildren.GetSize(); ++i)
        m_arrChildren.ElementAt(i) = src.m_arrChildren.GetAt(i);
    return *this;
}

CMenuItem& CMenuItem::operator=(CMenuItem&& src) noexcept = default;

CMenuItem::~CMenuItem() = default;

void CMenuItem::Serialize(CArchive& ar)
{
    ItemNesting nesting(ar);
    if (ar.IsStoring()) {
        StoreItemTexts(ar, {m_strText, m_strURL, m_strTarget, m_strIcon, m_strTextCopy});
        ar << static_cast<int32_t>(m_bExpanded);
    } else {
        LoadItemTexts(ar, {m_strText, m_strURL, m_strTarget, m_strIcon, m_strTextCopy});
        int32_t expanded;
        ar >> expanded;
        m_bExpanded = expanded;
    }
    SerializeItems(ar, m_arrChildren);
}
