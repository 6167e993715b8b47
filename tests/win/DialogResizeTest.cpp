// The resizable dialog base on a dialog laid out as the page picker is, run
// modally and resized from inside its loop.
#include "ControlsTestIds.h"
#include "ModalDriver.h"

#include "controls/DialogResize.h"

#include <gtest/gtest.h>

namespace {

// The tree takes up all growth of the dialog, while OK and Cancel keep their size and travel with
// the bottom-right corner.
class CResizeTestDlg : public CDialogResize {
public:
    CResizeTestDlg() : CDialogResize(IDD_RESIZE_TEST) {}

    const ResizeMapEntry* GetResizeMap() const override
    {
        // Static, because the caller gets a pointer that must outlive this call. The entry with
        // the id -1 ends the list.
        static const ResizeMapEntry s_map[] = {
            {IDC_RESIZE_TREE, RESIZE_SIZE_X | RESIZE_SIZE_Y},
            {IDOK, RESIZE_MOVE_X | RESIZE_MOVE_Y},
            {IDCANCEL, RESIZE_MOVE_X | RESIZE_MOVE_Y},
            {4711, RESIZE_MOVE_X}, // no such control
            {-1, 0}};
        return s_map;
    }

    BOOL OnInitDialog() override
    {
        CDialogResize::OnInitDialog();
        // The base class has set up the dialog by now. The second TRUE is the difference from
        // CEmptyMapDlg: with it the starting size becomes the smallest one allowed.
        InitResize(TRUE, TRUE, WS_CLIPCHILDREN | WS_THICKFRAME);
        return TRUE;
    }
};

// A map with nothing but its end.
class CEmptyMapDlg : public CDialogResize {
public:
    CEmptyMapDlg() : CDialogResize(IDD_RESIZE_TEST) {}
    BOOL OnInitDialog() override
    {
        CDialogResize::OnInitDialog();
        // FALSE as the second argument leaves the dialog free to shrink below its starting size,
        // which the test of the empty map depends on.
        InitResize(TRUE, FALSE, WS_CLIPCHILDREN | WS_THICKFRAME);
        return TRUE;
    }
};

// The rectangle is in the dialog's client coordinates, so that two of them can be compared even if
// the dialog itself has moved on the screen in between.
CRect ChildRect(HWND hDialog, int nID)
{
    CRect rc;
    GetWindowRect(GetDlgItem(hDialog, nID), &rc);
    // A rectangle is two points in a row, top-left and bottom-right, hence the count of 2. Null as
    // the source window means screen coordinates.
    MapWindowPoints(nullptr, hDialog, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

CRect WindowRect(HWND hWnd)
{
    CRect rc;
    GetWindowRect(hWnd, &rc);
    return rc;
}

// Checks a pure move: both corners shift by the same amount, so a control that was stretched
// instead fails on its width or height.
void ExpectMovedBy(const CRect& before, const CRect& after, int dx, int dy, const char* pszWhat)
{
    EXPECT_EQ(after.left, before.left + dx) << pszWhat;
    EXPECT_EQ(after.top, before.top + dy) << pszWhat;
    EXPECT_EQ(after.Width(), before.Width()) << pszWhat;
    EXPECT_EQ(after.Height(), before.Height()) << pszWhat;
}

TEST(DialogResizeTest, ControlsFollowTheEdgesAndTheGripperTheState)
{
    CResizeTestDlg dialog;
    // Declared outside the steps because the first step fills them in and the later ones measure
    // against them.
    CRect tree, ok, cancel, gripper, window;
    ModalDriver driver({
        [&](ModalDriver& d) {
            HWND hDlg = d.Top();
            if (!hDlg)
                return false;
            EXPECT_EQ(GetWindowLongW(hDlg, GWL_STYLE) & (WS_CLIPCHILDREN | WS_THICKFRAME),
                WS_CLIPCHILDREN | WS_THICKFRAME);
            HWND hGripper = GetDlgItem(hDlg, kResizeGripperID);
            EXPECT_TRUE(hGripper && IsWindowVisible(hGripper));
            // The gripper's record first, then the map's controls that exist.
            const auto& data = dialog.GetResizeData();
            // Three of the map's four controls exist, and with the gripper that makes 4 records;
            // the entry 4711 leaves none.
            EXPECT_EQ(data.GetSize(), 4);
            if (data.GetSize() == 4) {
                EXPECT_EQ(data[0].m_nCtlID, kResizeGripperID);
                EXPECT_EQ(data[0].m_dwResizeFlags, 0x401Cu);
                EXPECT_EQ(data[1].m_nCtlID, IDC_RESIZE_TREE);
                EXPECT_EQ(data[3].m_nCtlID, IDCANCEL);
            }
            tree = ChildRect(hDlg, IDC_RESIZE_TREE);
            ok = ChildRect(hDlg, IDOK);
            cancel = ChildRect(hDlg, IDCANCEL);
            gripper = ChildRect(hDlg, kResizeGripperID);
            window = WindowRect(hDlg);
            CRect client;
            GetClientRect(hDlg, &client);
            // The size box sits in the bottom-right corner.
            EXPECT_EQ(gripper.right, client.right);
            EXPECT_EQ(gripper.bottom, client.bottom);
            // The frame keeps its thickness, so 100 by 50 more on the window is also 100 by 50
            // more in the client area, the amount the next step looks for.
            SetWindowPos(hDlg, nullptr, 0, 0, window.Width() + 100, window.Height() + 50,
                SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            return true;
        },
        [&](ModalDriver& d) {
            HWND hDlg = d.Top();
            CRect grown = ChildRect(hDlg, IDC_RESIZE_TREE);
            EXPECT_EQ(grown.TopLeft(), tree.TopLeft());
            EXPECT_EQ(grown.Width(), tree.Width() + 100);
            EXPECT_EQ(grown.Height(), tree.Height() + 50);
            ExpectMovedBy(ok, ChildRect(hDlg, IDOK), 100, 50, "OK");
            ExpectMovedBy(cancel, ChildRect(hDlg, IDCANCEL), 100, 50, "Cancel");
            ExpectMovedBy(gripper, ChildRect(hDlg, kResizeGripperID), 100, 50, "gripper");
            // Only the state of the window matters from here on; the next step looks at the
            // gripper, which has no use while the dialog fills the screen.
            ShowWindow(hDlg, SW_MAXIMIZE);
            return true;
        },
        [&](ModalDriver& d) {
            HWND hDlg = d.Top();
            EXPECT_TRUE(IsZoomed(hDlg));
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(hDlg, kResizeGripperID)));
            ShowWindow(hDlg, SW_RESTORE);
            return true;
        },
        [&](ModalDriver& d) {
            HWND hDlg = d.Top();
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(hDlg, kResizeGripperID)));
            // The dialog is back at 100 by 50 over its first size, so the offset from the first
            // layout must be the same as before maximising. Rounding or double moves on the way
            // would show here.
            ExpectMovedBy(ok, ChildRect(hDlg, IDOK), 100, 50, "OK after restoring");
            // Minimising and restoring puts everything back where it was.
            ShowWindow(hDlg, SW_MINIMIZE);
            ShowWindow(hDlg, SW_RESTORE);
            ExpectMovedBy(ok, ChildRect(hDlg, IDOK), 100, 50, "OK after minimising");
            ExpectMovedBy(gripper, ChildRect(hDlg, kResizeGripperID), 100, 50, "gripper after minimising");
            // Smaller than at the start is refused.
            SetWindowPos(hDlg, nullptr, 0, 0, window.Width() - 120, window.Height() - 80,
                SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            // The dialog was 100 by 50 larger than at the start and was asked to become 120 by 80
            // smaller. It has to stop exactly at the starting size, neither keeping the larger one
            // nor taking the one asked for.
            CRect now = WindowRect(hDlg);
            EXPECT_EQ(now.Width(), window.Width());
            EXPECT_EQ(now.Height(), window.Height());
            // Asks for the limit directly as well. It counts the whole window with its frame,
            // which is why it is compared with the window rectangle and not with the client area.
            MINMAXINFO mmi = {};
            SendMessageW(hDlg, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
            EXPECT_EQ(mmi.ptMinTrackSize.x, window.Width());
            EXPECT_EQ(mmi.ptMinTrackSize.y, window.Height());
            // Back at the first size, the controls stand where they started.
            EXPECT_EQ(ChildRect(hDlg, IDOK), ok);
            EXPECT_EQ(ChildRect(hDlg, IDC_RESIZE_TREE), tree);
            // DoModal returns once the dialog is closed, and the id sent here is the result
            // expected of it below.
            ModalDriver::PostCommand(hDlg, IDCANCEL);
            return true;
        },
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The expectations inside a step say nothing if the step did not run, so the end of the
    // sequence is checked on its own.
    EXPECT_TRUE(driver.Finished());
}

TEST(DialogResizeTest, AnEmptyMapRecordsTheGripperAloneAndSetsNoMinimum)
{
    CEmptyMapDlg dialog;
    ModalDriver driver({
        [&](ModalDriver& d) {
            HWND hDlg = d.Top();
            if (!hDlg)
                return false;
            // The map has no control to offer, so the gripper, which does not come from the map,
            // is the one record left.
            const auto& data = dialog.GetResizeData();
            EXPECT_EQ(data.GetSize(), 1);
            if (data.GetSize() == 1) {
                EXPECT_EQ(data[0].m_nCtlID, kResizeGripperID);
            }
            CRect ok = ChildRect(hDlg, IDOK);
            CRect window = WindowRect(hDlg);
            // Takes 60 by 40 off the first size. CResizeTestDlg would refuse this; here the new
            // width has to be the one asked for.
            SetWindowPos(hDlg, nullptr, 0, 0, window.Width() - 60, window.Height() - 40,
                SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            EXPECT_EQ(WindowRect(hDlg).Width(), window.Width() - 60);
            EXPECT_EQ(ChildRect(hDlg, IDOK), ok); // not in the map: never moved
            ModalDriver::PostCommand(hDlg, IDCANCEL);
            return true;
        },
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Finished());
}

} // namespace
