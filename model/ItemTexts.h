// The five texts that every form of a menu item holds (the item, the
// clipboard item, the editor's copies), in record order: text, URL, target,
// icon, text copy. Code that handles them together goes through these, so
// the list is written once.
#pragma once

#include <tuple>

// The five texts of item, as references (const for a const item).
template <class ITEM>
auto ItemTextsOf(ITEM& item)
{
    return std::tie(item.m_strText, item.m_strURL, item.m_strTarget, item.m_strIcon, item.m_strTextCopy);
}

// Copies the five texts of one item form into another; the children and any
// other member stay as they are.
template <class FROM, class TO>
void CopyItemTexts(const FROM& from, TO& to)
{
    ItemTextsOf(to) = ItemTextsOf(from);
}
