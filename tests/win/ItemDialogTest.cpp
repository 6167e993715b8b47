// The item dialog, opened from the General page by Add or Edit as a user
// opens it: its link-row states, bookmarks, targets, icon and the link it
// stores on OK.
#include "ExtensionPtr.h"
#include "MenuTreeDriver.h"
#include "TestUtil.h"

#include "framework/win/App.h"
#include "ui/AddChildItemDlgIds.h"
#include "ui/SelectPageDlgIds.h"

#include <dlgs.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Drives the real item dialog through the property sheet and checks both what it shows and what
// ends up in the stored menu item. RunItemDialogSteps builds an extension with this site and one
// item, then queues steps that open the dialog, act on it, close it and press the sheet's OK. A
// step that returns false is tried again on a later tick, which is how the tests wait for windows
// to appear, close or take the focus. Keys and clicks are posted, so their effect is checked in
// the step after the one that sent them. The site has a page "news" with three bookmarks inside a
// folder and the current page "Home" with one.
const wchar_t* const kSite =
    L"<site>"
    L"<folder name=\"Archive\">"
    L"<page name=\"news\" url=\"./news.html\"><bookmark name=\"a\"/><bookmark name=\"b\"/><bookmark name=\"top\"/></page>"
    L"</folder>"
    L"<page name=\"Home\" url=\"./index.html\" current_page=\"true\"><bookmark name=\"intro\"/></page>"
    L"</site>";

using DialogStep = std::function<bool(ModalDriver& driver, HWND hDialog)>;

// Opens the item dialog on the menu's only item "A" (Edit) or on "Menu"
// (Add), runs the steps on it one a tick (each until it returns true),
// presses the dialog's OK (or Cancel) and the sheet's OK. Returns the menu's
// first item afterwards; gives the sheet's window where asked.
CMenuItem RunItemDialogSteps(const CMenuItem& item, bool bAdd, std::vector<DialogStep> steps, HWND* phSheet = nullptr,
                             bool bOk = true, const wchar_t* pszSite = kSite)
{
    ExtensionPtr object = NewExtension();
    object->SetSiteStructure(pszSite);
    // One item at index 0 is the fixed start: Edit changes it in place, and an added item is
    // looked for at index 1.
    object->m_arrItems.SetSize(1);
    object->m_arrItems[0] = item;
    GeneralPage page;
    // Filled by the second step once the dialog exists; the later steps capture it by reference
    // and so see the window rather than this null.
    HWND hDialog = nullptr;
    std::vector<ModalDriver::Step> driverSteps = {
        [&](ModalDriver&) {
            // The sheet's window exists only once the sheet runs, so it is handed out here, ahead
            // of the caller's own steps.
            if (phSheet)
                *phSheet = page.hSheet;
            // The empty text stands for the "Menu" root. For Edit, the item is found by its text,
            // so that text must not be empty.
            EXPECT_TRUE(page.Select(bAdd ? L"" : item.m_strText.GetString()));
            page.Press(bAdd ? IDC_MENU_ADD : IDC_MENU_EDIT);
            return true;
        },
        [&](ModalDriver&) { return (hDialog = ThreadDialogWith(IDC_ITEM_TEXT)) != nullptr; },
    };
    // Each step is copied into its wrapper because the loop variable ends with the loop, while
    // hDialog is taken by reference because it is still null at this point.
    for (DialogStep& step : steps)
        driverSteps.push_back([&hDialog, step](ModalDriver& d) { return step(d, hDialog); });
    driverSteps.push_back([&](ModalDriver&) {
        ModalDriver::PostCommand(hDialog, bOk ? IDOK : IDCANCEL);
        return true;
    });
    // The sheet's OK has to wait until the item dialog is gone, or it would be pressed while the
    // dialog is still open above it.
    driverSteps.push_back([&](ModalDriver&) { return !IsWindow(hDialog); });
    driverSteps.push_back([&](ModalDriver&) {
        page.PressOk();
        return true;
    });
    // The steps refer to locals of this function, so they all have to run before it returns; the
    // items are read only afterwards.
    RunSheet(*object, page, std::move(driverSteps));
    // An Add that was cancelled leaves a single item, and the caller then gets an empty one.
    if (bAdd)
        return object->m_arrItems.GetSize() > 1 ? object->m_arrItems[1] : CMenuItem();
    return object->m_arrItems.GetSize() > 0 ? object->m_arrItems[0] : CMenuItem();
}

using DialogAction = std::function<void(HWND hDialog)>;

// The same with one action on the open dialog.
CMenuItem RunItemDialog(const CMenuItem& item, bool bAdd, const DialogAction& action, bool bOk = true)
{
    // The action can be captured by reference because the whole run ends before this call returns.
    return RunItemDialogSteps(item, bAdd, {[&action](ModalDriver&, HWND hDialog) {
        action(hDialog);
        return true;
    }}, nullptr, bOk);
}

