/*
 * Binds four theme functions from a library at run time and passes calls on to them, with a
 * fallback for each pointer that stayed null. OpenTheme caches one handle, which DrawBackground
 * then draws with, so it has to be called first. CloseTheme empties the cache, both when the
 * handle no longer fits the request and at destruction.
 */
#include "controls/VisualStyles.h"

#include <cwchar>

namespace {

template <class Fn>
Fn EntryPoint(HMODULE hLibrary, const char* pszName)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(hLibrary, pszName)));
}

} // namespace

CVisualStyles::CVisualStyles(LPCWSTR lpszLibrary)
{
    // GetModuleHandleW adds no reference, so m_bLoadedHere is set only after LoadLibraryW, and the
    // destructor frees just that one.
    m_hLibrary = GetModuleHandleW(lpszLibrary);
    if (!m_hLibrary) {
        m_hLibrary = LoadLibraryW(lpszLibrary);
        m_bLoadedHere = m_hLibrary != nullptr;
    }
    if (m_hLibrary) {
        m_pfnOpenThemeData = EntryPoint<OpenThemeDataFn>(m_hLibrary, "OpenThemeData");
        m_pfnCloseThemeData = EntryPoint<CloseThemeDataFn>(m_hLibrary, "CloseThemeData");
        m_pfnDrawThemeBackground = EntryPoint<DrawThemeBackgroundFn>(m_hLibrary, "DrawThemeBackground");
        m_pfnIsAppThemed = EntryPoint<IsAppThemedFn>(m_hLibrary, "IsAppThemed");
    }
}

CVisualStyles::~CVisualStyles()
{
    // Before FreeLibrary, because m_pfnCloseThemeData points into the library.
    CloseTheme();
    if (m_bLoadedHere)
        FreeLibrary(m_hLibrary);
}

BOOL CVisualStyles::IsThemed() const
{
    return m_pfnIsAppThemed ? m_pfnIsAppThemed() : FALSE;
}

bool CVisualStyles::ThemeWindowLives() const
{
    // A handle opened for no window is tied to none, so it can be reused and
    // closed; otherwise every paint without a main window would open one more.
    return !m_hThemeWnd || IsWindow(m_hThemeWnd);
}

HTHEME CVisualStyles::OpenTheme(HWND hWnd, LPCWSTR lpszClassList)
{
    if (!m_pfnOpenThemeData)
        return nullptr;
    if (m_hTheme && m_hThemeWnd == hWnd && ThemeWindowLives() &&
        _wcsnicmp(m_szClassList, lpszClassList, std::wcslen(lpszClassList)) == 0)
        return m_hTheme;
    CloseTheme();
    // On failure the cache stays empty from CloseTheme, so null is returned and the next call
    // tries again.
    if (HTHEME hTheme = m_pfnOpenThemeData(hWnd, lpszClassList)) {
        m_hTheme = hTheme;
        wcsncpy(m_szClassList, lpszClassList, MAX_PATH - 1);
        m_szClassList[MAX_PATH - 1] = 0;
        m_hThemeWnd = hWnd;
    }
    return m_hTheme;
}

HRESULT CVisualStyles::DrawBackground(HDC hDC, int nPartID, int nStateID, const RECT* pRect, const RECT* pClipRect)
{
    if (!m_pfnDrawThemeBackground)
        return TRUE;
    return m_pfnDrawThemeBackground(m_hTheme, hDC, nPartID, nStateID, pRect, pClipRect);
}

void CVisualStyles::CloseTheme()
{
    // When the window is gone, the handle is only forgotten, not closed.
    if (m_hTheme && m_pfnCloseThemeData && ThemeWindowLives())
        m_pfnCloseThemeData(m_hTheme);
    m_hTheme = nullptr;
    m_szClassList[0] = 0;
    m_hThemeWnd = nullptr;
}
