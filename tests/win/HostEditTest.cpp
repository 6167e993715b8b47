// tresslin.exe edit MENU, run as its own process: the test finds the sheet
// among the windows of that process (by class and process, never by title),
// closes it, and reads what the tool wrote back.
#include "ExtensionPtr.h"
#include "TestUtil.h"
#include "TestWindows.h"

#include "extension/OrvaneExtension.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <prsht.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

// Starts the tool as a separate process, works its windows through messages and judges it by its
// exit status and the files it leaves. Each test writes a menu file, starts a Child, waits for its
// sheet, presses buttons by control id and reads the menu back once the process has ended.
// Commands that open a modal dialog are posted, because sending them would block until that dialog
// closes; commands whose effect is needed by the next step are sent. Since the windows belong to
// another process, their appearing and vanishing is polled for with a time limit.
std::wstring TempFile(const wchar_t* pszName)
{
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + pszName;
}

// A missing or unreadable file gives empty bytes, not an error.
Bytes ReadBytes(const std::wstring& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream closes on return, so a child started afterwards finds the complete file.
void WriteBytes(const std::wstring& path, const Bytes& bytes)
{
    std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}


// A menu whose font size is not yet recorded for the current breakpoint:
// closing the sheet with OK changes its record, cancelling does not.
Bytes MenuWithUnrecordedFontSize()
{
    ExtensionPtr object = NewExtension();
    object->m_nFontSize = 12; // the map still says "-1" -> "10"
    return Store(*object);
}

// Owns the process and its handles for the length of a scope. A failed ASSERT leaves a test at
// once, and the destructor then ends a child that would otherwise sit at its open sheet.
class Child {
public:
    // In the folder given, or in this program's current folder.
    explicit Child(const std::wstring& commandLine, const std::wstring& folder = std::wstring())
    {
        STARTUPINFOW startup = {};
        startup.cb = sizeof(startup);
        // CreateProcessW may write into the command line, so it gets a copy that can be changed.
        std::wstring line = commandLine;
        m_bStarted = CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
            folder.empty() ? nullptr : folder.c_str(), &startup, &m_info);
    }
    ~Child()
    {
        if (!m_bStarted)
            return;
        // A wait of 0 ms only asks whether the process is still running.
        if (WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(m_info.hProcess, 99);
        CloseHandle(m_info.hThread);
        CloseHandle(m_info.hProcess);
    }

    // The property sheet among the child's top-level windows, waiting up to
    // 30 seconds for it.
    HWND WaitForSheet() const
    {
        // Each round waits up to 20 ms on the process below, so 1500 rounds make about 30 seconds.
        for (int i = 0; i < 1500; ++i) {
            struct Search {
                DWORD dwProcess;
                HWND hSheet;
            } search = {m_info.dwProcessId, nullptr};
            EnumWindows(
                [](HWND hWnd, LPARAM lParam) -> BOOL {
                    // A lambda used as a Windows callback cannot capture, so the search travels
                    // through the LPARAM.
                    auto* pSearch = reinterpret_cast<Search*>(lParam);
                    DWORD dwProcess = 0;
                    GetWindowThreadProcessId(hWnd, &dwProcess);
                    wchar_t name[16] = {};
                    GetClassNameW(hWnd, name, 16);
                    // Every dialog has the class #32770, but only a property sheet answers this
                    // message with a page window. The process is compared first, so the message is
                    // not sent to windows of other programs.
                    if (dwProcess == pSearch->dwProcess && wcscmp(name, L"#32770") == 0 &&
                        SendMessageW(hWnd, PSM_GETCURRENTPAGEHWND, 0, 0) != 0) {
                        pSearch->hSheet = hWnd;
                        return FALSE;
                    }
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&search));
            if (search.hSheet)
                return search.hSheet;
            // Paces the loop and notices an early end: a child that has exited will not show a
            // sheet any more.
            if (WaitForSingleObject(m_info.hProcess, 20) != WAIT_TIMEOUT)
                return nullptr;
        }
        return nullptr;
    }

    // The exit status, or -1 when the child does not end within 30 seconds.
    long Wait() const
    {
        // On a timeout the process keeps running here; the destructor ends it.
        if (WaitForSingleObject(m_info.hProcess, 30000) != WAIT_OBJECT_0)
            return -1;
        DWORD dwStatus = 0;
        GetExitCodeProcess(m_info.hProcess, &dwStatus);
        return static_cast<long>(dwStatus);
    }

    BOOL m_bStarted = FALSE;
    PROCESS_INFORMATION m_info = {};
};

// A dialog of the process that holds the control, or null.
HWND FindDialogWith(DWORD dwProcess, int nControl)
{
    struct Search {
        DWORD dwProcess;
        int nControl;
        HWND hFound;
    } search = {dwProcess, nControl, nullptr};
    EnumWindows(
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto* p = reinterpret_cast<Search*>(lParam);
            DWORD dwOwner = 0;
            GetWindowThreadProcessId(hWnd, &dwOwner);
            wchar_t name[16] = {};
            GetClassNameW(hWnd, name, 16);
            // The sheet, the item dialog and the Open dialog share one class, so the control id
            // tells them apart. Dialogs that are not visible yet are passed over, and the caller
            // asks again.
            if (dwOwner != p->dwProcess || wcscmp(name, L"#32770") != 0 || !IsWindowVisible(hWnd) ||
                !GetDlgItem(hWnd, p->nControl))
                return TRUE;
            p->hFound = hWnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    // The result of EnumWindows is of no use here, as it is also FALSE when the callback stops at
    // a match.
    return search.hFound;
}

// Polls up to 1500 times, 20 ms apart, about 30 seconds. The condition is called again in each
// round and may store what it found, as the callers do with window handles.
template <class Condition>
bool WaitFor(Condition condition)
{
    for (int i = 0; i < 1500; ++i) {
        if (condition())
            return true;
        Sleep(20);
    }
    return false;
}

// Runs the command line to its end with its standard output in a file;
// returns what it printed.
std::string RunForOutput(const std::wstring& commandLine, const std::wstring& outputPath)
{
    // The handle must be inheritable, and CreateProcessW must also be told to inherit; without
    // either the child could not write to the file.
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    HANDLE hOut = CreateFileW(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hOut == INVALID_HANDLE_VALUE)
        return {};
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    // Without this flag the handles set below are ignored.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = hOut;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION info = {};
    std::wstring line = commandLine;
    // A command that cannot be started leaves the file empty, so the caller gets an empty string.
    if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info)) {
        WaitForSingleObject(info.hProcess, 30000);
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }
    // The file cannot be deleted below while this handle, which does not share deletion, is open.
    CloseHandle(hOut);
    Bytes bytes = ReadBytes(outputPath);
    DeleteFileW(outputPath.c_str());
    return std::string(bytes.begin(), bytes.end());
}