CMenuItem Item(const wchar_t* pszURL, const wchar_t* pszTarget = L"")
{
    CMenuItem item;
    // "A" is also the text by which the Edit run finds the item in the tree.
    item.m_strText = _T("A");
    item.m_strTextCopy = _T("A");
    item.m_strURL = pszURL;
    item.m_strTarget = pszTarget;
    return item;
}

// The shown controls of the link row, by name.
std::wstring ShownLinkRow(HWND hDialog)
{
    struct Control {
        int nID;
        const wchar_t* pszName;
    };
    const Control controls[] = {
        {IDC_ITEM_URL, L"url"},           {IDC_ITEM_PAGE_NAME, L"page"},   {IDC_ITEM_FILE_NAME, L"file"},
        {IDC_ITEM_SMART_LINK, L"special"}, {IDC_ITEM_SELECT_PAGE, L"select"}, {IDC_ITEM_BROWSE, L"browse"},
    };
    // Names are joined in the table's order, not by screen position, so the expected strings read
    // "page select" or "file browse".
    std::wstring shown;
    for (const Control& c : controls) {
        // IsWindowVisible also asks for visible parents, so this works only while the dialog
        // itself is shown.
        if (!IsWindowVisible(GetDlgItem(hDialog, c.nID)))
            continue;
        if (!shown.empty())
            shown += L" ";
        shown += c.pszName;
    }
    return shown;
}

int Selection(HWND hDialog, int nID)
{
    // Gives -1 when nothing is selected, which the smartlink case expects of the link-type list.
    return static_cast<int>(SendDlgItemMessageW(hDialog, nID, CB_GETCURSEL, 0, 0));
}

bool Enabled(HWND hDialog, int nID)
{
    return IsWindowEnabled(GetDlgItem(hDialog, nID)) != FALSE;
}

std::wstring ItemText(HWND hDialog, int nID)
{
    return ModalDriver::Text(GetDlgItem(hDialog, nID));
}

// Picks a list entry as the user does: the selection, then its notification.
void Pick(HWND hDialog, int nID, int nIndex)
{
    HWND hList = GetDlgItem(hDialog, nID);
    // CB_SETCURSEL sends no CBN_SELCHANGE by itself; without the message below, the dialog would
    // not react to the new selection.
    SendMessageW(hList, CB_SETCURSEL, static_cast<WPARAM>(nIndex), 0);
    SendMessageW(hDialog, WM_COMMAND, MAKEWPARAM(nID, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hList));
}

void PickText(HWND hDialog, int nID, const wchar_t* pszText)
{
    if (!*pszText) { // the blank entry, first in its sorted list
        Pick(hDialog, nID, 0);
        return;
    }
    // Starting at -1 searches from the first entry. The match covers the whole string but ignores
    // case.
    int nIndex = static_cast<int>(
        SendDlgItemMessageW(hDialog, nID, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(pszText)));
    // A missing entry does not stop the test here: Pick then runs with -1, which clears the
    // selection.
    EXPECT_GE(nIndex, 0) << "no entry " << CString(pszText).GetString();
    Pick(hDialog, nID, nIndex);
}

TEST(ItemDialogTest, EachLinkOpensInItsStateAndOkKeepsIt)
{
    // Link types are list positions: 0 web address, 1 page, 2 e-mail, 3 file. A smartlink belongs
    // to none of them and gives -1. "./news.html#a" counts as a page because its part before "#"
    // is in the site, while "./gone.html" is not and falls back to a web address.
    struct Case {
        const wchar_t* pszURL;
        const wchar_t* pszLabel;
        const wchar_t* pszShown;
        int nLinkType;
        bool bTargets;
        bool bBookmarks;
    };
    const Case cases[] = {
        {L"http://example.com",    L"&URL:",     L"url",         0,  true,  false},
        {L"ftp://host/file",       L"&URL:",     L"url",         0,  true,  false},
        {L"mailto:info",           L"T&o:",      L"url",         2,  false, false},
        {L"file://C:\\Docs\\a.pdf", L"Filename:", L"file browse", 3,  true,  false},
        {L"smartlink://next",      L"Type:",     L"",            -1, true,  false},
        {L"./news.html",           L"&Page:",    L"page select", 1,  true,  true},
        {L"./news.html#a",         L"&Page:",    L"page select", 1,  true,  true},
        {L"./gone.html",           L"&URL:",     L"url",         0,  true,  false}, // no such page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << CString(c.pszURL).GetString());
        // All cases carry the target "main", so a disabled target list comes from the link's kind
        // and not from a missing target.
        CMenuItem after = RunItemDialog(Item(c.pszURL, L"main"), false, [&](HWND hDialog) {
            EXPECT_EQ(ModalDriver::Text(hDialog), L"Edit Menu Item");
            EXPECT_EQ(ItemText(hDialog, IDC_ITEM_LINK_LABEL), c.pszLabel);
            EXPECT_EQ(ShownLinkRow(hDialog), c.pszShown);
            EXPECT_EQ(Selection(hDialog, IDC_ITEM_LINK_TYPE), c.nLinkType);
            EXPECT_EQ(Enabled(hDialog, IDC_ITEM_TARGET_MODE), c.bTargets);
            EXPECT_EQ(Enabled(hDialog, IDC_ITEM_BOOKMARK), c.bBookmarks);
        });
        // Opening and pressing OK without a change must give back the same link, also for the
        // kinds that the dialog shows in parts.
        EXPECT_EQ(after.m_strURL, c.pszURL);
    }
}

