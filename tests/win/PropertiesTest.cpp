// The module's property sheet as the host runs it: Properties with the host's
// window, closed by OK or by any of the ways of cancelling. The menu is
// edited through the General page's tree and buttons; the Style page's
// members are set directly.
#include "ModalDriver.h"
#include "TestWindows.h"
#include "ExtensionPtr.h"
#include "TestUtil.h"

#include "extension/OrvaneExtension.h"
#include "framework/win/Win.h"
#include "ui/PropertiesDlg.h"
#include "ui/PropertiesDlgIds.h"
#include "ui/StylePage.h"
#include "ui/StylePageIds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The sheet's pages, found through the objects attached to their windows.
CPropertyPage* PageObject(HWND hPage)
{
    // The cast is unchecked, so the handle must belong to a page of the sheet. A window with no
    // object attached gives null.
    return static_cast<CPropertyPage*>(CWnd::FromHandlePermanent(hPage));
}

// Succeeds while the General page is the one showing. The template ID is compared before the
// downcast, so with any other page in front the result is null and the caller has to test for it.
CPropertiesDlg* GeneralPage(HWND hSheet)
{
    CPropertyPage* pPage = PageObject(ModalDriver::CurrentPage(hSheet));
    return pPage && pPage->GetTemplateID() == IDD_PROPERTIES_GENERAL ? static_cast<CPropertiesDlg*>(pPage) : nullptr;
}

// The Style page has to be current, which is why callers send SelectPage(hSheet, 1) first. With
// the General page in front this returns null.
CStylePage* StylePage(HWND hSheet)
{
    CPropertyPage* pPage = PageObject(ModalDriver::CurrentPage(hSheet));
    return pPage && pPage->GetTemplateID() == IDD_PROPERTIES_STYLE ? static_cast<CStylePage*>(pPage) : nullptr;
}

void SelectPage(HWND hSheet, int nPage)
{
    // The index counts from zero: 0 is General and 1 is Style. The message is sent, not posted, so
    // the sheet has handled it before the next line looks for the current page.
    SendMessageW(hSheet, PSM_SETCURSEL, static_cast<WPARAM>(nPage), 0);
}