// The quotes keep paths with spaces whole.
std::wstring EditCommand(const std::wstring& menuPath)
{
    return L"\"" + BesideThisProgram(L"tresslin.exe") + L"\" edit \"" + menuPath + L"\"";
}

TEST(HostEditTest, OkWritesTheEditedRecordBack)
{
    std::wstring path = TempFile(L"tresslin-edit-ok.bin");
    WriteBytes(path, MenuWithUnrecordedFontSize());
    Child child(EditCommand(path));
    ASSERT_TRUE(child.m_bStarted);
    HWND hSheet = child.WaitForSheet();
    ASSERT_NE(hSheet, nullptr);
    PostMessageW(hSheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    EXPECT_EQ(child.Wait(), 0);

    ExtensionPtr object = NewExtension();
    Load(ReadBytes(path), *object);
    EXPECT_EQ(object->m_nFontSize, 12);
    CString value;
    // The record for "-1" was "10" in the file; only OK brings it in line with the font size of
    // 12.
    EXPECT_TRUE(object->m_mapBreakpoints.Lookup(_T("-1"), value));
    EXPECT_EQ(value, _T("12"));
    DeleteFileW(path.c_str());
}

TEST(HostEditTest, CancelLeavesTheFileAsItWas)
{
    std::wstring path = TempFile(L"tresslin-edit-cancel.bin");
    Bytes before = MenuWithUnrecordedFontSize();
    WriteBytes(path, before);
    Child child(EditCommand(path));
    ASSERT_TRUE(child.m_bStarted);
    HWND hSheet = child.WaitForSheet();
    ASSERT_NE(hSheet, nullptr);
    PostMessageW(hSheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    EXPECT_EQ(child.Wait(), 0);
    // Compared as hex so that a failure shows the bytes that differ.
    EXPECT_EQ(ToHex(ReadBytes(path)), ToHex(before));
    DeleteFileW(path.c_str());
}

// The whole road through the tool, with a site structure: Add in the item
// dialog (which offers the current page's bookmarks), Move Up, OK; then the
// tool's export shows the new tree.
TEST(HostEditTest, AnItemAddedAndMovedInTheSheetIsInTheExportedMenu)
{
    constexpr int kItemText = 142;
    constexpr int kMenuTree = 345;
    constexpr int kAdd = 5027;
    constexpr int kMoveUp = 5037;
    std::wstring path = TempFile(L"tresslin-edit-add.bin");
    ExtensionPtr menu = NewExtension();
    menu->m_arrItems.SetSize(2);
    menu->m_arrItems[0].m_strText = _T("First");
    menu->m_arrItems[1].m_strText = _T("Second");
    WriteBytes(path, Store(*menu));
    std::wstring site = TempFile(L"tresslin-edit-site.xml");
    const char* pszSite = "<site><page name=\"Home\" url=\"./index.html\" current_page=\"true\">"
                          "<bookmark name=\"top\"/></page></site>";
    WriteBytes(site, Bytes(pszSite, pszSite + strlen(pszSite)));

    Child child(EditCommand(path) + L" --site \"" + site + L"\"");
    ASSERT_TRUE(child.m_bStarted);
    HWND hSheet = child.WaitForSheet();
    ASSERT_NE(hSheet, nullptr);
    HWND hPage = reinterpret_cast<HWND>(SendMessageW(hSheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    HWND hTree = GetDlgItem(hPage, kMenuTree);
    ASSERT_NE(hTree, nullptr);
    // Node handles are plain values, so they cross the process boundary.
    HTREEITEM hRoot = TreeView_GetRoot(hTree);
    TreeView_SelectItem(hTree, hRoot);
    // Posted, because Add opens a modal dialog and a sent message would not return before it
    // closes.
    PostMessageW(hPage, WM_COMMAND, MAKEWPARAM(kAdd, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hPage, kAdd)));

    HWND hDialog = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (hDialog = FindDialogWith(child.m_info.dwProcessId, kItemText)) != nullptr; }));
    constexpr int kBookmarks = 265;
    EXPECT_EQ(SendDlgItemMessageW(hDialog, kBookmarks, CB_GETCOUNT, 0, 0), 2); // "" and "top"
    SetWindowTextW(GetDlgItem(hDialog, kItemText), L"Added");
    PostMessageW(hDialog, WM_COMMAND, IDOK, 0);
    // The tree is read only after the dialog has gone.
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(hDialog); }));

    // Walks to the last child of the root: from First over Second to Added.
    HTREEITEM hAdded = TreeView_GetChild(hTree, hRoot);
    for (HTREEITEM hNext = hAdded; hNext; hNext = TreeView_GetNextSibling(hTree, hNext))
        hAdded = hNext;
    TreeView_SelectItem(hTree, hAdded);
    // Move Up acts on the selected node. It and the OK below are both posted to the same thread,
    // which takes them in that order.
    PostMessageW(hPage, WM_COMMAND, MAKEWPARAM(kMoveUp, BN_CLICKED),
        reinterpret_cast<LPARAM>(GetDlgItem(hPage, kMoveUp)));
    PostMessageW(hSheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    EXPECT_EQ(child.Wait(), 0);

    std::string json = RunForOutput(L"\"" + BesideThisProgram(L"tresslin.exe") + L"\" export \"" + path + L"\"",
        TempFile(L"tresslin-edit-add.json"));
    size_t nFirst = json.find("\"First\"");
    size_t nAdded = json.find("\"Added\"");
    size_t nSecond = json.find("\"Second\"");
    // Checked on its own because npos is the largest size_t: a missing "Added" would still pass as
    // coming after "First".
    EXPECT_NE(nAdded, std::string::npos) << json;
    EXPECT_LT(nFirst, nAdded) << json;
    EXPECT_LT(nAdded, nSecond) << json;
    DeleteFileW(path.c_str());
    DeleteFileW(site.c_str());
}

