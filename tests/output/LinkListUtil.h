// Helpers of the link-list tests: menus whose links name their items, and
// the search from the top that the list's numbers must agree with.
#pragma once

#include "OutputTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace outtest {

// The search from the top that defines the numbering: pre-order, the counter
// starting at -1, through the exported GetMenuItem.
inline CMenuItem* ReferenceFind(COrvaneExtension& ext, int nIndex)
{
    int counter = -1;
    for (int i = 0; i < ext.m_arrItems.GetSize(); ++i) {
        CMenuItem* pItem = &ext.m_arrItems.ElementAt(i);
        if (++counter == nIndex)
            return pItem;
        if (CMenuItem* pFound = ext.GetMenuItem(nIndex, counter, pItem))
            return pFound;
    }
    return nullptr;
}

inline int CountItems(const CMenuItemArray& items)
{
    int count = items.GetSize();
    for (int i = 0; i < items.GetSize(); ++i)
        count += CountItems(items.GetAt(i).m_arrChildren);
    return count;
}

// Every number from -2 to two past the end: GetURL against the reference.
inline void ExpectListMatchesReference(COrvaneExtension& ext, const char* where)
{
    const int total = CountItems(ext.m_arrItems);
    for (int n = -2; n < total + 2; ++n) {
        CMenuItem* pExpected = ReferenceFind(ext, n);
        EXPECT_EQ(Utf8(ext.GetURL(n)), pExpected ? Utf8(pExpected->m_strURL) : std::string()) << where << ", number " << n;
    }
}

// Names every item's link after its text, so that a number shows which item
// it found.
inline void LinkToText(CMenuItemArray& items)
{
    for (int i = 0; i < items.GetSize(); ++i) {
        CMenuItem& item = items.ElementAt(i);
        item.m_strURL = item.m_strText;
        LinkToText(item.m_arrChildren);
    }
}

inline std::vector<std::string> AllURLs(COrvaneExtension& ext)
{
    std::vector<std::string> urls;
    const int count = ext.GetURLCount();
    for (int n = 0; n < count; ++n)
        urls.push_back(Utf8(ext.GetURL(n)));
    return urls;
}

inline void SetBlogMenu(COrvaneExtension& ext)
{
    SetItems(ext, {
        {"HOME"},
        {"BLOG", "", "", "", {
            {"Design", "", "", "", {{"Sub Menu 1"}, {"Sub Menu 2"}, {"Sub Menu 3"}}},
            {"HTML"},
        }},
        {"ABOUT"},
    });
    LinkToText(ext.m_arrItems);
}

} // namespace outtest
