// What the Windows tests take for granted about the Wine prefix that
// scripts/wine-session prepares: the faces that drawing and its pixel tests
// use, and that a crashing program ends with a failing status (which is what
// lets ctest see a crash at all). When one of these breaks, this says so by
// name instead of letting drawing tests fail in ways that point elsewhere.
#include "TestWindows.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

bool RunningUnderWine()
{
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

struct FaceSearch {
    bool found = false;
    DWORD fontType = 0;
};

int CALLBACK OnFace(const LOGFONTW*, const TEXTMETRICW*, DWORD fontType, LPARAM param)
{
    auto* search = reinterpret_cast<FaceSearch*>(param);
    search->found = true;
    search->fontType = fontType;
    return 0;
}

FaceSearch FindFace(const wchar_t* face)
{
    FaceSearch search;
    LOGFONTW wanted {};
    wanted.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
    HDC dc = GetDC(nullptr);
    EnumFontFamiliesExW(dc, &wanted, OnFace, reinterpret_cast<LPARAM>(&search), 0);
    ReleaseDC(nullptr, dc);
    return search;
}

class WineSetupTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!RunningUnderWine())
            GTEST_SKIP() << "checks the Wine prefix of the test run";
    }
};

TEST_F(WineSetupTest, FacesAreTrueType)
{
    // The icon font of the menu, Wine's dialog and caption faces, and the
    // common faces that the prefix maps to metric-compatible ones.
    for (const wchar_t* face : { L"FontAwesome", L"Tahoma", L"Marlett", L"Arial",
                                 L"Times New Roman", L"Courier New" }) {
        FaceSearch search = FindFace(face);
        std::string name(face, face + wcslen(face));
        EXPECT_TRUE(search.found) << name;
        EXPECT_TRUE(search.fontType & TRUETYPE_FONTTYPE) << name;
    }
}

TEST_F(WineSetupTest, ArialMeasuresAsOnWindows)
{
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    HFONT font = CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
    ASSERT_NE(font, nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size {};
    EXPECT_TRUE(GetTextExtentPoint32W(dc, L"XYxy", 4, &size));
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    EXPECT_EQ(size.cx, 32);
    EXPECT_EQ(size.cy, 15);
}

TEST_F(WineSetupTest, CrashEndsWithTheFaultAsStatusAndNoDebugger)
{
    // Wine's automatic debugger prints a backtrace into the crashed
    // program's output and then ends it, racing the program's own exit: seen
    // from outside Wine, such a crash ended with status 0 about one time in
    // four, and ctest counted the test as passed. So the prefix has no
    // debugger, and the status is the fault's own.
    const std::wstring program = BesideThisProgram(L"crash_here.exe");
    std::wstring commandLine = L"\"" + program + L"\"";

    wchar_t folder[MAX_PATH], outputPath[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, folder), 0u);
    ASSERT_NE(GetTempFileNameW(folder, L"crs", 0, outputPath), 0u);
    SECURITY_ATTRIBUTES inherit {};
    inherit.nLength = sizeof(inherit);
    inherit.bInheritHandle = TRUE;
    HANDLE output = CreateFileW(outputPath, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
        &inherit, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(output, INVALID_HANDLE_VALUE);

    STARTUPINFOW startup {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION child {};
    ASSERT_TRUE(CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
        nullptr, &startup, &child));
    CloseHandle(output);
    EXPECT_EQ(WaitForSingleObject(child.hProcess, 60000), WAIT_OBJECT_0);
    DWORD status = 0;
    EXPECT_TRUE(GetExitCodeProcess(child.hProcess, &status));
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);

    std::string text;
    HANDLE reader = CreateFileW(outputPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
        nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(reader, buffer, sizeof(buffer), &got, nullptr) && got > 0)
        text.append(buffer, got);
    CloseHandle(reader);
    DeleteFileW(outputPath);

    EXPECT_EQ(status, static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION));
    EXPECT_NE(text.find("crash_here: writing through a null pointer"), std::string::npos) << text;
    EXPECT_EQ(text.find("Backtrace:"), std::string::npos) << text;
}

} // namespace
