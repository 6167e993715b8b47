// setup_license_page SETUP: starts the setup program as a user does (no /S),
// goes from its welcome page to its licence page with Next, and prints what
// that page shows: the licence text, then a line "button: " with the text of
// the button that goes on. Then it cancels the setup. Exit status 0 when the
// page was reached. Windows are found by process and class, never by title.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

struct Search {
    DWORD dwProcess;
    HWND hFound;
};

HWND SetupWindow(DWORD dwProcess)
{
    Search search = {dwProcess, nullptr};
    EnumWindows(
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto* p = reinterpret_cast<Search*>(lParam);
            DWORD dwOwner = 0;
            GetWindowThreadProcessId(hWnd, &dwOwner);
            wchar_t name[16] = {};
            GetClassNameW(hWnd, name, 16);
            if (dwOwner == p->dwProcess && IsWindowVisible(hWnd) && std::wstring(name) == L"#32770" &&
                GetDlgItem(hWnd, IDCANCEL)) {
                p->hFound = hWnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.hFound;
}

// A visible descendant with the control number, or null.
HWND Descendant(HWND hParent, int nID)
{
    Search search = {static_cast<DWORD>(nID), nullptr};
    EnumChildWindows(
        hParent,
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto* p = reinterpret_cast<Search*>(lParam);
            if (GetDlgCtrlID(hWnd) == static_cast<int>(p->dwProcess) && IsWindowVisible(hWnd)) {
                p->hFound = hWnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.hFound;
}

std::wstring Text(HWND hWnd)
{
    int nLength = static_cast<int>(SendMessageW(hWnd, WM_GETTEXTLENGTH, 0, 0));
    std::wstring text(static_cast<size_t>(nLength) + 1, L'\0');
    SendMessageW(hWnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(nLength));
    return text;
}

void PrintUtf8(const std::wstring& text)
{
    int nBytes = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(nBytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), nBytes, nullptr, nullptr);
    std::fwrite(out.data(), 1, out.size(), stdout);
}

template <class Condition>
bool WaitFor(Condition condition)
{
    for (int i = 0; i < 600; ++i) {
        if (condition())
            return true;
        Sleep(50);
    }
    return false;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2)
        return 2;
    std::wstring line = L"\"" + std::wstring(argv[1]) + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return 3;
    constexpr int kNext = 1;
    constexpr int kLicenceText = 1000;
    int nStatus = 1;
    HWND hSetup = nullptr;
    HWND hLicence = nullptr;
    if (WaitFor([&] { return (hSetup = SetupWindow(info.dwProcessId)) != nullptr && GetDlgItem(hSetup, kNext); })) {
        PostMessageW(hSetup, WM_COMMAND, kNext, 0);
        if (WaitFor([&] { return (hLicence = Descendant(hSetup, kLicenceText)) != nullptr; })) {
            Sleep(300); // the page fills its text after it shows
            PrintUtf8(Text(hLicence));
            PrintUtf8(L"\nbutton: " + Text(GetDlgItem(hSetup, kNext)) + L"\n");
            nStatus = 0;
        }
    }
    // Cancel, and Yes to the question whether to stop; whatever is left ends.
    if (hSetup) {
        PostMessageW(hSetup, WM_COMMAND, IDCANCEL, 0);
        for (int i = 0; i < 40 && WaitForSingleObject(info.hProcess, 50) == WAIT_TIMEOUT; ++i) {
            if (HWND hAsk = SetupWindow(info.dwProcessId); hAsk && hAsk != hSetup)
                PostMessageW(hAsk, WM_COMMAND, IDYES, 0);
        }
    }
    if (WaitForSingleObject(info.hProcess, 5000) == WAIT_TIMEOUT)
        TerminateProcess(info.hProcess, 9);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return nStatus;
}
