#include "framework/win/Dpi.h"

UINT AfxGetWindowDpi(HWND hWnd)
{
    // GetDpiForWindow is there from Windows 10 (1607) on; older systems know
    // the system's resolution only.
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static const auto pGetDpiForWindow = reinterpret_cast<GetDpiForWindowFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (hWnd && pGetDpiForWindow) {
        if (UINT nDpi = pGetDpiForWindow(hWnd))
            return nDpi;
    }
    HDC hScreen = GetDC(nullptr);
    int nDpi = hScreen ? GetDeviceCaps(hScreen, LOGPIXELSY) : 96;
    if (hScreen)
        ReleaseDC(nullptr, hScreen);
    return nDpi > 0 ? static_cast<UINT>(nDpi) : 96;
}
