// CVisualStyles: the visual-styles library, loaded at run time and called
// through its entry points, so that a control draws themed where the library
// and a theme are present and falls back everywhere else. It keeps one theme
// handle open, for one window and class list, until another is asked for.
#pragma once

#include "framework/base/ModuleExport.h"

#include <uxtheme.h>

class TRESSLIN_API CVisualStyles {
public:
    // lpszLibrary names the library to use; one without the entry points
    // leaves every call to its fallback.
    explicit CVisualStyles(LPCWSTR lpszLibrary = L"UxTheme.dll");
    CVisualStyles(const CVisualStyles&) = delete;
    CVisualStyles& operator=(const CVisualStyles&) = delete;
    ~CVisualStyles();

    BOOL IsThemed() const;
    // The handle for the window and class list (reused while it fits), or null.
    HTHEME OpenTheme(HWND hWnd, LPCWSTR lpszClassList);
    // Draws with the open handle; TRUE without drawing when the library
    // cannot draw.
    HRESULT DrawBackground(HDC hDC, int nPartID, int nStateID, const RECT* pRect, const RECT* pClipRect);
    void CloseTheme();

    HTHEME GetOpenTheme() const { return m_hTheme; }

private:
    using OpenThemeDataFn = HTHEME(WINAPI*)(HWND, LPCWSTR);
    using CloseThemeDataFn = HRESULT(WINAPI*)(HTHEME);
    using DrawThemeBackgroundFn = HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*, const RECT*);
    using IsAppThemedFn = BOOL(WINAPI*)();

    // The handle belongs to a window that is still there (or to no window).
    bool ThemeWindowLives() const;

    HTHEME m_hTheme = nullptr;
    HMODULE m_hLibrary = nullptr;
    bool m_bLoadedHere = false;
    WCHAR m_szClassList[MAX_PATH] = {};
    HWND m_hThemeWnd = nullptr;
    OpenThemeDataFn m_pfnOpenThemeData = nullptr;
    CloseThemeDataFn m_pfnCloseThemeData = nullptr;
    DrawThemeBackgroundFn m_pfnDrawThemeBackground = nullptr;
    IsAppThemedFn m_pfnIsAppThemed = nullptr;
};
