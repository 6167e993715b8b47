// The colour and file dialogs, ended from inside their modal loops.
#include "win/ModalDriver.h"
#include "win/TestWindows.h"
#include "win/TestDialogIds.h"
#include "TestUtil.h"

#include "framework/win/Win.h"
#include "ui/IconIds.h"
#include "ui/PropertiesDlgIds.h"

#include <gtest/gtest.h>

#include <dlgs.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Runs the system's colour and file dialogs for real: DoModal blocks, so a ModalDriver step finds
// the open dialog, fills it in and posts the command that ends it. The results are read from the
// wrapper object after DoModal has returned.
TEST(CommonDialogTest, ColorDialogReturnsItsColourOnOkOnly)
{
    for (bool bOk : {true, false}) {
        // A COLORREF is laid out 0x00BBGGRR, so this is blue 0x70, green 0x19 and red 0x19.
        CColorDialog dialog(0x00701919, CC_FULLOPEN | CC_ANYCOLOR);
        ModalDriver driver({
            [&](ModalDriver& d) {
                HWND hDialog = d.Top();
                if (!hDialog)
                    return false;
                PostMessageW(hDialog, WM_COMMAND, bOk ? IDOK : IDCANCEL, 0);
                return true;
            },
        });
        EXPECT_EQ(dialog.DoModal(), bOk ? IDOK : IDCANCEL);
        EXPECT_TRUE(driver.Finished());
        if (bOk) {
            EXPECT_EQ(dialog.GetColor(), 0x00701919u);
        }
    }
}

TEST(CommonDialogTest, FileDialogReturnsTheChosenPath)
{
    wchar_t folder[MAX_PATH] = {};
    ASSERT_GT(GetTempPathW(MAX_PATH, folder), 0u);
    std::wstring path = std::wstring(folder) + L"tresslin-file-dialog.txt";
    // OFN_FILEMUSTEXIST accepts only a file that exists. The handle is opened with no sharing, so
    // it is closed before the dialog looks at the file.
    HANDLE hFile = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
    CloseHandle(hFile);

    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, L"Text files (*.txt)|*.txt|All files|*.*||");
    ModalDriver driver({
        [&](ModalDriver& d) {
            HWND hDialog = d.Top();
            // cmb13 is the file name box. Until the dialog has created it there is nowhere to put
            // the path.
            if (!hDialog || !GetDlgItem(hDialog, cmb13))
                return false;
            SetWindowTextW(GetDlgItem(hDialog, cmb13), path.c_str());
            PostMessageW(hDialog, WM_COMMAND, IDOK, 0);
            return true;
        },
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(CString(dialog.GetPathName()).CompareNoCase(path.c_str()), 0) << WideToUtf8(dialog.GetPathName());
    EXPECT_EQ(dialog.GetFileName(), _T("tresslin-file-dialog.txt"));
    DeleteFileW(path.c_str());
}

} // namespace
