// The control wrappers driving the live controls of the test dialog.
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

// Calls the wrappers of a combo box, tree, image list, spin control, edit and button while
// CTestDialog is open, since they need live windows behind them. It all happens in one driver
// step, and each block builds on the state that the lines before it left, so the expected indexes
// and counts depend on the order of the calls.
TEST(ControlsTest, WrappersDriveTheLiveControls)
{
    LoadedModule module;
    ASSERT_NE(module.m_hModule, nullptr);
    CTestDialog dialog;
    ModalDriver driver({
        [&](ModalDriver& d) {
            if (!d.Top())
                return false;
            // Combo box.
            CComboBox& list = dialog.m_list;
            // The list starts as Zero, One, Two, so the new entry gets index 3. Inserting Minus at
            // 0 then moves each of them up by one: Minus, Zero, One, Two, Three.
            EXPECT_EQ(list.AddString(L"Three"), 3);
            EXPECT_EQ(list.InsertString(0, L"Minus"), 0);
            EXPECT_EQ(list.GetCount(), 5);
            // The searches ignore case, and -1 starts them at the top. This one needs the whole
            // text; FindString and SelectString take a beginning, so "th" finds Three at 4 and
            // "on" finds One at 2.
            EXPECT_EQ(list.FindStringExact(-1, L"two"), 3);
            EXPECT_EQ(list.FindString(-1, L"th"), 4);
            EXPECT_EQ(list.SelectString(-1, L"on"), 2);
            EXPECT_EQ(list.GetCurSel(), 2);
            EXPECT_EQ(list.GetLBText(2), _T("One"));
            // An index past the end gives an empty string.
            EXPECT_EQ(list.GetLBText(9), _T(""));
            EXPECT_EQ(list.SetItemData(4, 0xABCD), 1);
            EXPECT_EQ(list.GetItemData(4), 0xABCDu);
            // The result is the number of entries left, and Zero is first again.
            EXPECT_EQ(list.DeleteString(0), 4);
            EXPECT_EQ(list.GetLBText(0), _T("Zero"));

            // Tree with images from the module's resources.
            CTreeCtrl& tree = dialog.m_tree;
            CImageList images;
            // There is room for one image, growing by one, so the second Add has to enlarge the
            // list.
            EXPECT_TRUE(images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1));
            HICON hRootIcon = AfxLoadIcon(IDI_MENU_ROOT, 16, 16);
            HICON hItemIcon = AfxLoadIcon(IDI_MENU_ITEM, 16, 16);
            EXPECT_EQ(images.Add(hRootIcon), 0);
            EXPECT_EQ(images.Add(hItemIcon), 1);
            // An image list keeps its own copy of a picture, so the icons can go as soon as they
            // are added.
            DestroyIcon(hRootIcon);
            DestroyIcon(hItemIcon);
            EXPECT_EQ(images.GetImageCount(), 2);
            tree.SetImageList(&images, TVSIL_NORMAL);
            EXPECT_EQ(tree.GetImageList(TVSIL_NORMAL), images.GetSafeHandle());

            HTREEITEM hRoot = tree.GetRootItem();
            EXPECT_EQ(hRoot, dialog.m_hRoot);
            HTREEITEM hA = tree.GetChildItem(hRoot);
            HTREEITEM hB = tree.GetNextSiblingItem(hA);
            EXPECT_EQ(tree.GetPrevSiblingItem(hB), hA);
            EXPECT_EQ(tree.GetParentItem(hB), hRoot);
            EXPECT_EQ(tree.GetNextSiblingItem(hB), nullptr);
            // C makes A a parent, which the expansion below needs: an item without children does
            // not expand.
            HTREEITEM hC = tree.InsertItem(L"C", 1, 1, hA);
            EXPECT_TRUE(tree.ItemHasChildren(hA));
            EXPECT_FALSE(tree.ItemHasChildren(hB));
            EXPECT_TRUE(tree.SetItemData(hC, 0x1234));
            EXPECT_EQ(tree.GetItemData(hC), 0x1234u);
            int nImage = -1, nSelected = -1;
            EXPECT_TRUE(tree.GetItemImage(hC, nImage, nSelected));
            EXPECT_EQ(nImage, 1);
            EXPECT_EQ(nSelected, 1);
            CString strLong(L'x', 700); // longer than the first buffer the wrapper tries
            EXPECT_TRUE(tree.SetItemText(hC, strLong));
            EXPECT_EQ(tree.GetItemText(hC), strLong);
            tree.Expand(hA, TVE_EXPAND);
            EXPECT_EQ(tree.GetItemState(hA, TVIS_EXPANDED), static_cast<UINT>(TVIS_EXPANDED));
            EXPECT_EQ(tree.GetCount(), 4u);
            // Deleting A takes its child C along, so of Root, A, B and C only Root and B remain.
            EXPECT_TRUE(tree.DeleteItem(hA));
            EXPECT_EQ(tree.GetCount(), 2u);
            // The image list is a local of this step and the tree lives on after it, so the tree
            // must let go of it here.
            tree.SetImageList(nullptr, TVSIL_NORMAL);

            // Spin control with its buddy.
            CSpinButtonCtrl& spin = dialog.m_spin;
            EXPECT_EQ(spin.GetBuddy(), dialog.GetDlgItem(IDC_TEST_NUMBER));
            spin.SetRange32(0, 500);
            int nLower = -1, nUpper = -1;
            spin.GetRange32(nLower, nUpper);
            EXPECT_EQ(nLower, 0);
            EXPECT_EQ(nUpper, 500);
            // The spin control writes its position into the buddy edit, and GetPos reads it back
            // from there.
            spin.SetPos(123);
            EXPECT_EQ(dialog.GetDlgItemText(IDC_TEST_NUMBER), _T("123"));
            // Starts as TRUE, so that FALSE afterwards shows that the call wrote it.
            BOOL bError = TRUE;
            EXPECT_EQ(spin.GetPos(&bError), 123);
            EXPECT_FALSE(bError);

            // Edit and button.
            dialog.m_edit.SetWindowText(L"abcdef");
            dialog.m_edit.SetSel(1, 4);
            int nStart = -1, nEnd = -1;
            dialog.m_edit.GetSel(nStart, nEnd);
            EXPECT_EQ(nStart, 1);
            EXPECT_EQ(nEnd, 4);
            dialog.m_check.SetCheck(BST_UNCHECKED);
            EXPECT_EQ(dialog.m_check.GetCheck(), BST_UNCHECKED);

            ModalDriver::PostCommand(d.Top(), IDCANCEL);
            return true;
        },
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Finished());
}

} // namespace
