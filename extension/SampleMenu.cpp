/*
 * Builds the starting menu from the bottom up: an item gets its children before it is itself added
 * to an array, and the top-level items go in last, behind whatever arrItems already holds.
 */
#include "extension/SampleMenu.h"

namespace {

CMenuItem Item(LPCWSTR text)
{
    CMenuItem item;
    item.m_strText = text;
    return item;
}

// The three children get none of their own, so the menu ends at its third level.
CMenuItem WithSubMenus(LPCWSTR text)
{
    CMenuItem item = Item(text);
    for (LPCWSTR sub : {_T("Sub Menu 1"), _T("Sub Menu 2"), _T("Sub Menu 3")}) {
        CMenuItem child = Item(sub);
        item.m_arrChildren.Add(child);
    }
    return item;
}

} // namespace

void AppendSampleMenu(CMenuItemArray& arrItems)
{
    CMenuItem home = Item(_T("HOME"));
    CMenuItem blog = Item(_T("BLOG"));
    for (LPCWSTR text : {_T("Design"), _T("HTML"), _T("CSS"), _T("JavaScript")}) {
        CMenuItem child = WithSubMenus(text);
        blog.m_arrChildren.Add(child);
    }
    CMenuItem work = Item(_T("WORK"));
    for (LPCWSTR text : {_T("Web Design"), _T("Typography"), _T("Applications")}) {
        CMenuItem child = WithSubMenus(text);
        work.m_arrChildren.Add(child);
    }
    CMenuItem about = Item(_T("ABOUT"));
    arrItems.Add(home);
    arrItems.Add(blog);
    arrItems.Add(work);
    arrItems.Add(about);
}
