// CWinApp: the application object that the host program provides. It lives
// in the framework library, which the host and every module link, so a module
// reaches the host's object (its registry key, profile name and main window)
// through AfxGetApp() as if it were the host.
//
// Profile values are stored under
//   HKEY_CURRENT_USER\Software\<registry key>\<profile name>\<section>
// with strings as REG_SZ and integers as REG_DWORD. Without a registry key
// nothing is stored: reads give the default and writes fail.
#pragma once

#include "framework/base/String.h"
#include "framework/base/Types.h"

class CWnd;

class FW_API CWinApp {
public:
    // The name shows as the caption of the framework's message boxes; null
    // takes the program file's name without its extension.
    explicit CWinApp(LPCWSTR lpszAppName = nullptr);
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    // Ends OLE if AfxOleInit started it on this object's thread.
    virtual ~CWinApp();

    // Sets the registry key name; the profile name becomes the application's
    // name unless one was set already.
    void SetRegistryKey(LPCWSTR lpszRegistryKey);
    void SetProfileName(LPCWSTR lpszProfileName);

    CString GetProfileString(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszDefault = nullptr) const;
    // A null value deletes the entry; a null entry deletes the whole section.
    BOOL WriteProfileString(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszValue);
    UINT GetProfileInt(LPCWSTR lpszSection, LPCWSTR lpszEntry, int nDefault) const;
    BOOL WriteProfileInt(LPCWSTR lpszSection, LPCWSTR lpszEntry, int nValue);

    // "Software\<registry key>\<profile name>", or empty without a registry key.
    CString GetAppKeyPath() const;

    // Point at the object's own strings (null while unset).
    LPCWSTR m_pszAppName = nullptr;
    LPCWSTR m_pszRegistryKey = nullptr;
    LPCWSTR m_pszProfileName = nullptr;
    HINSTANCE m_hInstance;   // the program file's module
    CWnd* m_pMainWnd = nullptr; // not owned

private:
    friend FW_API BOOL AfxOleInit();

    CString m_strAppName;
    CString m_strRegistryKey;
    CString m_strProfileName;
    CWinApp* m_pPrevious;
    DWORD m_dwOleThread = 0;
};

// The application object that lives now (the most recently constructed one
// that has not been destroyed), or null.
FW_API CWinApp* AfxGetApp();
FW_API CWnd* AfxGetMainWnd();
// The application's name: AfxGetApp()->m_pszAppName, or the program file's
// name without its extension when there is no application object.
FW_API CString AfxGetAppName();

// Starts OLE on the calling thread once (the clipboard's data objects need
// it); the application object ends it when it goes. TRUE when OLE is usable.
FW_API BOOL AfxOleInit();
