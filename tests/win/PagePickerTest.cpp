// The page picker, opened from the item dialog's "Select..." button: the
// site's folders and pages, preselection, pages only, and the folder last
// expanded remembered in the host's profile. Each test has a registry key of
// its own.
#include "ExtensionPtr.h"
#include "MenuTreeDriver.h"
#include "TestUtil.h"

#include "framework/win/App.h"
#include "ui/AddChildItemDlgIds.h"
#include "ui/SelectPageDlgIds.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

namespace {

const wchar_t* const kSite =
    L"<site>"
    L"<FOLDER name=\"Archive\"><Page name=\"Old\" url=\"./old.html\"/><folder name=\"Deep\"/></FOLDER>"
    L"<page name=\"news\" url=\"./news.html\"><bookmark name=\"a\"/></page>"
    L"<other name=\"Hidden\"><page name=\"Inside\"/></other>"
    L"</site>";

class PagePickerTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::wstring key = L"Tresslin Tests\\";
        const testing::TestInfo* pInfo = testing::UnitTest::GetInstance()->current_test_info();
        key += U8(pInfo->name()).GetString();
        m_app.SetRegistryKey(key.c_str());
        m_app.WriteProfileString(L"Settings", nullptr, nullptr);
    }
    void TearDown() override { m_app.WriteProfileString(L"Settings", nullptr, nullptr); }

    // Edits the item with that link, presses "Select...", runs the steps on
    // the picker, then OKs the item dialog and the sheet. Returns the item.
    CMenuItem Run(const wchar_t* pszURL, std::function<bool(HWND hPicker, HWND hTree)> onPicker,
                  const wchar_t* pszSite = kSite)
    {
        ExtensionPtr object = NewExtension();
        object->SetSiteStructure(pszSite);
        object->m_arrItems.SetSize(1);
        object->m_arrItems[0].m_strText = _T("A");
        object->m_arrItems[0].m_strURL = pszURL;
        GeneralPage page;
        HWND hItem = nullptr;
        HWND hPicker = nullptr;
        RunSheet(*object, page, {
            [&](ModalDriver&) {
                EXPECT_TRUE(page.Select(L"A"));
                page.Press(IDC_MENU_EDIT);
                return true;
            },
            [&](ModalDriver&) { return (hItem = ThreadDialogWith(IDC_ITEM_TEXT)) != nullptr; },
            [&](ModalDriver&) {
                ModalDriver::PostCommand(hItem, IDC_ITEM_SELECT_PAGE);
                return true;
            },
            [&](ModalDriver&) { return (hPicker = ThreadDialogWith(IDC_PAGE_TREE)) != nullptr; },
            [&](ModalDriver&) { return onPicker(hPicker, GetDlgItem(hPicker, IDC_PAGE_TREE)); },
            [&](ModalDriver&) { return !IsWindow(hPicker); },
            [&](ModalDriver&) {
                ModalDriver::PostCommand(hItem, IDOK);
                return true;
            },
            [&](ModalDriver&) { return !IsWindow(hItem); },
            [&](ModalDriver&) {
                page.PressOk();
                return true;
            },
        });
        return object->m_arrItems.GetSize() ? object->m_arrItems[0] : CMenuItem();
    }

    CString LastExpanded() const { return m_app.GetProfileString(L"Settings", L"LastExpanded", L"(none)"); }

    CWinApp m_app{L"Page Picker Test"};
};

int ImageOf(HWND hTree, HTREEITEM hItem)
{
    TVITEMW item = {};
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    item.hItem = hItem;
    TreeView_GetItem(hTree, &item);
    return item.iImage * 10 + item.iSelectedImage;
}


