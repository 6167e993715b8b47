// controls_screenshot WHAT READY DONE: shows one of the reusable controls in
// use over a window of its own: WHAT "popup" opens the colour popup below
// its colour button, with a cell under the keyboard cursor; "iconlist" drops
// the icon list down on the entry "home". When it has painted it writes the
// screen rectangle around window and popup ("x y width height") to READY,
// waits for DONE to appear (the screenshot has been taken) and closes
// everything. Exit status 0 when all of that happened. screenshot-sheet.sh
// drives it.
#include "ControlsTestUtil.h"

#include "controls/ColorPicker.h"
#include "controls/ColorPopup.h"
#include "framework/win/App.h"
#include "icons/IconComboBox.h"
#include "icons/IconTable.h"

#include <cstdio>
#include <string>

namespace {

bool WriteReady(const std::wstring& path, const RECT& rc)
{
    FILE* pFile = _wfopen(path.c_str(), L"w");
    if (!pFile)
        return false;
    std::fprintf(pFile, "%ld %ld %ld %ld\n", rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    std::fclose(pFile);
    return true;
}

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

RECT Around(HWND hFirst, HWND hSecond)
{
    RECT rcFirst = {};
    RECT rcSecond = {};
    GetWindowRect(hFirst, &rcFirst);
    GetWindowRect(hSecond, &rcSecond);
    RECT rc = {};
    UnionRect(&rc, &rcFirst, &rcSecond);
    return rc;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    if (argc != 4) {
        std::fprintf(stderr, "usage: controls_screenshot popup|iconlist READY DONE\n");
        return 2;
    }
    std::wstring what = argv[1];
    std::wstring readyPath = argv[2];
    std::wstring donePath = argv[3];

    CWinApp app(L"Tresslin");
    CTestParent parent(300, 120, 40, 40);
    app.m_pMainWnd = &parent;
    RECT rcShot = {};

    CColorPicker picker;
    CIconComboBox icons;
    if (what == L"popup") {
        HWND hButton = parent.AddControl(L"BUTTON", BS_PUSHBUTTON, 5050, 20, 20, 128, 23, L"Background");
        if (!picker.SubclassWindow(hButton))
            return 1;
        picker.SetColor(0x00701919); // Midnight Blue: the chosen cell
        parent.SendMessage(WM_COMMAND, MAKEWPARAM(5050, BN_CLICKED), reinterpret_cast<LPARAM>(hButton));
        HWND hPopup = ::GetCapture();
        if (!hPopup || hPopup == hButton)
            return 1;
        for (UINT nKey : {VK_DOWN, VK_DOWN, VK_RIGHT, VK_RIGHT, VK_RIGHT})
            SendMessageW(hPopup, WM_KEYDOWN, nKey, 0);
        rcShot = Around(parent.m_hWnd, hPopup);
    } else if (what == L"iconlist") {
        HWND hCombo = parent.AddControl(L"COMBOBOX",
            CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP, 5065, 20, 20, 200, 240);
        if (!icons.SubclassWindow(hCombo))
            return 1;
        icons.SetItemHeight(-1, 18);
        icons.ApplyEntryHeight();
        icons.AddString(L"(None)");
        for (const IconEntry& entry : IconTable)
            icons.AddString(entry.pszName);
        icons.SelectString(0, L"home");
        // The window ends at the field's bottom edge: without a window
        // manager the X display may stack the dropped list under the window
        // it drops from, which would hide the list's first rows.
        RECT rcField = {};
        RECT rcWindow = {};
        RECT rcClient = {};
        GetWindowRect(hCombo, &rcField);
        GetWindowRect(parent.m_hWnd, &rcWindow);
        parent.GetClientRect(&rcClient);
        POINT ptClientBottom = {0, rcClient.bottom};
        ClientToScreen(parent.m_hWnd, &ptClientBottom);
        SetWindowPos(parent.m_hWnd, nullptr, 0, 0, rcWindow.right - rcWindow.left,
            rcField.bottom - rcWindow.top + (rcWindow.bottom - ptClientBottom.y), SWP_NOMOVE | SWP_NOZORDER);
        icons.SetFocus();
        icons.ShowDropDown(TRUE);
        PumpFor(200);
        COMBOBOXINFO info = {};
        info.cbSize = sizeof(info);
        if (!GetComboBoxInfo(hCombo, &info) || !info.hwndList || !IsWindowVisible(info.hwndList))
            return 1;
        rcShot = Around(parent.m_hWnd, info.hwndList);
    } else {
        return 2;
    }

    PumpFor(500);
    parent.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpFor(300);
    if (!WriteReady(readyPath, rcShot))
        return 1;
    bool bShot = PumpUntil([&] { return Exists(donePath); }, 60000);
    if (what == L"popup") {
        if (HWND hPopup = ::GetCapture())
            SendMessageW(hPopup, WM_KEYDOWN, VK_ESCAPE, 0);
    } else {
        icons.ShowDropDown(FALSE);
    }
    PumpFor(50);
    return bShot ? 0 : 1;
}
