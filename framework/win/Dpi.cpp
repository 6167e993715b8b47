/*
 * Looks up the per-window DPI functions of user32 at run time, so the program still loads where
 * they are absent, and falls back to the screen's resolution. Each pointer is a function-local
 * static, looked up once.
 */
#include "framework/win/Dpi.h"

namespace {

// The user32 function of that name, from Windows 10 (1607) on; null before.
template <typename Fn>
Fn User32Function(const char* pszName)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), pszName)));
}

UINT SystemDpi()
{
    HDC hScreen = GetDC(nullptr);
    int nDpi = hScreen ? GetDeviceCaps(hScreen, LOGPIXELSY) : 96;
    if (hScreen)
        ReleaseDC(nullptr, hScreen);
    return nDpi > 0 ? static_cast<UINT>(nDpi) : 96;
}

} // namespace

UINT AfxGetWindowDpi(HWND hWnd)
{
    // Older systems know the system's resolution only.
    static const auto pGetDpiForWindow = User32Function<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
    if (hWnd && pGetDpiForWindow) {
        // Zero means the window gave no answer, such as for an invalid handle.
        if (UINT nDpi = pGetDpiForWindow(hWnd))
            return nDpi;
    }
    return SystemDpi();
}

int AfxGetSystemMetricsForDpi(int nIndex, UINT nDpi)
{
    static const auto pGetSystemMetricsForDpi =
        User32Function<int(WINAPI*)(int, UINT)>("GetSystemMetricsForDpi");
    if (pGetSystemMetricsForDpi)
        return pGetSystemMetricsForDpi(nIndex, nDpi);
    // MulDiv rounds to nearest: 17 at 96 dpi becomes 26 at 144 (25.5 rounded).
    return MulDiv(GetSystemMetrics(nIndex), static_cast<int>(nDpi), static_cast<int>(SystemDpi()));
}