TEST_F(PagePickerTest, ShowsFoldersAndPagesInAnyLetterCaseAndNothingElse)
{
    Run(L"./news.html", [&](HWND hPicker, HWND hTree) {
        EXPECT_EQ(ModalDriver::Text(hPicker), L"Select Page");
        HTREEITEM hRoot = TreeView_GetRoot(hTree);
        EXPECT_EQ(NodeText(hTree, hRoot), L"Web Site");
        EXPECT_EQ(ImageOf(hTree, hRoot), 0);
        // Below the root, in the short form ("-": collapsed).
        std::wstring below;
        for (HTREEITEM h = TreeView_GetChild(hTree, hRoot); h; h = TreeView_GetNextSibling(hTree, h))
            below += NodeText(hTree, h) + L"/" + std::to_wstring(ImageOf(hTree, h)) + L" ";
        EXPECT_EQ(below, L"Archive/22 news/11 ");
        HTREEITEM hArchive = TreeView_GetChild(hTree, hRoot);
        std::wstring inside;
        for (HTREEITEM h = TreeView_GetChild(hTree, hArchive); h; h = TreeView_GetNextSibling(hTree, h))
            inside += NodeText(hTree, h) + L" ";
        EXPECT_EQ(inside, L"Old Deep ");
        ModalDriver::PostCommand(hPicker, IDCANCEL);
        return true;
    });
}

TEST_F(PagePickerTest, PreselectsThePageOfTheLinkInAnotherLetterCase)
{
    CMenuItem after = Run(L"./NEWS.html", [&](HWND hPicker, HWND hTree) {
        HTREEITEM hSelected = TreeView_GetSelection(hTree);
        EXPECT_EQ(hSelected ? NodeText(hTree, hSelected) : L"", L"news");
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(hPicker, IDOK)));
        ModalDriver::PostCommand(hPicker, IDOK);
        return true;
    });
    EXPECT_EQ(after.m_strURL, _T("./news.html")); // the page's own url
}

TEST_F(PagePickerTest, OnlyAPageIsAccepted)
{
    int nStep = 0;
    CMenuItem after = Run(L"", [&](HWND hPicker, HWND hTree) {
        HTREEITEM hRoot = TreeView_GetRoot(hTree);
        HTREEITEM hArchive = TreeView_GetChild(hTree, hRoot);
        HTREEITEM hOld = TreeView_GetChild(hTree, hArchive);
        HWND hOk = GetDlgItem(hPicker, IDOK);
        switch (nStep++) {
        case 0:
            TreeView_SelectItem(hTree, hArchive);
            EXPECT_FALSE(IsWindowEnabled(hOk));
            TreeView_SelectItem(hTree, hRoot);
            EXPECT_FALSE(IsWindowEnabled(hOk));
            TreeView_SelectItem(hTree, hArchive);
            PostMessageW(hPicker, WM_COMMAND, IDOK, 0); // a folder: the picker stays
            return false;
        case 1:
        case 2:
            EXPECT_TRUE(IsWindow(hPicker));
            return false;
        default:
            TreeView_SelectItem(hTree, hOld);
            EXPECT_TRUE(IsWindowEnabled(hOk));
            ModalDriver::PostCommand(hPicker, IDOK);
            return true;
        }
    });
    EXPECT_EQ(after.m_strURL, _T("./old.html"));
}

TEST_F(PagePickerTest, RemembersTheFolderExpandedLastAndOpensThereWithoutAPage)
{
    m_app.WriteProfileString(L"Settings", L"LastExpanded", L"Archive");
    // A new item shows the placeholder, which is no page to preselect.
    Run(L"", [&](HWND hPicker, HWND hTree) {
        HTREEITEM hRoot = TreeView_GetRoot(hTree);
        HTREEITEM hArchive = TreeView_GetChild(hTree, hRoot);
        EXPECT_TRUE(TreeView_GetItemState(hTree, hArchive, TVIS_EXPANDED) & TVIS_EXPANDED);
        HTREEITEM hSelected = TreeView_GetSelection(hTree);
        EXPECT_TRUE(!hSelected || hSelected == hRoot);

        // The root and collapses write nothing; expanding a folder does.
        m_app.WriteProfileString(L"Settings", L"LastExpanded", L"before");
        TreeView_SelectItem(hTree, hRoot);
        SendMessageW(hTree, WM_KEYDOWN, VK_LEFT, 0);
        SendMessageW(hTree, WM_KEYDOWN, VK_RIGHT, 0);
        EXPECT_EQ(LastExpanded(), _T("before"));
        TreeView_SelectItem(hTree, hArchive);
        SendMessageW(hTree, WM_KEYDOWN, VK_LEFT, 0);
        EXPECT_EQ(LastExpanded(), _T("before"));
        SendMessageW(hTree, WM_KEYDOWN, VK_RIGHT, 0);
        EXPECT_EQ(LastExpanded(), _T("Archive"));
        ModalDriver::PostCommand(hPicker, IDCANCEL);
        return true;
    });
}

