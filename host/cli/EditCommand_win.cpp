// edit on Windows: the property sheet. The tool plays the desktop host: an application object
// with a registry key of its own (the module keeps its address history and
// page-picker state under it), OLE for the clipboard, and a main window that
// owns the sheet.
#include "host/cli/EditCommand.h"

#include "framework/base/Convert.h"
#include "framework/win/App.h"
#include "framework/win/Wnd.h"
#include "host/files/FileIO.h"
#include "host/files/HostError.h"
#include "host/module/MenuFile.h"

namespace {

// The menu file's full path, fixed before the sheet runs: a dialog of the
// module may move the current folder, and the record must go back to the
// file that was opened. "-" and a path that cannot be resolved stay as given.
std::string AbsoluteMenuPath(const std::string& strPath)
{
    if (strPath == "-")
        return strPath;
    CString strWide = Utf8ToWide(strPath);
    DWORD nLength = GetFullPathNameW(strWide, 0, nullptr, nullptr);
    if (nLength == 0)
        return strPath;
    std::wstring full(nLength, L'\0');
    DWORD nWritten = GetFullPathNameW(strWide, nLength, full.data(), nullptr);
    if (nWritten == 0 || nWritten >= nLength)
        return strPath;
    return WideToUtf8(CString(full.c_str(), static_cast<int>(nWritten)));
}

} // namespace

bool HasPropertySheet()
{
    return true;
}

void RunSheetEdit(const Invocation& invocation, std::string& strStdout)
{
    const std::string strPath = AbsoluteMenuPath(invocation.positionals[0]);
    CheckHostOptions(invocation);
    std::unique_ptr<Module> module = LoadModule(invocation);
    LoadedMenu menu = LoadMenuFile(*module, strPath);
    ReleaseInput(strPath); // the edited menu replaces it
    // The site structure gives the item dialog its pages and bookmarks.
    ApplyHostOptions(*menu.object, invocation);
    std::string before = StoreRecord(*menu.object);

    CWinApp app(L"Tresslin");
    app.SetRegistryKey(L"Tresslin");
    AfxOleInit();
    CWnd host;
    LPCWSTR lpszClass = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, LoadCursorW(nullptr, IDC_ARROW),
        reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1), LoadIconW(nullptr, IDI_APPLICATION));
    CString caption = _T("Tresslin - ") + Utf8ToWide(SourceName(strPath));
    if (!lpszClass || !host.CreateEx(0, lpszClass, caption, WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT,
                          CW_USEDEFAULT, 480, 320, nullptr, nullptr))
        throw InputError(SourceName(strPath), "the host window cannot be created");
    app.m_pMainWnd = &host;

    menu.object->Properties(host.m_hWnd);

    app.m_pMainWnd = nullptr;
    host.DestroyWindow();
    // Properties says nothing about how the sheet ended; OK without a change
    // leaves the same record, so the file is rewritten only when the record
    // changed. Standard input is always passed on to standard output.
    std::string after = StoreRecord(*menu.object);
    if (strPath == "-" || after != before)
        WriteMenuFile(strPath, after, strStdout);
}
