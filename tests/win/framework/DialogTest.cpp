// CDialog: members loaded into the controls and saved on OK, Cancel, the
// combo exchanges, and the owner disabled while the dialog runs.
#include "win/ModalDriver.h"
#include "win/TestWindows.h"
#include "win/TestDialogIds.h"
#include "TestUtil.h"

#include "framework/win/Win.h"
#include "win/framework/TestDialog.h"
#include "ui/IconIds.h"
#include "ui/PropertiesDlgIds.h"

#include <gtest/gtest.h>

#include <dlgs.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Follows CTestDialog's members into the controls and back. Values set before DoModal appear when
// the dialog opens, a driver step inspects and changes the live controls, and the members are
// compared once DoModal has returned. OK copies the controls into the members and Cancel leaves
// the members alone. The last test watches the owner window instead, which is disabled only for as
// long as the dialog runs.
TEST(DialogTest, LoadsMembersIntoControlsAndSavesThemOnOk)
{
    CTestDialog dialog;
    HWND hDialog = nullptr;
    ModalDriver driver({
        [&](ModalDriver& d) {
            hDialog = d.Top();
            if (!hDialog)
                return false;
            EXPECT_EQ(hDialog, dialog.m_hWnd);
            EXPECT_EQ(ModalDriver::Text(GetDlgItem(hDialog, IDC_TEST_TEXT)), L"Hello");
            EXPECT_EQ(ModalDriver::Text(GetDlgItem(hDialog, IDC_TEST_NUMBER)), L"42");
            HWND hList = GetDlgItem(hDialog, IDC_TEST_LIST);
            EXPECT_EQ(SendMessageW(hList, CB_GETCOUNT, 0, 0), 3);
            EXPECT_EQ(ComboItem(hList, 0), L"Zero");
            EXPECT_EQ(ComboItem(hList, 2), L"Two");
            // The list is loaded by index, from a member holding 2, while the combo box below is
            // loaded by text and ends up selecting the entry that matches "_self".
            EXPECT_EQ(SendMessageW(hList, CB_GETCURSEL, 0, 0), 2);
            HWND hCombo = GetDlgItem(hDialog, IDC_TEST_COMBO);
            EXPECT_EQ(ModalDriver::Text(hCombo), L"_self");
            EXPECT_EQ(SendMessageW(hCombo, CB_GETCURSEL, 0, 0), 1);
            EXPECT_EQ(SendMessageW(GetDlgItem(hDialog, IDC_TEST_CHECK), BM_GETCHECK, 0, 0), BST_CHECKED);
            // The controls named by DDX_Control are the members, attached.
            EXPECT_EQ(CWnd::FromHandlePermanent(hList), &dialog.m_list);
            EXPECT_EQ(CWnd::FromHandlePermanent(GetDlgItem(hDialog, IDC_TEST_TREE)), &dialog.m_tree);

            ModalDriver::SetText(hDialog, IDC_TEST_TEXT, L"World");
            // The blanks belong to the test: the exchange has to accept them and store -17.
            ModalDriver::SetText(hDialog, IDC_TEST_NUMBER, L" -17 ");
            // Setting the selection by message sends no change notification, so the 0 found in
            // m_nList later was read from the control on OK.
            SendMessageW(hList, CB_SETCURSEL, 0, 0);
            SetWindowTextW(hCombo, L"frame1");
            SendMessageW(GetDlgItem(hDialog, IDC_TEST_CHECK), BM_SETCHECK, BST_UNCHECKED, 0);
            ModalDriver::PostCommand(hDialog, IDOK);
            return true;
        },
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(dialog.m_strText, _T("World"));
    EXPECT_EQ(dialog.m_nNumber, -17);
    EXPECT_EQ(dialog.m_nList, 0);
    EXPECT_EQ(dialog.m_strCombo, _T("frame1"));
    EXPECT_EQ(dialog.m_nCheck, BST_UNCHECKED);
    // The window is gone and the objects are detached from it.
    EXPECT_FALSE(IsWindow(hDialog));
    // A member that kept its handle would refer to a window that no longer exists.
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(dialog.m_list.m_hWnd, nullptr);
}

// The number field is left holding "abc", which OK would refuse with a message. Cancel has to
// close the dialog without looking at it, and both members keep the values they had before.
TEST(DialogTest, CancelSavesNothing)
{
    CTestDialog dialog;
    ModalDriver driver({
        [&](ModalDriver& d) {
            HWND hDialog = d.Top();
            if (!hDialog)
                return false;
            ModalDriver::SetText(hDialog, IDC_TEST_TEXT, L"World");
            ModalDriver::SetText(hDialog, IDC_TEST_NUMBER, L"abc");
            ModalDriver::PostCommand(hDialog, IDCANCEL);
            return true;
        },
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(dialog.m_strText, _T("Hello"));
    EXPECT_EQ(dialog.m_nNumber, 42);
}

// Loads the list and the combo box by string instead of by index. The list can only show one of
// its entries, so what OK saves may differ from what was loaded, while the editable combo box can
// hold a text that matches no entry.
TEST(DialogTest, ComboStringsByTextAndByPrefix)
{
    struct Case {
        BOOL bListByString;
        const wchar_t* pszList;    // loaded into the drop-down list
        const wchar_t* pszCombo;   // loaded into the editable combo box
        int nListSelection;        // what the list shows then
        const wchar_t* pszComboText;
        const wchar_t* pszListSaved; // what OK reads back
    };
    // With the entries Zero, One and Two, "t" selects Two at index 2, and OK saves the full "Two",
    // not the "t" that was loaded. "None" begins no entry, so the selection is -1 and an empty
    // string is saved.
    const Case cases[] = {
        {TRUE, L"One", L"_self", 1, L"_self", L"One"},
        {TRUE, L"t", L"_b", 2, L"_blank", L"Two"},     // the first entry that begins with it, any case
        {TRUE, L"None", L"main", -1, L"main", L""},    // no entry: the list keeps no selection
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(WideToUtf8(CString(c.pszList)));
        CTestDialog dialog;
        // These must be set before DoModal, because the controls are filled as the dialog opens.
        dialog.m_bListByString = c.bListByString;
        dialog.m_strList = c.pszList;
        dialog.m_strCombo = c.pszCombo;
        ModalDriver driver({
            [&](ModalDriver& d) {
                HWND hDialog = d.Top();
                if (!hDialog)
                    return false;
                EXPECT_EQ(SendDlgItemMessageW(hDialog, IDC_TEST_LIST, CB_GETCURSEL, 0, 0), c.nListSelection);
                EXPECT_EQ(ModalDriver::Text(GetDlgItem(hDialog, IDC_TEST_COMBO)), c.pszComboText);
                ModalDriver::PostCommand(hDialog, IDOK);
                return true;
            },
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.m_strList, c.pszListSaved);
        // For "_b" this is "_blank": the completed text is saved, not the prefix.
        EXPECT_EQ(dialog.m_strCombo, c.pszComboText);
    }
}

// A modal dialog blocks its owner by disabling it. The owner has to be enabled again by the time
// DoModal returns, or the host window would take no more input.
TEST(DialogTest, OwnerIsDisabledWhileTheDialogRuns)
{
    HostWindow host(10, 10, 200, 100);
    ASSERT_NE(host.m_hWnd, nullptr);
    CTestDialog dialog(CWnd::FromHandle(host.m_hWnd));
    ModalDriver driver({
        [&](ModalDriver& d) {
            HWND hDialog = d.Top();
            if (!hDialog)
                return false;
            EXPECT_EQ(GetWindow(hDialog, GW_OWNER), host.m_hWnd);
            EXPECT_FALSE(IsWindowEnabled(host.m_hWnd));
            ModalDriver::PostCommand(hDialog, IDCANCEL);
            return true;
        },
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Finished());
    EXPECT_TRUE(IsWindowEnabled(host.m_hWnd));
}

} // namespace
