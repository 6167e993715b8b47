// sheet_screenshot WHAT READY DONE: opens, over a host window of its own, the
// module's property sheet on its General or Style page (WHAT "general",
// "style"), or one of the module's other dialog templates as a plain dialog
// (WHAT "item": the item dialog, "picker": the page picker), whose own
// behaviour is not there yet. When the window has painted it writes its
// screen rectangle ("x y width height") to the file READY, waits for the file
// DONE to appear (the screenshot has been taken by then) and cancels. Exit
// status 0 when all of that happened. screenshot-sheet.sh drives it.
#include "ModalDriver.h"

#include "extension/OrvaneExtension.h"
#include "framework/win/App.h"
#include "framework/win/Dialog.h"
#include "ui/AddChildItemDlgIds.h"
#include "ui/SelectPageDlgIds.h"

#include <commctrl.h>
#include <prsht.h>

#include <cstdio>
#include <cwchar>
#include <string>

int wmain(int argc, wchar_t** argv)
{
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    if (argc != 4) {
        std::fprintf(stderr, "usage: sheet_screenshot general|style|item|picker READY DONE\n");
        return 2;
    }
    std::wstring what = argv[1];
    int nPage = what == L"style" ? 1 : 0;
    UINT nDialog = what == L"item" ? IDD_ADD_CHILD_ITEM : what == L"picker" ? IDD_SELECT_PAGE : 0;
    std::wstring readyPath = argv[2];
    std::wstring donePath = argv[3];

    CWinApp app(L"Tresslin");
    HWND hHost = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
        nullptr, GetModuleHandleW(nullptr), nullptr);
    COrvaneExtension* pObject = CreateExtensionObject();
    if (!hHost || !pObject)
        return 1;

    HWND hSheet = nullptr;
    int nWaited = 0;
    bool bShot = false;
    ModalDriver driver(
        {
            [&](ModalDriver& d) {
                HWND hTop = d.Top();
                if (!hTop)
                    return false;
                hSheet = hTop;
                if (nDialog)
                    return true;
                if (!ModalDriver::IsPropertySheet(hTop) || !ModalDriver::CurrentPage(hTop))
                    return false;
                SendMessageW(hSheet, PSM_SETCURSEL, static_cast<WPARAM>(nPage), 0);
                return true;
            },
            [&](ModalDriver&) {
                // A few ticks for the sheet and its controls to paint.
                RedrawWindow(hSheet, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
                return ++nWaited >= 10;
            },
            [&](ModalDriver&) {
                RECT rc = {};
                GetWindowRect(hSheet, &rc);
                FILE* pFile = _wfopen(readyPath.c_str(), L"w");
                if (!pFile)
                    return true;
                std::fprintf(pFile, "%ld %ld %ld %ld\n", rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
                std::fclose(pFile);
                return true;
            },
            [&](ModalDriver&) {
                if (GetFileAttributesW(donePath.c_str()) == INVALID_FILE_ATTRIBUTES)
                    return false;
                bShot = true;
                if (nDialog)
                    ModalDriver::PostCommand(hSheet, IDCANCEL);
                else
                    ModalDriver::PressSheetButton(hSheet, PSBTN_CANCEL);
                return true;
            },
        },
        20, 3000);
    if (nDialog) {
        CDialog dialog(nDialog, CWnd::FromHandle(hHost));
        dialog.DoModal();
    } else {
        pObject->Properties(hHost);
    }
    bool bFinished = driver.Finished() && !driver.TimedOut();
    DeleteExtensionObject(pObject);
    DestroyWindow(hHost);
    return bFinished && bShot ? 0 : 1;
}