TEST(ItemDialogTest, RecognisedLinksShowTheirParts)
{
    RunItemDialog(Item(L"file://C:\\Docs\\a.pdf"), false, [](HWND hDialog) {
        EXPECT_EQ(ItemText(hDialog, IDC_ITEM_FILE_NAME), L"C:\\Docs\\a.pdf");
    });
    RunItemDialog(Item(L"smartlink://print"), false, [](HWND hDialog) {
        EXPECT_EQ(Selection(hDialog, IDC_ITEM_SMART_LINK), 6);
    });
    RunItemDialog(Item(L"./news.html#a"), false, [](HWND hDialog) {
        EXPECT_EQ(ItemText(hDialog, IDC_ITEM_PAGE_NAME), L"news");
        // The list holds the blank entry as well, so the test reads the selected entry's text
        // instead of relying on its position.
        int nBookmark = Selection(hDialog, IDC_ITEM_BOOKMARK);
        wchar_t text[32] = {};
        SendDlgItemMessageW(hDialog, IDC_ITEM_BOOKMARK, CB_GETLBTEXT, static_cast<WPARAM>(nBookmark),
            reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ(text, L"a");
        EXPECT_EQ(SendDlgItemMessageW(hDialog, IDC_ITEM_BOOKMARK, CB_GETCOUNT, 0, 0), 4); // "", a, b, top
    });
}

TEST(ItemDialogTest, BookmarksOfAPageLinkChangeTheLink)
{
    // The picked bookmark replaces what follows "#": "./news.html#a" with "b" gives
    // "./news.html#b". The blank entry takes the "#" away too, so "./news.html#top" becomes
    // "./news.html".
    struct Case {
        const wchar_t* pszURL;
        const wchar_t* pszBookmark;
        const wchar_t* pszAfter;
    };
    const Case cases[] = {
        {L"./news.html#a",   L"b", L"./news.html#b"},
        {L"./news.html#top", L"",  L"./news.html"},
        {L"./news.html",     L"",  L"./news.html"},
        {L"./news.html",     L"a", L"./news.html#a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << CString(c.pszURL).GetString() << " + " << CString(c.pszBookmark).GetString());
        CMenuItem after = RunItemDialog(Item(c.pszURL), false,
            [&](HWND hDialog) { PickText(hDialog, IDC_ITEM_BOOKMARK, c.pszBookmark); });
        EXPECT_EQ(after.m_strURL, c.pszAfter);
    }
}

TEST(ItemDialogTest, TargetsSelectTheirModeAndTheValueFieldOnlyForANamedOne)
{
    // The reserved names are matched without regard to case, so "_BLANK" selects mode 1 and is
    // shown as "_blank". A leading underscore alone is not enough: "_b" counts as a named target.
    // No target and "_self" share mode 0 but differ in the value shown.
    struct Case {
        const wchar_t* pszTarget;
        int nMode;
        bool bValue;
        const wchar_t* pszValue;
    };
    const Case cases[] = {
        {L"",       0, false, L""},
        {L"_self",  0, false, L"_self"},
        {L"_BLANK", 1, false, L"_blank"},
        {L"main",   2, true,  L"main"},
        {L"_b",     2, true,  L"_b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "target " << CString(c.pszTarget).GetString());
        RunItemDialog(Item(L"http://x", c.pszTarget), false, [&](HWND hDialog) {
            EXPECT_EQ(Selection(hDialog, IDC_ITEM_TARGET_MODE), c.nMode);
            EXPECT_EQ(Enabled(hDialog, IDC_ITEM_TARGET_VALUE), c.bValue);
            EXPECT_EQ(ItemText(hDialog, IDC_ITEM_TARGET_VALUE), c.pszValue);
        });
    }
}

TEST(ItemDialogTest, PickingATargetModeSetsTheTarget)
{
    // Indexed by mode. Picking mode 2 leaves an empty target although the item began with "main",
    // so a pick starts the name afresh even when the mode was already that one.
    const wchar_t* const targets[] = {L"_self", L"_blank", L""};
    for (int nMode = 0; nMode < 3; ++nMode) {
        SCOPED_TRACE(nMode);
        CMenuItem after = RunItemDialog(Item(L"http://x", L"main"), false, [&](HWND hDialog) {
            Pick(hDialog, IDC_ITEM_TARGET_MODE, nMode);
            EXPECT_EQ(Enabled(hDialog, IDC_ITEM_TARGET_VALUE), nMode == 2);
        });
        EXPECT_EQ(after.m_strTarget, targets[nMode]);
    }
}

TEST(ItemDialogTest, PickingALinkTypeStartsItsLink)
{
    struct Case {
        const wchar_t* pszURL;
        int nType;
        const wchar_t* pszAfter;
        const wchar_t* pszTargetAfter;
    };
    const Case cases[] = {
        {L"file://C:\\a.pdf", 0, L"http://", L"main"},
        {L"./news.html",      0, L"./news.html", L"main"}, // a page link stays
        {L"http://x",         2, L"mailto:", L""},
        {L"http://x",         3, L"file://", L""},
        {L"http://x",         1, L"", L"main"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << CString(c.pszURL).GetString() << " -> type " << c.nType);
        CMenuItem after = RunItemDialog(Item(c.pszURL, L"main"), false, [&](HWND hDialog) {
            Pick(hDialog, IDC_ITEM_LINK_TYPE, c.nType);
        });
        EXPECT_EQ(after.m_strURL, c.pszAfter);
        EXPECT_EQ(after.m_strTarget, c.pszTargetAfter);
    }
}

TEST(ItemDialogTest, AddStartsAsAPageLinkWithTheCurrentPagesBookmarks)
{
    CMenuItem added = RunItemDialog(Item(L"http://x"), true, [](HWND hDialog) {
        EXPECT_EQ(ModalDriver::Text(hDialog), L"Add Menu Item");
        EXPECT_EQ(Selection(hDialog, IDC_ITEM_LINK_TYPE), 1);
        EXPECT_EQ(ItemText(hDialog, IDC_ITEM_PAGE_NAME), L"Click 'Select' to choose a page");
        EXPECT_EQ(ShownLinkRow(hDialog), L"page select");
        EXPECT_EQ(Selection(hDialog, IDC_ITEM_ICON), 0);
        // Entry 0, which stands for no icon, is included in the 637.
        EXPECT_EQ(SendDlgItemMessageW(hDialog, IDC_ITEM_ICON, CB_GETCOUNT, 0, 0), 637);
        // The dropped list's entries are as high as the list measures them.
        EXPECT_EQ(SendDlgItemMessageW(hDialog, IDC_ITEM_ICON, CB_GETITEMHEIGHT, 0, 0), 18);
        // The current page's bookmarks: the blank entry and "intro".
        EXPECT_EQ(SendDlgItemMessageW(hDialog, IDC_ITEM_BOOKMARK, CB_GETCOUNT, 0, 0), 2);
        // OK is enabled on opening, so the new item's text is not empty then; the checks below
        // show that OK follows each change of the text.
        EXPECT_TRUE(Enabled(hDialog, IDOK));
        ModalDriver::SetText(hDialog, IDC_ITEM_TEXT, L"");
        EXPECT_FALSE(Enabled(hDialog, IDOK));
        ModalDriver::SetText(hDialog, IDC_ITEM_TEXT, L"x");
        EXPECT_TRUE(Enabled(hDialog, IDOK));
        PickText(hDialog, IDC_ITEM_ICON, L"home");
    });
    EXPECT_EQ(added.m_strText, _T("x"));
    EXPECT_EQ(added.m_strIcon, _T("home"));
    // No page was selected, so the hint shown in the page field must not be stored as a link.
    EXPECT_EQ(added.m_strURL, _T(""));
}

TEST(ItemDialogTest, TheIconListShowsTheStoredIconAndNoneEmptiesIt)
{
    CMenuItem item = Item(L"http://x");
    item.m_strIcon = _T("home");
    // The first half checks that the stored name was found in the list; picking entry 0 must then
    // empty it and not store "(None)".
    CMenuItem after = RunItemDialog(item, false, [](HWND hDialog) {
        wchar_t text[32] = {};
        SendDlgItemMessageW(hDialog, IDC_ITEM_ICON, CB_GETLBTEXT,
            static_cast<WPARAM>(Selection(hDialog, IDC_ITEM_ICON)), reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ(text, L"home");
        Pick(hDialog, IDC_ITEM_ICON, 0);
    });
    EXPECT_EQ(after.m_strIcon, _T(""));
}

TEST(ItemDialogTest, CancelKeepsTheItem)
{
    // Picking type 2 would change the link to "mailto:" and clear the target, so together with the
    // new text all three checked fields would differ if anything leaked. The sheet is still closed
    // with OK, so it is the dialog's Cancel alone that has to drop the changes.
    CMenuItem after = RunItemDialog(Item(L"http://x", L"main"), false, [](HWND hDialog) {
        ModalDriver::SetText(hDialog, IDC_ITEM_TEXT, L"Other");
        Pick(hDialog, IDC_ITEM_LINK_TYPE, 2);
    }, false);
    EXPECT_EQ(after.m_strText, _T("A"));
    EXPECT_EQ(after.m_strURL, _T("http://x"));
    EXPECT_EQ(after.m_strTarget, _T("main"));
}

// The link-type list's dropped list, and a click on one of its rows.
void ClickDroppedRow(HWND hDialog, int nRow)
{
    HWND hCombo = GetDlgItem(hDialog, IDC_ITEM_LINK_TYPE);
    COMBOBOXINFO info = {};
    // GetComboBoxInfo fails unless the structure's size is filled in first.
    info.cbSize = sizeof(info);
    // Leaves only this helper on failure; the calling step goes on without a click.
    ASSERT_TRUE(GetComboBoxInfo(hCombo, &info));
    RECT row = {};
    // The rectangle is in the dropped list's own client coordinates, so the click goes to that
    // window and not to the combo box. The list must already be dropped when this is called.
    SendMessageW(info.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(nRow), reinterpret_cast<LPARAM>(&row));
    PostClick(info.hwndList, {(row.left + row.right) / 2, (row.top + row.bottom) / 2});
}

// Arrow keys on the closed "Link To" list step through the types and keep
// the focus on the list; the URL field's history is not touched.
TEST(ItemDialogTest, ArrowKeysOnTheClosedLinkTypeListKeepTheFocusThere)
{
    // Kept outside the steps because the later ones compare the focus with it.
    HWND hLinkType = nullptr;
    CMenuItem after = RunItemDialogSteps(Item(L"http://example.com"), false, {
        [&](ModalDriver&, HWND hDialog) {
            hLinkType = GetDlgItem(hDialog, IDC_ITEM_LINK_TYPE);
            FocusControl(hDialog, hLinkType);
            PostKey(hLinkType, VK_DOWN);
            return true;
        },
        [&](ModalDriver& d, HWND hDialog) {
            // The first key moved the selection from web address (0) to page (1); the next one
            // goes on to e-mail (2).
            EXPECT_EQ(Selection(hDialog, IDC_ITEM_LINK_TYPE), 1);
            EXPECT_EQ(ItemText(hDialog, IDC_ITEM_LINK_LABEL), L"&Page:");
            EXPECT_EQ(d.LastFocus(), hLinkType);
            PostKey(hLinkType, VK_DOWN);
            return true;
        },
        [&](ModalDriver& d, HWND hDialog) {
            EXPECT_EQ(Selection(hDialog, IDC_ITEM_LINK_TYPE), 2);
            EXPECT_EQ(ItemText(hDialog, IDC_ITEM_LINK_LABEL), L"T&o:");
            EXPECT_EQ(ItemText(hDialog, IDC_ITEM_URL), L"mailto:");
            EXPECT_EQ(d.LastFocus(), hLinkType);
            return true;
        },
    });
    // Passing through the page type empties the link, and the e-mail type then proposes its
    // scheme.
    EXPECT_EQ(after.m_strURL, _T("mailto:"));
}

// The URL field reached from the link-type list as a user reaches it: a type
// chosen in the dropped list by a click or by Enter sends the focus there;
// Tab and the label's access key go there from the closed list. Every way,
// the caret stands after the scheme the type proposed, and typing goes on
// from there rather than replacing it.
TEST(ItemDialogTest, TheUrlFieldReachedByAnyWayKeepsTheProposedSchemeForTyping)
{
    enum class How { Click, Enter, Tab, AccessKey };
    // Each row starts from the other kind of link, so the pick always changes the type and its
    // scheme. The access key is used only by the Alt cases: U for the label "&URL:" and O for
    // "T&o:".
    struct Case {
        const char* pszHow;
        How how;
        const wchar_t* pszBefore;
        int nRow;
        wchar_t chAccessKey;
        const wchar_t* pszTyped;
        const wchar_t* pszURL;
    };
    const Case cases[] = {
        {"click", How::Click,     L"mailto:a@b", 0, 0,    L"example.com",       L"http://example.com"},
        {"Enter", How::Enter,     L"mailto:a@b", 0, 0,    L"example.com",       L"http://example.com"},
        {"click", How::Click,     L"http://a",   2, 0,    L"me@example.com",    L"mailto:me@example.com"},
        {"Tab",   How::Tab,       L"mailto:a@b", 0, 0,    L"www.example.com/x", L"http://www.example.com/x"},
        {"Alt+U", How::AccessKey, L"mailto:a@b", 0, L'u', L"www.example.com/x", L"http://www.example.com/x"},
        {"Tab",   How::Tab,       L"http://a",   2, 0,    L"me@example.com",    L"mailto:me@example.com"},
        {"Alt+O", How::AccessKey, L"http://a",   2, L'o', L"me@example.com",    L"mailto:me@example.com"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pszHow << ", row " << c.nRow);
        CMenuItem after = RunItemDialogSteps(Item(c.pszBefore), false, {
            [&](ModalDriver&, HWND hDialog) {
                HWND hLinkType = GetDlgItem(hDialog, IDC_ITEM_LINK_TYPE);
                // The keys act on the control with the focus, so every way has to begin on the
                // link-type list.
                FocusControl(hDialog, hLinkType);
                switch (c.how) {
                case How::Click:
                    SendMessageW(hLinkType, CB_SHOWDROPDOWN, TRUE, 0);
                    ClickDroppedRow(hDialog, c.nRow);
                    break;
                case How::Enter:
                    SendMessageW(hLinkType, CB_SHOWDROPDOWN, TRUE, 0);
                    // Two steps up lead from row 2 to row 0, so an Enter case works only when it
                    // begins with an e-mail link and aims at row 0.
                    PostKey(hLinkType, VK_UP); // from the e-mail address to the web address
                    PostKey(hLinkType, VK_UP);
                    PostKey(hLinkType, VK_RETURN);
                    break;
                case How::Tab:
                    // Changes the type while the list is closed, which leaves the focus on it; Tab
                    // then has to do the moving.
                    Pick(hDialog, IDC_ITEM_LINK_TYPE, c.nRow);
                    PostKey(hLinkType, VK_TAB);
                    break;
                case How::AccessKey:
                    // The pick has to come first because it changes the label, and with it the
                    // letter that leads to the field.
                    Pick(hDialog, IDC_ITEM_LINK_TYPE, c.nRow);
                    PostAltLetter(hLinkType, c.chAccessKey);
                    break;
                }
                return true;
            },
            [&](ModalDriver& d, HWND hDialog) {
                HWND hURL = GetDlgItem(hDialog, IDC_ITEM_URL);
                // The URL field is a combo box whose inner edit control takes the focus, so the
                // test asks for a child window. Until the focus gets there, the step is tried
                // again.
                if (!IsChild(hURL, d.LastFocus()))
                    return false;
                EXPECT_EQ(Selection(hDialog, IDC_ITEM_LINK_TYPE), c.nRow);
                DWORD dwStart = 0;
                DWORD dwEnd = 0;
                // Equal start and end mean a caret without a selection. For "mailto:" both must be
                // 7; a selection from 0 to 7 would let the first typed letter wipe out the scheme.
                SendMessageW(hURL, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
                int nScheme = static_cast<int>(ItemText(hDialog, IDC_ITEM_URL).size());
                EXPECT_EQ(static_cast<int>(dwStart), nScheme);
                EXPECT_EQ(static_cast<int>(dwEnd), nScheme);
                // The characters go to the inner edit control that has the focus, and the next
                // step checks the joined text.
                PostChars(d.LastFocus(), c.pszTyped);
                return true;
            },
            [&](ModalDriver&, HWND hDialog) {
                EXPECT_EQ(ItemText(hDialog, IDC_ITEM_URL), c.pszURL);
                return true;
            },
        });
        EXPECT_EQ(after.m_strURL, c.pszURL);
    }
}

// An external web address typed without a scheme would be a page of the
// site: OK gives it "http://". Paths, bookmarks, queries and addresses with
// a scheme stay as typed.
TEST(ItemDialogTest, AWebAddressWithoutASchemeGetsHttpOnOk)
{
    struct Case {
        const wchar_t* pszTyped;
        const wchar_t* pszURL;
    };
    const Case cases[] = {
        {L"www.example.com/x", L"http://www.example.com/x"},
        {L"https://example.com", L"https://example.com"},
        {L"/docs/a.html",        L"/docs/a.html"},
        {L"#top",                L"#top"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << CString(c.pszTyped).GetString());
        CMenuItem after = RunItemDialog(Item(L"mailto:a@b"), false, [&](HWND hDialog) {
            // The type is picked first because the pick writes its own scheme into the URL field;
            // done afterwards, it would interfere with the typed text.
            Pick(hDialog, IDC_ITEM_LINK_TYPE, 0);
            ModalDriver::SetText(hDialog, IDC_ITEM_URL, c.pszTyped);
        });
        EXPECT_EQ(after.m_strURL, c.pszURL);
    }
}

// Where a window of that size stands when it is centred over the other one
// and then kept on the screen: its middle.
POINT CentredOver(HWND hWnd, HWND hOver)
{
    RECT rect = {};
    GetWindowRect(hWnd, &rect);
    int cx = rect.right - rect.left;
    int cy = rect.bottom - rect.top;
    POINT over = WindowCentre(hOver);
    MONITORINFO monitor = {};
    // GetMonitorInfoW needs the structure's size to be set before the call.
    monitor.cbSize = sizeof(monitor);
    // Uses the monitor of the window below, and of that the work area, which leaves out the
    // taskbar.
    GetMonitorInfoW(MonitorFromWindow(hOver, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& area = monitor.rcWork;
    // With the sheet's middle at 100 and a window 400 wide, the left edge would be -100; it is
    // moved to 0, and the middle becomes 200. The outer max wins for a window larger than the
    // area, which keeps its left and top edges in view. The int argument is spelled out because
    // RECT holds LONG values.
    int x = std::max<int>(area.left, std::min<int>(over.x - cx / 2, area.right - cx));
    int y = std::max<int>(area.top, std::min<int>(over.y - cy / 2, area.bottom - cy));
    return {x + cx / 2, y + cy / 2};
}

// The item dialog opens over the middle of the sheet, the page picker over
// the middle of the item dialog (both as far as the screen allows).
TEST(ItemDialogTest, OpensOverTheMiddleOfTheSheet)
{
    HWND hSheet = nullptr;
    RunItemDialogSteps(Item(L"./news.html"), false, {
        [&](ModalDriver&, HWND hDialog) {
            // hSheet was filled by the first driver step, before the dialog opened.
            POINT expected = CentredOver(hDialog, hSheet);
            POINT dialog = WindowCentre(hDialog);
            // One pixel of tolerance covers the halving of odd widths and heights.
            EXPECT_NEAR(dialog.x, expected.x, 1);
            EXPECT_NEAR(dialog.y, expected.y, 1);
            ModalDriver::PostCommand(hDialog, IDC_ITEM_SELECT_PAGE);
            return true;
        },
        [&](ModalDriver&, HWND hDialog) {
            HWND hPicker = ThreadDialogWith(IDC_PAGE_TREE);
            // The picker opens only after the command is handled, so the step repeats until its
            // tree is found.
            if (!hPicker)
                return false;
            POINT expected = CentredOver(hPicker, hDialog);
            POINT picker = WindowCentre(hPicker);
            EXPECT_NEAR(picker.x, expected.x, 1);
            EXPECT_NEAR(picker.y, expected.y, 1);
            // The next step waits for the picker to close, so that the item dialog's OK is not
            // pressed beneath it.
            ModalDriver::PostCommand(hPicker, IDCANCEL);
            return true;
        },
        [&](ModalDriver&, HWND) { return ThreadDialogWith(IDC_PAGE_TREE) == nullptr; },
    }, &hSheet);
}

// A stored icon name selects its own entry, also where it begins other names
// ("arrows" before "arrows-alt"); a name not in the catalogue selects "(None)",
// and OK then stores no icon.
TEST(ItemDialogTest, EachIconNameSelectsItsOwnEntry)
{
    // An unknown name is shown as "(None)", yet the stored name survives OK because the test makes
    // no pick in the icon list.
    struct Case {
        const wchar_t* pszStored;
        const wchar_t* pszShown;
        const wchar_t* pszAfter;
    };
    const Case cases[] = {
        {L"500px",          L"500px",          L"500px"},          // the first entry
        {L"youtube-square", L"youtube-square", L"youtube-square"}, // the last
        {L"arrows",         L"arrows",         L"arrows"},
        {L"arrows-alt",     L"arrows-alt",     L"arrows-alt"},
        {L"bell",           L"bell",           L"bell"},
        {L"no-such-icon",   L"(None)",         L"no-such-icon"},   // kept until the user picks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << CString(c.pszStored).GetString());
        CMenuItem item = Item(L"http://x");
        item.m_strIcon = c.pszStored;
        CMenuItem after = RunItemDialog(item, false, [&](HWND hDialog) {
            wchar_t text[64] = {};
            SendDlgItemMessageW(hDialog, IDC_ITEM_ICON, CB_GETLBTEXT,
                static_cast<WPARAM>(Selection(hDialog, IDC_ITEM_ICON)), reinterpret_cast<LPARAM>(text));
            // Compares the selected entry's text, so landing on "arrows-alt" for "arrows" fails
            // here even though one begins with the other.
            EXPECT_STREQ(text, c.pszShown);
        });
        // Checks the stored name apart from the shown one, as the two differ for the unknown icon.
        EXPECT_EQ(after.m_strIcon, CString(c.pszAfter));
    }
}

// A site without a current page: the bookmark list offers nothing, and a
// bookmark alone is read as a web address.
TEST(ItemDialogTest, WithoutACurrentPageTheBookmarkListIsEmpty)
{
    // This run ends with Cancel and ignores the returned item; only what the dialog shows on
    // opening counts.
    RunItemDialogSteps(Item(L"#a"), false, {
        [](ModalDriver&, HWND hDialog) {
            // Not even the blank entry is there, unlike the list for a current page, which holds
            // it beside the bookmarks. The bookmark "a" of "news" is not offered, as that page is
            // not the current one.
            EXPECT_EQ(SendDlgItemMessageW(hDialog, IDC_ITEM_BOOKMARK, CB_GETCOUNT, 0, 0), 0);
            EXPECT_EQ(Selection(hDialog, IDC_ITEM_LINK_TYPE), 0);
            EXPECT_EQ(ShownLinkRow(hDialog), L"url");
            EXPECT_EQ(ItemText(hDialog, IDC_ITEM_URL), L"#a");
            return true;
        },
    }, nullptr, false, L"<site><page name=\"news\" url=\"./news.html\"><bookmark name=\"a\"/></page></site>");
}

// Browse: the file chosen in the open dialog becomes the file name, and OK
// stores "file://" and its path.
TEST(ItemDialogTest, BrowseMakesTheChosenFileTheLink)
{
    // Shared by the steps: one finds the open dialog, the next fills it in, and the last waits for
    // it to close.
    HWND hOpen = nullptr;
    CMenuItem after = RunItemDialogSteps(Item(L"file://C:\\old.pdf"), false, {
        [&](ModalDriver&, HWND hDialog) {
            // The open dialog runs its own modal loop, so the command is posted and the step can
            // end before that dialog appears.
            ModalDriver::PostCommand(hDialog, IDC_ITEM_BROWSE);
            return true;
        },
        [&](ModalDriver&, HWND) { return (hOpen = ThreadDialogWith(cmb13)) != nullptr; },
        [&](ModalDriver&, HWND) {
            // cmb13 is the file name box of the system's open dialog, which also serves to
            // recognise the dialog above.
            SetWindowTextW(GetDlgItem(hOpen, cmb13), L"C:\\Docs\\price list.pdf");
            PostMessageW(hOpen, WM_COMMAND, IDOK, 0);
            return true;
        },
        [&](ModalDriver&, HWND hDialog) {
            // The file name field is read only after the open dialog has closed, since the choice
            // is handed over at that point.
            if (IsWindow(hOpen))
                return false;
            EXPECT_EQ(ItemText(hDialog, IDC_ITEM_FILE_NAME), L"C:\\Docs\\price list.pdf");
            return true;
        },
    });
    // The space in the name stays as it is and is not turned into an escape.
    EXPECT_EQ(after.m_strURL, _T("file://C:\\Docs\\price list.pdf"));
}

// OK keeps the address typed into the URL field in the history
// ("URL_History" under the application's key), and the next item dialog
// offers it.
TEST(ItemDialogTest, OkKeepsTheTypedAddressForTheNextDialog)
{
    // The application object and its key have to be in place before the first dialog opens, as the
    // history is kept under that key; a key of its own keeps the test's entries apart from others.
    CWinApp app(L"Item Dialog Test");
    app.SetRegistryKey(L"Tresslin Tests\\ItemDialogHistory");
    // Clears the history section so that addresses from an earlier run cannot affect the check in
    // the first dialog.
    app.WriteProfileString(L"URL_History", nullptr, nullptr);
    CMenuItem after = RunItemDialog(Item(L"http://x"), false, [](HWND hDialog) {
        // The address must be absent before it is typed; otherwise finding it later would prove
        // nothing.
        EXPECT_EQ(SendDlgItemMessageW(hDialog, IDC_ITEM_URL, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                      reinterpret_cast<LPARAM>(L"http://typed.example/")),
            CB_ERR);
        ModalDriver::SetText(hDialog, IDC_ITEM_URL, L"http://typed.example/");
    });
    EXPECT_EQ(after.m_strURL, _T("http://typed.example/"));
    // The second run uses a new extension and an item with another link, so the typed address can
    // reach its list only through the history.
    RunItemDialog(Item(L"http://y"), false, [](HWND hDialog) {
        EXPECT_GE(SendDlgItemMessageW(hDialog, IDC_ITEM_URL, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                      reinterpret_cast<LPARAM>(L"http://typed.example/")),
            0);
    });
    // Clears the section again so that the test leaves no address behind.
    app.WriteProfileString(L"URL_History", nullptr, nullptr);
}

} // namespace
