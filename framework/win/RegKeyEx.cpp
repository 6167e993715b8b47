/*
 * Wraps the registry calls around a single key handle, which Create and Open replace only after
 * the system call has succeeded, so a failed call leaves the former key in use.
 */
#include "framework/win/RegKeyEx.h"

#include <cwchar>

CRegKeyEx::~CRegKeyEx()
{
    Close();
}

LONG CRegKeyEx::Create(HKEY hKeyParent, LPCWSTR lpszKeyName, LPWSTR lpszClass, DWORD dwOptions, REGSAM samDesired,
                       LPSECURITY_ATTRIBUTES lpSecAttr, LPDWORD lpdwDisposition)
{
    HKEY hKey = nullptr;
    DWORD dwDisposition = 0;
    LONG lResult = RegCreateKeyExW(hKeyParent, lpszKeyName, 0, lpszClass, dwOptions, samDesired, lpSecAttr, &hKey,
        &dwDisposition);
    if (lpdwDisposition)
        *lpdwDisposition = dwDisposition;
    if (lResult == ERROR_SUCCESS) {
        // The old key goes only now that the new one is open, which also lets hKeyParent be the
        // key held so far.
        Close();
        m_hKey = hKey;
    }
    return lResult;
}

LONG CRegKeyEx::Open(HKEY hKeyParent, LPCWSTR lpszKeyName, REGSAM samDesired)
{
    HKEY hKey = nullptr;
    LONG lResult = RegOpenKeyExW(hKeyParent, lpszKeyName, 0, samDesired, &hKey);
    if (lResult == ERROR_SUCCESS) {
        Close();
        m_hKey = hKey;
    }
    return lResult;
}

LONG CRegKeyEx::ReadString(LPWSTR pszBuffer, LPCWSTR lpszValueName, DWORD* pdwSize) const
{
    return RegQueryValueExW(m_hKey, lpszValueName, nullptr, nullptr, reinterpret_cast<LPBYTE>(pszBuffer), pdwSize);
}

void CRegKeyEx::WriteString(LPCWSTR lpszText, LPCWSTR lpszValueName)
{
    // The size is in bytes and counts the terminator: "abc" gives (3 + 1) * 2 = 8.
    auto cbData = static_cast<DWORD>((std::wcslen(lpszText) + 1) * sizeof(WCHAR));
    RegSetValueExW(m_hKey, lpszValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszText), cbData);
}

void CRegKeyEx::Close()
{
    if (m_hKey) {
        RegCloseKey(m_hKey);
        // Cleared so that a second Close, such as the destructor's, does nothing.
        m_hKey = nullptr;
    }
}
