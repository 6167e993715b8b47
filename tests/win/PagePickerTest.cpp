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
    CMenuItem Run(const wchar_t* pszURL, std::function<bool(HWND hPicker, HWND hTree)> onPicker)
    {
        ExtensionPtr object = NewExtension();
        object->SetSiteStructure(kSite);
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

} // namespace