// "Inside" is a page of the site that the picker does not show (it stands in
// an element of another name): the preselection finds nothing, and then only
// the root is expanded, not the folder remembered.
TEST_F(PagePickerTest, APreselectedPageNotInTheTreeLeavesOnlyTheRootExpanded)
{
    m_app.WriteProfileString(L"Settings", L"LastExpanded", L"Archive");
    Run(L"./Inside.html", [&](HWND hPicker, HWND hTree) {
        HTREEITEM hRoot = TreeView_GetRoot(hTree);
        EXPECT_TRUE(TreeView_GetItemState(hTree, hRoot, TVIS_EXPANDED) & TVIS_EXPANDED);
        HTREEITEM hArchive = TreeView_GetChild(hTree, hRoot);
        EXPECT_EQ(NodeText(hTree, hArchive), L"Archive");
        EXPECT_FALSE(TreeView_GetItemState(hTree, hArchive, TVIS_EXPANDED) & TVIS_EXPANDED);
        HTREEITEM hSelected = TreeView_GetSelection(hTree);
        EXPECT_TRUE(!hSelected || hSelected == hRoot);
        ModalDriver::PostCommand(hPicker, IDCANCEL);
        return true;
    });
}

// A double click with the mouse, as the tree sees it: on a folder the picker
// stays open, on a page it closes with that page.
TEST_F(PagePickerTest, ADoubleClickChoosesAPageButNoFolder)
{
    int nTicks = 0;
    CMenuItem after = Run(L"", [&](HWND hPicker, HWND hTree) {
        auto doubleClick = [hTree](HTREEITEM hItem) {
            RECT rect = {};
            TreeView_GetItemRect(hTree, hItem, &rect, TRUE);
            LPARAM at = MAKELPARAM(rect.left + 4, (rect.top + rect.bottom) / 2);
            PostMessageW(hTree, WM_LBUTTONDOWN, MK_LBUTTON, at);
            PostMessageW(hTree, WM_LBUTTONUP, 0, at);
            PostMessageW(hTree, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
            PostMessageW(hTree, WM_LBUTTONUP, 0, at);
        };
        HTREEITEM hArchive = TreeView_GetChild(hTree, TreeView_GetRoot(hTree));
        if (nTicks == 0)
            doubleClick(hArchive);
        if (++nTicks < 10)
            return false;
        EXPECT_TRUE(IsWindow(hPicker)); // still open over the folder
        TreeView_Expand(hTree, hArchive, TVE_EXPAND);
        doubleClick(TreeView_GetChild(hTree, hArchive)); // "Old"
        return true;
    });
    EXPECT_EQ(after.m_strURL, _T("./old.html"));
}

// The dialog's own resize map: the tree grows with the picker, OK and Cancel
// keep their distance to the bottom-right corner, and the picker does not get
// smaller than it opened.
TEST_F(PagePickerTest, TheTreeGrowsAndTheButtonsFollowTheCorner)
{
    Run(L"", [&](HWND hPicker, HWND hTree) {
        auto rectOf = [hPicker](HWND hWnd) {
            RECT rect = {};
            GetWindowRect(hWnd, &rect);
            MapWindowPoints(nullptr, hPicker, reinterpret_cast<POINT*>(&rect), 2);
            return rect;
        };
        RECT window = {};
        GetWindowRect(hPicker, &window);
        RECT tree = rectOf(hTree);
        RECT ok = rectOf(GetDlgItem(hPicker, IDOK));
        RECT cancel = rectOf(GetDlgItem(hPicker, IDCANCEL));
        const int kMore = 60;
        SetWindowPos(hPicker, nullptr, 0, 0, window.right - window.left + kMore, window.bottom - window.top + kMore,
            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        RECT grownTree = rectOf(hTree);
        RECT movedOk = rectOf(GetDlgItem(hPicker, IDOK));
        RECT movedCancel = rectOf(GetDlgItem(hPicker, IDCANCEL));
        EXPECT_EQ(grownTree.left, tree.left);
        EXPECT_EQ(grownTree.top, tree.top);
        EXPECT_EQ(grownTree.right, tree.right + kMore);
        EXPECT_EQ(grownTree.bottom, tree.bottom + kMore);
        for (auto [before, after] : {std::pair{ok, movedOk}, std::pair{cancel, movedCancel}}) {
            EXPECT_EQ(after.left, before.left + kMore);
            EXPECT_EQ(after.top, before.top + kMore);
            EXPECT_EQ(after.right - after.left, before.right - before.left);
        }
        SetWindowPos(hPicker, nullptr, 0, 0, 50, 50, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        RECT smallest = {};
        GetWindowRect(hPicker, &smallest);
        EXPECT_EQ(smallest.right - smallest.left, window.right - window.left);
        EXPECT_EQ(smallest.bottom - smallest.top, window.bottom - window.top);
        ModalDriver::PostCommand(hPicker, IDCANCEL);
        return true;
    });
}

// A page and a folder of one name: the preselection finds whichever comes
// first in pre-order.
TEST_F(PagePickerTest, OfAPageAndAFolderOfOneNameTheFirstInPreOrderIsFound)
{
    struct Case {
        const wchar_t* pszSite;
        int nImage; // 22 a folder, 11 a page
    };
    const Case cases[] = {
        {L"<site><folder name=\"Same\"><page name=\"In\" url=\"./in.html\"/></folder>"
         L"<page name=\"Same\" url=\"./Same.html\"/></site>", 22},
        {L"<site><page name=\"Same\" url=\"./Same.html\"/>"
         L"<folder name=\"Same\"><page name=\"In\" url=\"./in.html\"/></folder></site>", 11},
    };
    for (const Case& c : cases) {
        Run(L"./Same.html", [&](HWND hPicker, HWND hTree) {
            HTREEITEM hSelected = TreeView_GetSelection(hTree);
            EXPECT_EQ(hSelected ? NodeText(hTree, hSelected) : L"", L"Same");
            EXPECT_EQ(hSelected ? ImageOf(hTree, hSelected) : -1, c.nImage);
            EXPECT_EQ(IsWindowEnabled(GetDlgItem(hPicker, IDOK)) != FALSE, c.nImage == 11);
            ModalDriver::PostCommand(hPicker, IDCANCEL);
            return true;
        }, c.pszSite);
    }
}

// A site without folders or pages shows only "Web Site": OK never closes the
// picker, Cancel does.
TEST_F(PagePickerTest, ASiteWithoutPagesNeverClosesOnOk)
{
    int nTicks = 0;
    CMenuItem after = Run(L"http://x", [&](HWND hPicker, HWND hTree) {
        HTREEITEM hRoot = TreeView_GetRoot(hTree);
        EXPECT_EQ(TreeView_GetChild(hTree, hRoot), nullptr);
        if (nTicks == 0) {
            TreeView_SelectItem(hTree, hRoot);
            PostMessageW(hPicker, WM_COMMAND, IDOK, 0);
            PostKey(hTree, VK_RETURN);
        }
        if (++nTicks < 10)
            return false;
        EXPECT_TRUE(IsWindow(hPicker));
        ModalDriver::PostCommand(hPicker, IDCANCEL);
        return true;
    }, L"<site><bookmark name=\"b\"/></site>");
    EXPECT_EQ(after.m_strURL, _T("http://x"));
}

} // namespace
