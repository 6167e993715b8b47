// tresslin.exe asks for comctl32 version 6, as the desktop host does, so that
// the module's dialogs and the colour buttons' arrows are themed there.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

TEST(HostManifestTest, TheHostToolCarriesTheCommonControlsManifest)
{
    wchar_t szPath[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, szPath, MAX_PATH);
    std::wstring path = szPath;
    path = path.substr(0, path.find_last_of(L"\\/") + 1) + L"tresslin.exe";
    HMODULE hHost = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(hHost, nullptr) << GetLastError();
    HRSRC hResource = FindResourceW(hHost, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(hResource, nullptr);
    auto* pText = static_cast<const char*>(LockResource(LoadResource(hHost, hResource)));
    std::string manifest(pText, SizeofResource(hHost, hResource));
    EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), std::string::npos);
    // Per-monitor aware (v2), as a desktop host is: the windows are drawn at
    // their monitor's resolution rather than stretched from 96 dots per inch.
    EXPECT_NE(manifest.find("<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2"),
        std::string::npos);
    // The icon that Explorer and the installed programs list show for it.
    EXPECT_NE(FindResourceW(hHost, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14)), nullptr); // RT_GROUP_ICON
    FreeLibrary(hHost);
}

} // namespace