// The common Open dialog may move the process's current folder. A menu named
// by a relative path is still written back to the file that was opened, and
// nothing appears in the folder the dialog was in.
TEST(HostEditTest, BrowsingToAFileElsewhereWritesTheMenuThatWasOpened)
{
    constexpr int kItemText = 142;
    constexpr int kLinkType = 148;
    constexpr int kBrowse = 128;
    constexpr int kFileName = 127;
    constexpr int kLinkFile = 3;
    constexpr int kAdd = 5027;
    constexpr int kOpenFileName = 0x47c; // cmb13, the file name field of the Open dialog
    std::wstring home = TempFile(L"tresslin-edit-cwd");
    std::wstring other = TempFile(L"tresslin-edit-cwd-other");
    CreateDirectoryW(home.c_str(), nullptr);
    CreateDirectoryW(other.c_str(), nullptr);
    std::wstring menuPath = home + L"\\cwd.bin";
    std::wstring stray = other + L"\\cwd.bin";
    std::wstring linked = other + L"\\doc.html";
    // A file left by an earlier run would make the last check fail for no reason.
    DeleteFileW(stray.c_str());
    WriteBytes(linked, Bytes{'<', 'p', '>'});
    ExtensionPtr menu = NewExtension();
    menu->m_arrItems.SetSize(1);
    menu->m_arrItems[0].m_strText = _T("First");
    WriteBytes(menuPath, Store(*menu));

    // The name is relative on purpose, so the tool has to find it through the current folder it is
    // started in; EditCommand would be given a full path.
    Child child(L"\"" + BesideThisProgram(L"tresslin.exe") + L"\" edit cwd.bin", home);
    ASSERT_TRUE(child.m_bStarted);
    HWND hSheet = child.WaitForSheet();
    ASSERT_NE(hSheet, nullptr);
    HWND hPage = reinterpret_cast<HWND>(SendMessageW(hSheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    HWND hTree = GetDlgItem(hPage, 345);
    TreeView_SelectItem(hTree, TreeView_GetRoot(hTree));
    PostMessageW(hPage, WM_COMMAND, MAKEWPARAM(kAdd, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hPage, kAdd)));

    HWND hDialog = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (hDialog = FindDialogWith(child.m_info.dwProcessId, kItemText)) != nullptr; }));
    HWND hLinkType = GetDlgItem(hDialog, kLinkType);
    SendMessageW(hLinkType, CB_SETCURSEL, kLinkFile, 0);
    // Setting the selection by message does not notify the dialog, so the notification is sent by
    // hand. It is sent, not posted, so the dialog has handled it before Browse is pressed.
    SendMessageW(hDialog, WM_COMMAND, MAKEWPARAM(kLinkType, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hLinkType));
    PostMessageW(hDialog, WM_COMMAND, MAKEWPARAM(kBrowse, BN_CLICKED),
        reinterpret_cast<LPARAM>(GetDlgItem(hDialog, kBrowse)));

    HWND hOpen = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (hOpen = FindDialogWith(child.m_info.dwProcessId, kOpenFileName)) != nullptr; }));
    // Into the other folder first, as a user goes there (sent: the dialog
    // stays open), then the file in it.
    SetWindowTextW(GetDlgItem(hOpen, kOpenFileName), other.c_str());
    DWORD_PTR nIgnored = 0;
    // Returns once the dialog has handled the folder, so the file name set next is not overwritten
    // by that step. The limit of 10 seconds keeps a hanging child from blocking the test.
    SendMessageTimeoutW(hOpen, WM_COMMAND, IDOK, 0, SMTO_NORMAL, 10000, &nIgnored);
    ASSERT_TRUE(IsWindow(hOpen));
    SetWindowTextW(GetDlgItem(hOpen, kOpenFileName), L"doc.html");
    PostMessageW(hOpen, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(hOpen); }));
    wchar_t chosen[MAX_PATH] = {};
    GetDlgItemTextW(hDialog, kFileName, chosen, MAX_PATH);
    // Only doc.html was typed, yet the field must hold the full path in the other folder.
    EXPECT_EQ(_wcsicmp(chosen, linked.c_str()), 0) << chosen;
    PostMessageW(hDialog, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(hDialog); }));
    PostMessageW(hSheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    EXPECT_EQ(child.Wait(), 0);

    ExtensionPtr after = NewExtension();
    Load(ReadBytes(menuPath), *after);
    // The item from the file and the one added in the dialog.
    EXPECT_EQ(after->m_arrItems.GetSize(), 2);
    EXPECT_EQ(GetFileAttributesW(stray.c_str()), INVALID_FILE_ATTRIBUTES) << "the menu went to the dialog's folder";
    DeleteFileW(menuPath.c_str());
    DeleteFileW(stray.c_str());
    DeleteFileW(linked.c_str());
    // A folder can only be removed when empty, so its files go first.
    RemoveDirectoryW(home.c_str());
    RemoveDirectoryW(other.c_str());
}

