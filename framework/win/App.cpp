/*
 * Keeps the process's current application object and gives it registry-backed settings and a start
 * and end for OLE. Constructing a CWinApp makes it current and remembers the one before;
 * destroying it puts that one back. The profile methods build a key path from the registry key and
 * profile names, so SetRegistryKey has to come before them. AfxOleInit notes the thread it ran on
 * in the application object, and the destructor ends OLE only on that thread.
 */
#include "framework/win/App.h"

#include "framework/win/RegKeyEx.h"

#include <ole2.h>

#include <atomic>

namespace {

// Atomic because threads may look the object up while another is being installed.
std::atomic<CWinApp*> g_pApp{nullptr};
// OLE is started for each thread separately, so each thread has its own flag.
thread_local bool t_bOleStarted = false;

CString ProgramName()
{
    WCHAR path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    CString name(path);
    int slash = name.ReverseFind(L'\\');
    // ReverseFind gives -1 when there is no backslash, and Mid(0) then keeps the whole name.
    // "C:\Tools\Paint.exe" has its last one at 8, so "Paint.exe" is left, and "Paint" once the
    // extension is cut.
    name = name.Mid(slash + 1);
    int dot = name.ReverseFind(L'.');
    // A dot at position 0 is not taken for the start of an extension, or the name would become
    // empty.
    if (dot > 0)
        name = name.Left(dot);
    return name;
}

// Opens the key at strPath under HKEY_CURRENT_USER: created for writing, or
// an existing one for reading.
bool OpenProfileKey(CRegKeyEx& key, const CString& strPath, bool bCreate)
{
    // Reading neither creates the key nor asks for write access, so looking up a setting leaves no
    // empty key behind.
    LONG lResult = bCreate ? key.Create(HKEY_CURRENT_USER, strPath, nullptr, REG_OPTION_NON_VOLATILE,
                                 KEY_READ | KEY_WRITE)
                           : key.Open(HKEY_CURRENT_USER, strPath, KEY_READ);
    return lResult == ERROR_SUCCESS;
}

} // namespace

CWinApp::CWinApp(LPCWSTR lpszAppName)
    : m_hInstance(GetModuleHandleW(nullptr))
{
    m_strAppName = lpszAppName ? CString(lpszAppName) : ProgramName();
    // Points into m_strAppName, so any later change of that string must set this pointer again.
    m_pszAppName = m_strAppName;
    m_pPrevious = g_pApp.exchange(this);
}

CWinApp::~CWinApp()
{
    CWinApp* self = this;
    // Restores the previous object only if this one is still current; a newer one stays in place.
    // The exchange overwrites its first argument on failure, hence the local copy of this.
    g_pApp.compare_exchange_strong(self, m_pPrevious);
    // OleUninitialize has to run on the thread that called OleInitialize, so both the recorded
    // thread and that thread's own flag are checked.
    if (m_dwOleThread == GetCurrentThreadId() && t_bOleStarted) {
        // What this program left on the clipboard is rendered now and handed
        // to the system, so that it outlives the program: ending OLE alone
        // leaves nothing behind under some systems.
        OleFlushClipboard();
        OleUninitialize();
        t_bOleStarted = false;
    }
}

void CWinApp::SetRegistryKey(LPCWSTR lpszRegistryKey)
{
    m_strRegistryKey = lpszRegistryKey;
    m_pszRegistryKey = m_strRegistryKey;
    // A profile name set earlier is kept, so the two setters may be called in either order.
    if (!m_pszProfileName)
        SetProfileName(m_pszAppName);
}

void CWinApp::SetProfileName(LPCWSTR lpszProfileName)
{
    m_strProfileName = lpszProfileName;
    m_pszProfileName = m_strProfileName;
}

CString CWinApp::GetAppKeyPath() const
{
    // Stays empty until both names are set; the profile methods take an empty path to mean that
    // there is no storage.
    CString path;
    if (m_pszRegistryKey && m_pszProfileName)
        path.Format(_T("Software\\%s\\%s"), m_pszRegistryKey, m_pszProfileName);
    return path;
}

