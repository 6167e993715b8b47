/*
 * Puts a plain captioned window on the screen for the controls under test and runs the thread's
 * messages while a test waits. Notifications of the controls arrive in the window's WindowProc,
 * which keeps those in the recorded range and hands the rest to CWnd. Waiting goes through
 * PumpUntil, and PumpFor is the same loop with a condition that stays false.
 */
#include "ControlsTestUtil.h"

#include "framework/win/Wnd.h"

CTestParent::CTestParent(int cx, int cy, int x, int y)
{
    CreateEx(0, AfxRegisterWndClass(0, LoadCursorW(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)),
        L"Controls test", WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN, x, y, cx, cy, nullptr, nullptr);
    // Shown without taking the activation from the other test programs'
    // dialogs, which run at the same time and expect their focus to stay.
    ShowWindow(SW_SHOWNOACTIVATE);
}

CTestParent::~CTestParent()
{
    if (m_hWnd)
        DestroyWindow();
}

HWND CTestParent::AddControl(LPCWSTR lpszClass, DWORD dwStyle, int nID, int x, int y, int cx, int cy,
                             LPCWSTR lpszText)
{
    return CreateWindowExW(0, lpszClass, lpszText, dwStyle | WS_CHILD | WS_VISIBLE, x, y, cx, cy, m_hWnd,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(nID)), GetModuleHandleW(nullptr), nullptr);
}

LRESULT CTestParent::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The range starts as 1 to 0, which no message meets, so nothing is kept before Record is
    // called. A kept message ends here with the answer 1; CWnd does not see it.
    if (message >= m_nFirst && message <= m_nLast) {
        m_notices.push_back({message, wParam, lParam});
        return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

bool PumpUntil(const std::function<bool()>& bDone, int nTimeoutMs)
{
    DWORD dwEnd = GetTickCount() + static_cast<DWORD>(nTimeoutMs);
    while (!bDone()) {
        // The signed difference stays right when the tick count wraps: with an end of 0x10 and a
        // count of 0xFFFFFFF0 it is -32, so time is left.
        if (static_cast<LONG>(GetTickCount() - dwEnd) >= 0)
            return bDone();
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!AfxPreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        if (bDone())
            return true;
        // Wakes after 10 ms even without messages, since a condition such as a file appearing
        // sends none.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

void PumpFor(int nMs)
{
    PumpUntil([] { return false; }, nMs);
}

std::vector<std::wstring> ComboTexts(HWND hCombo)
{
    std::vector<std::wstring> texts;
    int nCount = static_cast<int>(SendMessageW(hCombo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < nCount; ++i) {
        // One character more than the length, for the terminating null that CB_GETLBTEXT writes;
        // the resize below drops it again.
        std::wstring text(static_cast<size_t>(SendMessageW(hCombo, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
        SendMessageW(hCombo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        text.resize(wcslen(text.c_str()));
        texts.push_back(text);
    }
    return texts;
}