TEST(HostEditTest, AMissingMenuIsBadInputAndShowsNoSheet)
{
    Child child(EditCommand(TempFile(L"tresslin-edit-missing.bin")));
    ASSERT_TRUE(child.m_bStarted);
    // Also proves that no sheet came up: an open sheet would keep the process alive, and Wait
    // would return -1 after 30 seconds.
    EXPECT_EQ(child.Wait(), 1);
}

// Copy in one run of the tool, close it, open another menu in a second run:
// the copied menu is still on the clipboard, and Paste takes it.
TEST(HostEditTest, AMenuCopiedInOneRunIsPastedInTheNext)
{
    constexpr int kCopy = 606;
    constexpr int kPaste = 1182;
    // Starts from an empty clipboard, so that Paste can only be enabled by the copy made in this
    // test.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();

    std::wstring source = TempFile(L"tresslin-edit-copy.bin");
    ExtensionPtr menu = NewExtension();
    menu->m_arrItems.SetSize(1);
    menu->m_arrItems[0].m_strText = _T("Copied");
    WriteBytes(source, Store(*menu));
    std::wstring target = TempFile(L"tresslin-edit-paste.bin");
    menu->m_arrItems[0].m_strText = _T("Replaced");
    WriteBytes(target, Store(*menu));

    {
        // The block ends this child before the second one starts, so the two runs never overlap.
        Child first(EditCommand(source));
        ASSERT_TRUE(first.m_bStarted);
        HWND hSheet = first.WaitForSheet();
        ASSERT_NE(hSheet, nullptr);
        HWND hPage = reinterpret_cast<HWND>(SendMessageW(hSheet, PSM_GETCURRENTPAGEHWND, 0, 0));
        // Sent, so the copy is finished when the state of Paste is checked on the next line.
        SendMessageW(hPage, WM_COMMAND, MAKEWPARAM(kCopy, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hPage, kCopy)));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(hPage, kPaste)));
        PostMessageW(hSheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        EXPECT_EQ(first.Wait(), 0);
    }

    Child second(EditCommand(target));
    ASSERT_TRUE(second.m_bStarted);
    HWND hSheet = second.WaitForSheet();
    ASSERT_NE(hSheet, nullptr);
    HWND hPage = reinterpret_cast<HWND>(SendMessageW(hSheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    // Nothing has been copied in this run, so an enabled button means the data outlived the
    // process that put it there.
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(hPage, kPaste)));
    // Sent, so the menu is replaced before OK is posted.
    SendMessageW(hPage, WM_COMMAND, MAKEWPARAM(kPaste, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hPage, kPaste)));
    PostMessageW(hSheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    EXPECT_EQ(second.Wait(), 0);

    ExtensionPtr after = NewExtension();
    Load(ReadBytes(target), *after);
    // Still one item: the pasted menu took the place of "Replaced" and was not added to it. The
    // count is asserted first because the next line reads item 0.
    ASSERT_EQ(after->m_arrItems.GetSize(), 1);
    EXPECT_EQ(after->m_arrItems[0].m_strText, _T("Copied"));
    DeleteFileW(source.c_str());
    DeleteFileW(target.c_str());
}

} // namespace