CString CWinApp::GetProfileString(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszDefault) const
{
    CString result(lpszDefault);
    CString path = GetAppKeyPath();
    CRegKeyEx key;
    if (path.IsEmpty() || !lpszSection || !lpszEntry || !OpenProfileKey(key, path + _T("\\") + lpszSection, false))
        return result;
    DWORD type = 0;
    DWORD size = 0;
    // This first call only asks for type and size. A missing entry or one that is not REG_SZ gives
    // the default.
    if (RegQueryValueExW(key.m_hKey, lpszEntry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return result;
    // size is in bytes, and stored strings may lack their final zero, so the zeroed buffer has one
    // character more: "abc" with its zero takes 8 bytes and gets 5 characters.
    CString::Storage buffer(size / sizeof(WCHAR) + 1, 0);
    // If the value has grown since the first call, this one fails and the default is returned.
    if (RegQueryValueExW(key.m_hKey, lpszEntry, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()),
            &size) != ERROR_SUCCESS)
        return result;
    return CString(buffer.c_str());
}

BOOL CWinApp::WriteProfileString(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszValue)
{
    CString path = GetAppKeyPath();
    if (path.IsEmpty() || !lpszSection)
        return FALSE;
    if (!lpszEntry) {
        CRegKeyEx app;
        if (!OpenProfileKey(app, path, true))
            return FALSE;
        // Deletes the section's key with its subkeys; a section that does not exist gives FALSE.
        return RegDeleteTreeW(app.m_hKey, lpszSection) == ERROR_SUCCESS;
    }
    CRegKeyEx key;
    if (!OpenProfileKey(key, path + _T("\\") + lpszSection, true))
        return FALSE;
    if (!lpszValue)
        return RegDeleteValueW(key.m_hKey, lpszEntry) == ERROR_SUCCESS;
    // REG_SZ data is counted in bytes and includes the final zero: "abc" takes (3 + 1) * 2 = 8.
    DWORD size = static_cast<DWORD>((WideLength(lpszValue) + 1) * sizeof(WCHAR));
    return RegSetValueExW(key.m_hKey, lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue), size) ==
        ERROR_SUCCESS;
}

UINT CWinApp::GetProfileInt(LPCWSTR lpszSection, LPCWSTR lpszEntry, int nDefault) const
{
    CString path = GetAppKeyPath();
    CRegKeyEx key;
    if (path.IsEmpty() || !lpszSection || !lpszEntry || !OpenProfileKey(key, path + _T("\\") + lpszSection, false))
        return static_cast<UINT>(nDefault);
    DWORD type = 0;
    DWORD value = 0;
    // Leaves room for one DWORD; a longer value makes the query fail, which gives the default.
    DWORD size = sizeof(value);
    if (RegQueryValueExW(key.m_hKey, lpszEntry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD)
        return static_cast<UINT>(nDefault);
    // A negative number comes back as its unsigned pattern: -1 is read as 4294967295, and a cast
    // to int restores it.
    return value;
}

BOOL CWinApp::WriteProfileInt(LPCWSTR lpszSection, LPCWSTR lpszEntry, int nValue)
{
    CString path = GetAppKeyPath();
    CRegKeyEx key;
    if (path.IsEmpty() || !lpszSection || !lpszEntry || !OpenProfileKey(key, path + _T("\\") + lpszSection, true))
        return FALSE;
    DWORD value = static_cast<DWORD>(nValue);
    return RegSetValueExW(key.m_hKey, lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
               sizeof(value)) == ERROR_SUCCESS;
}

CWinApp* AfxGetApp()
{
    return g_pApp.load();
}

CWnd* AfxGetMainWnd()
{
    CWinApp* pApp = AfxGetApp();
    return pApp ? pApp->m_pMainWnd : nullptr;
}

CString AfxGetAppName()
{
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->m_pszAppName ? CString(pApp->m_pszAppName) : ProgramName();
}

BOOL AfxOleInit()
{
    if (t_bOleStarted)
        return TRUE;
    // S_FALSE, for a thread where OLE is running already, counts as success and also needs its own
    // OleUninitialize. A thread set up as multithreaded COM fails here.
    HRESULT hr = OleInitialize(nullptr);
    if (FAILED(hr))
        return FALSE;
    t_bOleStarted = true;
    // Only the first thread to start OLE under this application object is recorded.
    if (CWinApp* pApp = AfxGetApp(); pApp && pApp->m_dwOleThread == 0)
        pApp->m_dwOleThread = GetCurrentThreadId();
    return TRUE;
}
