// The application object's profile under its registry key.
#include "win/ModalDriver.h"
#include "win/TestWindows.h"
#include "win/TestDialogIds.h"
#include "TestUtil.h"

#include "framework/win/Win.h"
#include "ui/IconIds.h"
#include "ui/PropertiesDlgIds.h"

#include <gtest/gtest.h>

#include <dlgs.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Takes one CWinApp through its profile calls in an order that matters: reading before a registry
// key is set, then writing, reading back and deleting. The values lie under HKEY_CURRENT_USER and
// so outlive the process, which is why the test clears its section first and removes its key last.
TEST(AppTest, ProfileStringsAndIntegersLiveUnderTheApplicationsKey)
{
    CWinApp app(L"Profile Test");
    EXPECT_EQ(AfxGetApp(), &app);
    EXPECT_EQ(app.GetProfileString(L"Settings", L"LastExpanded", L"none"), _T("none")); // no key yet
    app.SetRegistryKey(L"TresslinTests");
    app.SetProfileName(L"AppTest.Profile");
    EXPECT_EQ(app.GetAppKeyPath(), _T("Software\\TresslinTests\\AppTest.Profile"));
    app.WriteProfileString(L"Settings", nullptr, nullptr); // a clean start

    // With nothing stored, the caller's default comes back, or an empty string where none is
    // given.
    EXPECT_EQ(app.GetProfileString(L"Settings", L"LastExpanded"), _T(""));
    EXPECT_EQ(app.GetProfileString(L"Settings", L"LastExpanded", L"none"), _T("none"));
    EXPECT_TRUE(app.WriteProfileString(L"Settings", L"LastExpanded", L"Products"));
    EXPECT_EQ(app.GetProfileString(L"Settings", L"LastExpanded"), _T("Products"));
    EXPECT_TRUE(app.WriteProfileInt(L"Settings", L"Count", -3));
    EXPECT_EQ(static_cast<int>(app.GetProfileInt(L"Settings", L"Count", 0)), -3);

    // Where it is stored, as another program would read it.
    wchar_t value[64] = {};
    // RegGetValueW counts in bytes, not characters: 64 characters of two bytes make 128.
    DWORD dwSize = sizeof(value);
    EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, L"Software\\TresslinTests\\AppTest.Profile\\Settings",
                  L"LastExpanded", RRF_RT_REG_SZ, nullptr, value, &dwSize),
        ERROR_SUCCESS);
    EXPECT_STREQ(value, L"Products");

    // A null value removes one entry. A null entry name, two lines on, removes the whole section,
    // so Count falls back to 9.
    EXPECT_TRUE(app.WriteProfileString(L"Settings", L"LastExpanded", nullptr));
    EXPECT_EQ(app.GetProfileString(L"Settings", L"LastExpanded", L"gone"), _T("gone"));
    EXPECT_TRUE(app.WriteProfileString(L"Settings", nullptr, nullptr));
    EXPECT_EQ(static_cast<int>(app.GetProfileInt(L"Settings", L"Count", 9)), 9);
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\TresslinTests\\AppTest.Profile");
}

} // namespace
