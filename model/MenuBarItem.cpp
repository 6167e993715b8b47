#include "model/MenuBarItem.h"

#include "model/ItemArchive.h"

IMPLEMENT_SERIAL(CMenuBarItem, CObject, 1)

CMenuBarItem::CMenuBarItem() = default;

CMenuBarItem::CMenuBarItem(const CMenuBarItem& src)
    : CObject()
{
    *this = src;
}

CMenuBarItem::CMenuBarItem(CMenuBarItem&& src) noexcept = default;

CMenuBarItem& CMenuBarItem::operator=(const CMenuBarItem& src)
{
    if (this == &src)
        return *this;
    m_strText = src.m_strText;
    m_strURL = src.m_strURL;
    m_strTarget = src.m_strTarget;
    m_strIcon = src.m_strIcon;
    m_strTextCopy = src.m_strTextCopy;
    m_arrChildren.SetSize(src.m_arrChildren.GetSize());
    for (int i = 0; i < src.m_arrChildren.GetSize(); ++i)
        m_arrChildren.ElementAt(i) = src.m_arrChildren.GetAt(i);
    return *this;
}

CMenuBarItem& CMenuBarItem::operator=(CMenuBarItem&& src) noexcept = default;

CMenuBarItem::~CMenuBarItem() = default;

void CMenuBarItem::Serialize(CArchive& ar)
{
    ItemNesting nesting(ar);
    if (ar.IsStoring())
        StoreItemTexts(ar, {m_strText, m_strURL, m_strTarget, m_strIcon, m_strTextCopy});
    else
        LoadItemTexts(ar, {m_strText, m_strURL, m_strTarget, m_strIcon, m_strTextCopy});
    SerializeItems(ar, m_arrChildren);
}

namespace {

template <class FROM, class TO>
void CopyTexts(const FROM& from, TO& to)
{
    to.m_strText = from.m_strText;
    to.m_strURL = from.m_strURL;
    to.m_strTarget = from.m_strTarget;
    to.m_strIcon = from.m_strIcon;
    to.m_strTextCopy = from.m_strTextCopy;
}

} // namespace

void ToClipboardItem(const CMenuItem& source, CMenuBarItem& target)
{
    CopyTexts(source, target);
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
        CopyTexts(from, item);
        AppendFromClipboardItem(from, item);
        target.m_arrChildren.Add(item);
    }
}
