// Message maps: notifications reach their named handlers, reflected ones
// their controls; an exception in a handler is reported and the dialog lives on.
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

// Sends a running CTestDialog real control messages and reads the counters its handlers keep. The
// first test checks that each notification arrives at the right object and the expected number of
// times; the second makes a handler throw and then checks that the same dialog still answers. The
// counters are compared after DoModal, when nothing can add to them.
TEST(MessageMapTest, NotificationsReachTheirNamedHandlers)
{
    CTestDialog dialog;
    int nTextChangesAtStart = -1;
    ModalDriver driver({
        [&](ModalDriver& d) {
            HWND hDialog = d.Top();
            if (!hDialog)
                return false;
            // Filling the edit as the dialog opens can already raise change notifications, so the
            // count is taken here and only the difference is tested.
            nTextChangesAtStart = dialog.m_nTextChanges;
            ModalDriver::SetText(hDialog, IDC_TEST_TEXT, L"typed");
            // A user's arrow key in the drop-down list changes the selection.
            SendDlgItemMessageW(hDialog, IDC_TEST_LIST, CB_SETCURSEL, 0, 0);
            // The key moves the selection from 0 to 1 and notifies the dialog. CB_SETCURSEL before
            // it notifies nobody, so exactly one list change is counted.
            SendDlgItemMessageW(hDialog, IDC_TEST_LIST, WM_KEYDOWN, VK_DOWN, 0);
            SendDlgItemMessageW(hDialog, IDC_TEST_PLAIN, BM_CLICK, 0, 0);
            // This click belongs to the button's own handler: its m_nClicks becomes 1 and the
            // parent's count stays 0.
            SendDlgItemMessageW(hDialog, IDC_TEST_REFLECTED, BM_CLICK, 0, 0);
            HTREEITEM hA = dialog.m_tree.GetChildItem(dialog.m_hRoot);
            dialog.m_tree.SelectItem(hA);
            dialog.m_tree.SelectItem(dialog.m_tree.GetNextSiblingItem(hA));
            // The keyboard's collapse of the guarded item is refused by the
            // tree's own reflected handler.
            dialog.m_tree.SelectItem(dialog.m_hRoot);
            // Left on an expanded item asks the tree to collapse it. The refusal is counted in
            // m_nRefused.
            SendDlgItemMessageW(hDialog, IDC_TEST_TREE, WM_KEYDOWN, VK_LEFT, 0);
            // The handler adds 1000 to wParam, so 5 gives 1005.
            EXPECT_EQ(SendMessageW(hDialog, WM_TEST_PING, 5, 0), 1005);
            EXPECT_EQ(SendMessageW(hDialog, WM_TEST_BASE_PING, 0, 0), 77);
            ModalDriver::PostCommand(hDialog, IDCANCEL);
            return true;
        },
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(dialog.m_nTextChanges, nTextChangesAtStart + 1);
    EXPECT_EQ(dialog.m_nListChanges, 1);
    EXPECT_EQ(dialog.m_nList, 2); // Cancel: the member keeps its value
    EXPECT_EQ(dialog.m_nPlainClicks, 1);
    EXPECT_EQ(dialog.m_reflected.m_nClicks, 1);
    EXPECT_EQ(dialog.m_nReflectedSeenByParent, 0);
    // An ASSERT, not an EXPECT, because the lines below index the vector and must not run if it is
    // shorter. The three selections are A, B and then the root.
    ASSERT_EQ(dialog.m_treeSelections.size(), 3u);
    EXPECT_EQ(dialog.m_treeSelections[0], _T("A"));
    EXPECT_EQ(dialog.m_treeSelections[1], _T("B"));
    EXPECT_EQ(dialog.m_treeSelections[2], _T("Root"));
    EXPECT_EQ(dialog.m_tree.m_nRefused, 1);
}

// The exception must not leave DoModal. Its text is shown in a message box under the application's
// name, and once the box is closed the dialog takes messages and clicks as before.
TEST(MessageMapTest, ExceptionInAHandlerIsReportedAndTheDialogLivesOn)
{
    CTestDialog dialog;
    HWND hDialog = nullptr;
    std::wstring message;
    std::wstring caption;
    ModalDriver driver({
        [&](ModalDriver& d) {
            hDialog = d.Top();
            if (!hDialog)
                return false;
            ModalDriver::PostCommand(hDialog, IDC_TEST_THROW);
            return true;
        },
        [&](ModalDriver& d) {
            HWND hBox = d.Top();
            // Until the box is open, the top window is still the dialog.
            if (!hBox || hBox == hDialog)
                return false;
            message = ModalDriver::StaticTexts(hBox);
            caption = ModalDriver::Text(hBox);
            PostMessageW(hBox, WM_COMMAND, IDOK, 0);
            return true;
        },
        WaitForTop(hDialog),
        [&](ModalDriver&) {
            // Still there and still dispatching.
            EXPECT_TRUE(IsWindow(hDialog));
            EXPECT_EQ(SendMessageW(hDialog, WM_TEST_PING, 1, 0), 1001);
            SendDlgItemMessageW(hDialog, IDC_TEST_PLAIN, BM_CLICK, 0, 0);
            ModalDriver::PostCommand(hDialog, IDOK);
            return true;
        },
    });
    // IDOK shows that the dialog was ended by the OK of the last step and not by the exception.
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(dialog.m_nThrows, 1);
    EXPECT_EQ(dialog.m_nPlainClicks, 1);
    EXPECT_EQ(message, L"The record ends early.");
    EXPECT_EQ(caption, std::wstring(AfxGetAppName().GetString()));
}

} // namespace