std::vector<std::wstring> TabTexts(HWND hSheet)
{
    HWND hTab = reinterpret_cast<HWND>(SendMessageW(hSheet, PSM_GETTABCONTROL, 0, 0));
    std::vector<std::wstring> texts;
    int nCount = static_cast<int>(SendMessageW(hTab, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < nCount; ++i) {
        // Cleared on each pass, so an item whose text can't be read adds an empty string and the
        // comparison fails on it, instead of on leftovers of the previous item.
        wchar_t text[64] = {};
        TCITEMW item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 64;
        SendMessageW(hTab, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        texts.push_back(text);
    }
    return texts;
}

std::vector<std::wstring> ComboEntries(HWND hCombo)
{
    std::vector<std::wstring> entries;
    int nCount = static_cast<int>(SendMessageW(hCombo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < nCount; ++i) {
        wchar_t text[64] = {};
        // CB_GETLBTEXT is told no buffer length, so an entry has to fit in 63 characters plus the
        // terminator.
        SendMessageW(hCombo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        entries.push_back(text);
    }
    return entries;
}

// Waits for the sheet to show its first page.
ModalDriver::Step WaitForSheet(HWND& hSheet)
{
    // The step returns false until the sheet is ready. It keeps a reference to the caller's
    // variable, which therefore has to be declared before the driver and outlive it.
    return [&hSheet](ModalDriver& d) {
        HWND hTop = d.Top();
        if (!hTop || !ModalDriver::IsPropertySheet(hTop) || !ModalDriver::CurrentPage(hTop))
            return false;
        // Set only when the top window is a property sheet that already has a page, so the steps
        // after this one can use the handle at once.
        hSheet = hTop;
        return true;
    };
}

// A sheet without an owner window opens in the middle of the screen's work
// area, not in its top-left corner.
TEST(PropertiesTest, WithoutAnOwnerTheSheetOpensCentredOnTheScreen)
{
    ExtensionPtr object = NewExtension();
    HWND hSheet = nullptr;
    // The steps are handed over before Properties is called, because that call is modal: they run
    // while it is still waiting for the sheet to close.
    ModalDriver driver({
        WaitForSheet(hSheet),
        [&](ModalDriver&) {
            EXPECT_EQ(GetWindow(hSheet, GW_OWNER), nullptr);
            RECT rect = {};
            GetWindowRect(hSheet, &rect);
            MONITORINFO monitor = {};
            monitor.cbSize = sizeof(monitor);
            GetMonitorInfoW(MonitorFromWindow(hSheet, MONITOR_DEFAULTTOPRIMARY), &monitor);
            const RECT& area = monitor.rcWork;
            // Halving whole pixels can move a centre by one. In a work area from 0 to 1024 a sheet
            // 401 wide may stand at 311 to 712, whose centre comes out as 511 against 512.
            EXPECT_NEAR((rect.left + rect.right) / 2, (area.left + area.right) / 2, 1);
            EXPECT_NEAR((rect.top + rect.bottom) / 2, (area.top + area.bottom) / 2, 1);
            // A sheet that filled the whole work area would also pass the centre checks, so its
            // corner must lie strictly inside as well.
            EXPECT_GT(rect.left, area.left);
            EXPECT_GT(rect.top, area.top);
            // Closing the sheet is what lets the Properties call below return.
            ModalDriver::PressSheetButton(hSheet, PSBTN_CANCEL);
            return true;
        },
    });
    object->Properties(nullptr);
    // The expectations sit inside the steps, so without this check a sheet that did not open would
    // leave them unrun and the test would pass.
    EXPECT_TRUE(driver.Finished());
}

TEST(PropertiesTest, ShowsTheSheetOverTheHostWithItsTwoPages)
{
    ExtensionPtr object = NewExtension();
    HostWindow host;
    HWND hSheet = nullptr;
    ModalDriver driver({
        WaitForSheet(hSheet),
        [&](ModalDriver&) {
            EXPECT_EQ(ModalDriver::Text(hSheet), L"Tresslin");
            EXPECT_EQ(GetWindow(hSheet, GW_OWNER), host.m_hWnd);
            EXPECT_FALSE(IsWindowEnabled(host.m_hWnd));
            HWND hHelp = GetDlgItem(hSheet, IDHELP);
            EXPECT_TRUE(hHelp && IsWindowVisible(hHelp));
            HWND hApply = GetDlgItem(hSheet, 0x3021);
            // Holds whether the button is missing or merely hidden.
            EXPECT_FALSE(hApply && IsWindowVisible(hApply));
            EXPECT_EQ(TabTexts(hSheet), (std::vector<std::wstring>{L"General", L"Style"}));

            CPropertiesDlg* pGeneral = GeneralPage(hSheet);
            // EXPECT followed by a plain test, not ASSERT: the ASSERT macros return without a
            // value, which a step returning bool can't do.
            EXPECT_NE(pGeneral, nullptr);
            if (!pGeneral)
                return true;
            EXPECT_TRUE(pGeneral->m_psp.dwFlags & PSP_HASHELP);
            // Compares addresses: the page works on the object's own site structure, not on a copy
            // of it.
            EXPECT_EQ(pGeneral->m_pDocument, &object->m_docSiteStructure);
            HWND hPage = pGeneral->m_hWnd;
            for (int nID : {IDC_MENU_TREE, IDC_MENU_ADD, IDC_MENU_EDIT, IDC_MENU_DELETE, IDC_MENU_COPY,
                     IDC_MENU_PASTE, IDC_MENU_MOVE_UP, IDC_MENU_MOVE_DOWN, IDC_MENU_MOVE_LEFT, IDC_MENU_MOVE_RIGHT})
                EXPECT_NE(GetDlgItem(hPage, nID), nullptr) << nID;
            // The tree's window must be attached to the page's own member, so that calls on
            // m_ctrlTree reach the control on screen.
            EXPECT_EQ(CWnd::FromHandlePermanent(GetDlgItem(hPage, IDC_MENU_TREE)), &pGeneral->m_ctrlTree);

            SelectPage(hSheet, 1);
            CStylePage* pStyle = StylePage(hSheet);
            EXPECT_NE(pStyle, nullptr);
            if (!pStyle)
                return true;
            EXPECT_TRUE(pStyle->m_psp.dwFlags & PSP_HASHELP);
            EXPECT_STREQ(pStyle->GetRuntimeClass()->m_lpszClassName, "CStylePage");
            EXPECT_EQ(ComboEntries(GetDlgItem(pStyle->m_hWnd, IDC_STYLE_FONT_STYLE)),
                (std::vector<std::wstring>{L"normal", L"italic", L"bold", L"bold italic"}));
            EXPECT_EQ(ComboEntries(GetDlgItem(pStyle->m_hWnd, IDC_STYLE_ANIMATION)),
                (std::vector<std::wstring>{L"none", L"slide"}));
            std::vector<std::wstring> easings = ComboEntries(GetDlgItem(pStyle->m_hWnd, IDC_STYLE_EASING));
            EXPECT_EQ(easings.size(), 33u);
            // Guards the indexing, so a shorter list fails on its size without reading past its
            // end; 32 is the last index of 33 entries.
            if (easings.size() == 33u) {
                EXPECT_EQ(easings[0], L"linear");
                EXPECT_EQ(easings[2], L"jswing");
                EXPECT_EQ(easings[32], L"easeInOutBounce");
            }
            ModalDriver::PressSheetButton(hSheet, PSBTN_CANCEL);
            return true;
        },
    });
    object->Properties(host.m_hWnd);
    EXPECT_TRUE(driver.Finished());
    // The host was disabled while the sheet was up and must be usable again once Properties has
    // returned.
    EXPECT_TRUE(IsWindowEnabled(host.m_hWnd));
    EXPECT_FALSE(IsWindow(hSheet));
}

TEST(PropertiesTest, PagesReceiveCopiesOfTheMenuAndTheSettings)
{
    ExtensionPtr object = NewExtension();
    object->m_strFontName = _T("Verdana");
    object->m_nEasing = 5;
    HostWindow host;
    HWND hSheet = nullptr;
    ModalDriver driver({
        WaitForSheet(hSheet),
        [&](ModalDriver&) {
            CPropertiesDlg* pGeneral = GeneralPage(hSheet);
            EXPECT_NE(pGeneral, nullptr);
            if (pGeneral) {
                EXPECT_EQ(pGeneral->m_arrItems.GetSize(), 4);
                // Comparing the stored bytes covers the item together with its children; the next
                // line then shows that the equal item is a separate one.
                EXPECT_EQ(Store(pGeneral->m_arrItems[1]), Store(object->m_arrItems[1])); // BLOG and below
                EXPECT_NE(&pGeneral->m_arrItems[1], &object->m_arrItems[1]);
            }
            SelectPage(hSheet, 1);
            CStylePage* pStyle = StylePage(hSheet);
            EXPECT_NE(pStyle, nullptr);
            if (pStyle) {
                CMenuSettings expected = DefaultSettings();
                expected.m_strFontName = _T("Verdana");
                expected.m_nEasing = 5;
                // The cast narrows the page to its CMenuSettings base, so the comparison covers
                // the settings and none of the page's window state.
                EXPECT_EQ(static_cast<const CMenuSettings&>(*pStyle), expected);
            }
            ModalDriver::PressSheetButton(hSheet, PSBTN_CANCEL);
            return true;
        },
    });
    object->Properties(host.m_hWnd);
    EXPECT_TRUE(driver.Finished());
}

// Every setting of the Style page changed, with the reserved ones given.
CMenuSettings EditedSettings(int nReserved1, int nReserved2, int nReserved3)
{
    // The four colours differ from one another, and so do the four paddings, so a value copied
    // into the wrong member shows up. Designated initialisers have to stay in the order in which
    // the members are declared.
    return {.m_strFontName = _T("Tahoma"), .m_nFontSize = 14, .m_nReserved1 = nReserved1,
            .m_clrText = 0x123456, .m_clrTextHover = 0x040506, .m_clrBackground = 0x010203,
            .m_clrBackgroundHover = 0x070809, .m_nFontStyle = 3, .m_nReserved2 = nReserved2,
            .m_nPaddingLeft = 33, .m_nPaddingTop = 1, .m_nPaddingRight = 150, .m_nPaddingBottom = 2,
            .m_nAnimation = 0, .m_nDuration = 450, .m_nEasing = 2, .m_nReserved3 = nReserved3};
}

// The menu loses "HOME" through the tree and its Delete button, and every
// style setting changes (the reserved ones too, which the sheet must not copy
// back).
void EditBothPages(HWND hSheet)
{
    HWND hPage = ModalDriver::CurrentPage(hSheet);
    HWND hTree = GetDlgItem(hPage, IDC_MENU_TREE);
    // The menu's items hang below a single root node, so the first item is the root's first child.
    // A missing tree or an empty menu leaves this null and is reported below.
    HTREEITEM hHome = hTree ? TreeView_GetChild(hTree, TreeView_GetRoot(hTree)) : nullptr;
    if (hHome) {
        TreeView_SelectItem(hTree, hHome);
        // The same notification a click on the button sends to its parent. Being sent, it has been
        // handled before the page is switched.
        SendMessageW(hPage, WM_COMMAND, MAKEWPARAM(IDC_MENU_DELETE, BN_CLICKED),
            reinterpret_cast<LPARAM>(GetDlgItem(hPage, IDC_MENU_DELETE)));
    } else {
        ADD_FAILURE() << "no menu on the General page";
    }
    SelectPage(hSheet, 1);
    // Fetched while the Style page is showing, since StylePage gives null once the first page is
    // back; the pointer is then used after the switch.
    CStylePage* pStyle = StylePage(hSheet);
    // Back to the first page, so that the Style page has been left before
    // its members change.
    SelectPage(hSheet, 0);
    if (!pStyle) {
        ADD_FAILURE() << "no Style page";
        return;
    }
    // Assigns only the settings part of the page. The negative reserved values differ from the 7,
    // 8 and 9 that the OK test puts in the object, so copying them back would be noticed.
    static_cast<CMenuSettings&>(*pStyle) = EditedSettings(-1, -2, -3);
}

TEST(PropertiesTest, OkCopiesEverythingBackAndRecordsTheFontSizeOfTheCurrentBreakpoint)
{
    ExtensionPtr object = NewExtension();
    object->m_nCurrentBreakpoint = 768;
    object->m_nReserved1 = 7;
    object->m_nReserved2 = 8;
    object->m_nReserved3 = 9;
    HostWindow host;
    HWND hSheet = nullptr;
    ModalDriver driver({
        WaitForSheet(hSheet),
        [&](ModalDriver&) {
            EditBothPages(hSheet);
            ModalDriver::PressSheetButton(hSheet, PSBTN_OK);
            return true;
        },
    });
    object->Properties(host.m_hWnd);
    EXPECT_TRUE(driver.Finished());

    // One fewer than the four items of a new object. ASSERT stops the test here, because the next
    // lines index the array.
    ASSERT_EQ(object->m_arrItems.GetSize(), 3);
    EXPECT_EQ(object->m_arrItems[0].m_strText, _T("BLOG"));
    EXPECT_EQ(object->m_arrItems[0].m_arrChildren.GetSize(), 4);
    // The edited values arrive, but the reserved ones are still the object's own 7, 8 and 9, not
    // the page's -1, -2 and -3.
    EXPECT_EQ(SettingsOf(*object), EditedSettings(7, 8, 9));
    EXPECT_EQ(object->m_nCurrentBreakpoint, 768);

    CString value;
    // A new object holds one entry, "-1" with size 10. OK adds "768" with the edited size 14 and
    // must leave the first entry as it was.
    EXPECT_EQ(object->m_mapBreakpoints.GetCount(), 2);
    EXPECT_TRUE(object->m_mapBreakpoints.Lookup(_T("768"), value));
    EXPECT_EQ(value, _T("14"));
    EXPECT_TRUE(object->m_mapBreakpoints.Lookup(_T("-1"), value));
    EXPECT_EQ(value, _T("10"));
}

TEST(PropertiesTest, OkWithoutChangesKeepsEverythingAndRecordsTheCurrentFontSize)
{
    ExtensionPtr object = NewExtension();
    object->m_nCurrentBreakpoint = 480;
    object->m_nFontSize = 12;
    object->m_nReserved1 = 7;
    ExtensionPtr expected = NewExtension();
    expected->m_nCurrentBreakpoint = 480;
    expected->m_nFontSize = 12;
    expected->m_nReserved1 = 7;
    // The expected state is built without a sheet: OK on untouched pages must amount to this one
    // call, which records size 12 for breakpoint 480.
    expected->StoreBreakpointData();

    HostWindow host;
    HWND hSheet = nullptr;
    ModalDriver driver({
        WaitForSheet(hSheet),
        [&](ModalDriver&) {
            ModalDriver::PressSheetButton(hSheet, PSBTN_OK);
            return true;
        },
    });
    object->Properties(host.m_hWnd);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(ToHex(Store(*object)), ToHex(Store(*expected)));
}

TEST(PropertiesTest, CancelEscapeAndTheCloseBoxChangeNothing)
{
    enum Way { kCancel, kEscape, kCloseBox };
    for (Way way : {kCancel, kEscape, kCloseBox}) {
        SCOPED_TRACE(way);
        ExtensionPtr object = NewExtension();
        object->m_nCurrentBreakpoint = 768;
        // Taken after the breakpoint is set, so any difference found later comes from the sheet.
        Bytes before = Store(*object);
        HostWindow host;
        HWND hSheet = nullptr;
        ModalDriver driver({
            WaitForSheet(hSheet),
            [&](ModalDriver&) {
                // Real edits are made first; otherwise an unchanged object would prove nothing
                // about cancelling.
                EditBothPages(hSheet);
                HWND hFocus = GetFocus();
                switch (way) {
                case kCancel:
                    ModalDriver::PressSheetButton(hSheet, PSBTN_CANCEL);
                    break;
                case kEscape:
                    // Through the sheet's own keyboard handling in the modal loop.
                    if (!hFocus || !IsChild(hSheet, hFocus))
                        hFocus = ModalDriver::CurrentPage(hSheet);
                    // Posted so that the modal loop fetches it and can treat it as a dialog key. A
                    // sent message would go straight to the window procedure and pass the loop by.
                    PostMessageW(hFocus, WM_KEYDOWN, VK_ESCAPE, 0);
                    break;
                case kCloseBox:
                    PostMessageW(hSheet, WM_SYSCOMMAND, SC_CLOSE, 0);
                    break;
                }
                return true;
            },
        });
        object->Properties(host.m_hWnd);
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(ToHex(Store(*object)), ToHex(before));
        // OK would have made this two by adding an entry for 768.
        EXPECT_EQ(object->m_mapBreakpoints.GetCount(), 1);
        EXPECT_TRUE(IsWindowEnabled(host.m_hWnd));
    }
}

} // namespace
