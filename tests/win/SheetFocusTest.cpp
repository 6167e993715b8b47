// The keyboard focus in the sheet: whichever way a page is chosen, the focus
// goes into it (to the control that last had it there, or to its first tab
// stop) and never stays on the page just hidden; a button that turns itself
// off hands the focus to the tree. These run alone: another program's new
// window may take the activation, and with it the focus.
#include "ExtensionPtr.h"
#include "MenuTreeDriver.h"

#include "TestUtil.h"

#include "ui/StylePageIds.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

enum class Way { kCtrlTab, kCtrlPage, kTabClick };

// Chooses the page next to the current one (or the one before) as a user does.
void ChoosePage(HWND hSheet, HWND hFocus, Way way, bool bBack)
{
    switch (way) {
    case Way::kCtrlTab:
        HoldKey(VK_CONTROL, true);
        HoldKey(VK_SHIFT, bBack);
        PostKey(hFocus, VK_TAB);
        break;
    case Way::kCtrlPage:
        HoldKey(VK_CONTROL, true);
        PostKey(hFocus, bBack ? VK_PRIOR : VK_NEXT);
        break;
    case Way::kTabClick: {
        HWND hTabs = PropSheet_GetTabControl(hSheet);
        int nTab = TabCtrl_GetCurSel(hTabs) + (bBack ? -1 : 1);
        RECT tab = {};
        TabCtrl_GetItemRect(hTabs, nTab, &tab);
        PostClick(hTabs, {(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2});
        break;
    }
    }
}

void ReleaseKeys()
{
    HoldKey(VK_CONTROL, false);
    HoldKey(VK_SHIFT, false);
}

TEST(SheetFocusTest, TheFocusFollowsThePageWhicheverWayItIsChosen)
{
    struct Case {
        const char* pszWay;
        Way way;
    };
    const Case cases[] = {
        {"Ctrl+Tab",      Way::kCtrlTab},
        {"Ctrl+PageDown", Way::kCtrlPage},
        {"a tab click",   Way::kTabClick},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWay);
        ExtensionPtr object = NewExtension();
        object->m_arrItems = ParseMenu(L"A B");
        GeneralPage page;
        HWND hAdd = nullptr;
        HWND hStyle = nullptr;
        RunSheet(*object, page, {
            [&](ModalDriver&) {
                hAdd = GetDlgItem(page.hPage, IDC_MENU_ADD);
                FocusControl(page.hSheet, hAdd);
                return true;
            },
            [&](ModalDriver& d) {
                EXPECT_EQ(d.LastFocus(), hAdd);
                ChoosePage(page.hSheet, hAdd, c.way, false);
                return true;
            },
            [&](ModalDriver& d) {
                ReleaseKeys();
                hStyle = ModalDriver::CurrentPage(page.hSheet);
                if (hStyle == page.hPage)
                    return false;
                // The Style page's first tab stop, the font list.
                EXPECT_EQ(d.LastFocus(), GetDlgItem(hStyle, IDC_STYLE_FONT));
                EXPECT_TRUE(IsWindowVisible(d.LastFocus()));
                ChoosePage(page.hSheet, d.LastFocus(), c.way, true);
                return true;
            },
            [&](ModalDriver& d) {
                ReleaseKeys();
                if (ModalDriver::CurrentPage(page.hSheet) != page.hPage)
                    return false;
                EXPECT_EQ(d.LastFocus(), hAdd); // where it was on this page
                page.PressOk();
                return true;
            },
        });
        ReleaseKeys();
    }
}

// Space on the focused Move Down button until the item is last: the button
// turns itself off, and the focus goes to the tree, where Tab and the arrows
// go on working.
TEST(SheetFocusTest, TheFocusLeavesAMoveButtonThatTurnsItselfOff)
{
    struct Case {
        int nButton;
        const wchar_t* pszSelect;
        int nPresses;
        const wchar_t* pszAfter;
    };
    const Case cases[] = {
        {IDC_MENU_MOVE_DOWN,  L"A",   2, L"B C A"},
        {IDC_MENU_MOVE_UP,    L"C",   2, L"C A B"},
        {IDC_MENU_MOVE_RIGHT, L"B",   1, L"A(B) C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.nButton);
        ExtensionPtr object = NewExtension();
        object->m_arrItems = ParseMenu(L"A B C");
        GeneralPage page;
        int nPressed = 0;
        RunSheet(*object, page, {
            [&](ModalDriver&) {
                EXPECT_TRUE(page.Select(c.pszSelect));
                return true;
            },
            [&](ModalDriver&) {
                FocusControl(page.hSheet, GetDlgItem(page.hPage, c.nButton));
                return true;
            },
            [&](ModalDriver& d) {
                EXPECT_EQ(d.LastFocus(), GetDlgItem(page.hPage, c.nButton));
                PostKey(d.LastFocus(), VK_SPACE);
                return ++nPressed == c.nPresses;
            },
            [&](ModalDriver& d) {
                EXPECT_EQ(TreeShape(page.hTree), c.pszAfter);
                EXPECT_FALSE(page.IsEnabled(c.nButton));
                EXPECT_EQ(d.LastFocus(), page.hTree);
                page.PressOk();
                return true;
            },
        });
    }
}

} // namespace
