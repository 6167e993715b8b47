// CRegKeyEx: one open registry key, closed when the object goes. The
// application's profile and the history combo box both keep theirs in one.
#pragma once

#include "framework/base/Types.h"

#include <windows.h>

class FW_API CRegKeyEx {
public:
    CRegKeyEx() = default;
    CRegKeyEx(const CRegKeyEx&) = delete;
    CRegKeyEx& operator=(const CRegKeyEx&) = delete;
    virtual ~CRegKeyEx();

    // Creates or opens lpszKeyName under hKeyParent; on success the key held
    // before is closed and the new one kept. Returns the system error code.
    LONG Create(HKEY hKeyParent, LPCWSTR lpszKeyName, LPWSTR lpszClass = nullptr,
                DWORD dwOptions = REG_OPTION_NON_VOLATILE, REGSAM samDesired = KEY_ALL_ACCESS,
                LPSECURITY_ATTRIBUTES lpSecAttr = nullptr, LPDWORD lpdwDisposition = nullptr);
    // Opens the existing key lpszKeyName under hKeyParent, as Create does.
    LONG Open(HKEY hKeyParent, LPCWSTR lpszKeyName, REGSAM samDesired = KEY_READ);
    // Reads the value, whatever its type, into the buffer; *pdwSize is in
    // bytes. Returns the system error code.
    LONG ReadString(LPWSTR pszBuffer, LPCWSTR lpszValueName, DWORD* pdwSize) const;
    // Stores the text as REG_SZ, terminator included; failures are ignored.
    void WriteString(LPCWSTR lpszText, LPCWSTR lpszValueName);
    void Close();

    HKEY m_hKey = nullptr;
};
