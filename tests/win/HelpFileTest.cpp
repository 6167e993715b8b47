// The sheet's Help button: the help document beside the module under the
// module's own name, opened through the shell.
#include "ExtensionPtr.h"
#include "MenuTreeDriver.h"
#include "TestUtil.h"
#include "TestWindows.h"

#include "ui/HelpFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// Checks the mapping from a module path to its help path directly, then presses Help in a live
// property sheet and watches the outcome from outside. A recorder program is registered as the
// handler of .pdf files, so the path the shell was told to open comes back through a text file in
// the temp folder. The registration and the document must both exist before Help is pressed. The
// last test removes the document and reads the message box that appears instead.
TEST(HelpFileTest, OnlyTheModuleFilesOwnEndingBecomesPdf)
{
    struct Case {
        const wchar_t* pszModule;
        const wchar_t* pszHelp;
    };
    // Folders that carry one of the three endings show that only the last one is replaced:
    // C:\Tools.orx64\Menu.orx64 keeps its folder and becomes C:\Tools.orx64\Menu.pdf. A path with
    // none of the endings, such as Menu.dll, comes back unchanged.
    const Case cases[] = {
        {L"C:\\Modules\\Menu.orx64",            L"C:\\Modules\\Menu.pdf"},
        {L"C:\\Modules\\Menu.orx",              L"C:\\Modules\\Menu.pdf"},
        {L"C:\\Modules\\Menu.uorx",             L"C:\\Modules\\Menu.pdf"},
        {L"C:\\Tools.orx64\\Menu.orx64",        L"C:\\Tools.orx64\\Menu.pdf"},
        {L"C:\\Tools.orx\\Menu.orx64",          L"C:\\Tools.orx\\Menu.pdf"},
        {L"C:\\Tools.uorx\\Menu.uorx",          L"C:\\Tools.uorx\\Menu.pdf"},
        {L"C:\\a.orx64\\b.orx\\c.uorx\\Menu.orx", L"C:\\a.orx64\\b.orx\\c.uorx\\Menu.pdf"},
        {L"C:\\Modules\\Menu.ORX64",            L"C:\\Modules\\Menu.ORX64"}, // the endings are case-sensitive
        {L"C:\\Modules\\Menu.dll",              L"C:\\Modules\\Menu.dll"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HelpFilePath(c.pszModule), c.pszHelp) << CString(c.pszModule).GetString();
}

// Makes open_recorder.exe the program that opens .pdf files while it lives
// (the shell reads the machine's classes for this), and removes it again.
class PdfRecorder {
public:
    // Links the ending to a class name, then gives that class its open command. The second key is
    // not tried when the first fails, and writing to the machine's classes normally needs elevated
    // rights, so tests must check m_bRegistered.
    PdfRecorder()
    {
        // Both parts are quoted so that a space in either path does not split it into several
        // arguments.
        std::wstring command = L"\"" + BesideThisProgram(L"open_recorder.exe") + L"\" \"%1\"";
        m_bRegistered = SetDefault(L"Software\\Classes\\.pdf", L"TresslinTest.Recorder") &&
                        SetDefault(L"Software\\Classes\\TresslinTest.Recorder\\shell\\open\\command", command.c_str());
        // A result left by an earlier run would otherwise be read as this one's.
        DeleteFileW(OpenedPath().c_str());
    }
    // Does not look at m_bRegistered, so a registration that failed halfway is removed too.
    ~PdfRecorder()
    {
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\Classes\\TresslinTest.Recorder");
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\Classes\\.pdf");
        DeleteFileW(OpenedPath().c_str());
    }
    // A copy's destructor would remove the keys while the first object still relies on them.
    PdfRecorder(const PdfRecorder&) = delete;
    PdfRecorder& operator=(const PdfRecorder&) = delete;

    static std::wstring OpenedPath()
    {
        wchar_t folder[MAX_PATH] = {};
        // The folder comes back with a trailing backslash, so the name can be appended directly.
        GetTempPathW(MAX_PATH, folder);
        return std::wstring(folder) + L"tresslin-opened.txt";
    }
    // What the recorder was asked to open, or empty.
    static std::string Opened()
    {
        // A file that does not exist yet reads as an empty string, which the polling loop takes as
        // "not opened so far".
        std::ifstream in(OpenedPath().c_str(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Searching backwards from position 0 can only match at the very start, so this drops a
        // leading UTF-8 byte order mark and nothing else.
        if (text.rfind("\xEF\xBB\xBF", 0) == 0)
            text.erase(0, 3);
        return text;
    }

    bool m_bRegistered = false;

private:
    static bool SetDefault(const wchar_t* pszKey, const wchar_t* pszValue)
    {
        HKEY hKey = nullptr;
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, pszKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &hKey, nullptr) !=
            ERROR_SUCCESS)
            return false;
        // The null name sets the key's default value. The size is in bytes and counts the
        // terminator: the 21 characters of "TresslinTest.Recorder" give 22 * 2 = 44.
        LONG result = RegSetValueExW(hKey, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(pszValue),
            static_cast<DWORD>((wcslen(pszValue) + 1) * sizeof(wchar_t)));
        RegCloseKey(hKey);
        return result == ERROR_SUCCESS;
    }
};

// Help, or F1 on a control, on either page opens the PDF beside the module,
// under its name.
TEST(HelpFileTest, HelpAndF1OpenTheDocumentBesideTheModule)
{
    PdfRecorder recorder;
    ASSERT_TRUE(recorder.m_bRegistered);
    std::wstring document = BesideThisProgram(L"Tresslin.pdf");
    { std::ofstream(document.c_str()) << "%PDF-1.4\n"; } // the shell opens only what exists

    for (bool bF1 : {false, true}) {
        for (int nPage : {0, 1}) {
            SCOPED_TRACE(testing::Message() << (bF1 ? "F1" : "Help") << " on page " << nPage);
            // Each of the four rounds must wait for its own result, not find the previous one.
            DeleteFileW(PdfRecorder::OpenedPath().c_str());
            ExtensionPtr object = NewExtension();
            GeneralPage page;
            RunSheet(*object, page, {
                [&](ModalDriver&) {
                    SendMessageW(page.hSheet, PSM_SETCURSEL, static_cast<WPARAM>(nPage), 0);
                    // Looked up after the page change was sent, so on page 1 the first child
                    // belongs to the page now showing.
                    HWND hControl = nPage == 0 ? page.hTree : GetWindow(ModalDriver::CurrentPage(page.hSheet), GW_CHILD);
                    if (bF1)
                        PostKey(hControl, VK_F1);
                    else
                        ModalDriver::PressSheetButton(page.hSheet, PSBTN_HELP);
                    return true;
                },
                [&](ModalDriver&) {
                    page.PressCancel();
                    return true;
                },
            });
            // The viewer is a process of its own, started by the shell: give
            // it time on a busy machine.
            for (int i = 0; i < 300 && PdfRecorder::Opened().empty(); ++i)
                Sleep(100);
            // The wait above gives up after 300 * 100 ms, about 30 seconds; the text is then still
            // empty and the comparison fails. Case is ignored because Windows paths name the same
            // file either way.
            EXPECT_EQ(U8(PdfRecorder::Opened().c_str()).CompareNoCase(document.c_str()), 0)
                << PdfRecorder::Opened();
        }
    }
    DeleteFileW(document.c_str());
}

// Without the document, Help says where it was looked for, over the sheet.
TEST(HelpFileTest, AMissingDocumentIsNamedInAMessage)
{
    std::wstring document = BesideThisProgram(L"Tresslin.pdf");
    DeleteFileW(document.c_str());
    ExtensionPtr object = NewExtension();
    GeneralPage page;
    HWND hMessage = nullptr;
    // The second and fourth steps report false while the message box has not appeared or has not
    // gone yet. The box has to be closed before Cancel is pressed on the sheet that owns it.
    RunSheet(*object, page, {
        [&](ModalDriver&) {
            ModalDriver::PressSheetButton(page.hSheet, PSBTN_HELP);
            return true;
        },
        [&](ModalDriver&) { return (hMessage = ThreadDialogOtherThan(page.hSheet)) != nullptr; },
        [&](ModalDriver&) {
            std::wstring text = ModalDriver::StaticTexts(hMessage);
            // Both sides are lowered, so a path spelled in another case still counts as named.
            EXPECT_NE(CString(text.c_str()).MakeLower().Find(CString(document.c_str()).MakeLower()), -1)
                << CString(text.c_str()).GetString();
            EXPECT_NE(text.find(L"not found"), std::wstring::npos);
            EXPECT_EQ(GetWindow(hMessage, GW_OWNER), page.hSheet);
            ModalDriver::PostCommand(hMessage, IDOK);
            return true;
        },
        [&](ModalDriver&) { return !IsWindow(hMessage); },
        [&](ModalDriver&) {
            page.PressCancel();
            return true;
        },
    });
}

} // namespace
