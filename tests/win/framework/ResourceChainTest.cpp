// The resource chain: the module's resources first, then the program's.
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

// The same lookup is tried with an ID from the module, one from the program and one from neither,
// so both the order and the end of the chain are covered.
TEST(ResourceChainTest, FindsTheModuleFirstThenTheProgram)
{
    LoadedModule module;
    HMODULE hModule = module.m_hModule;
    // Stops here on null, because a lookup that found nothing would then compare equal to hModule
    // and pass.
    ASSERT_NE(hModule, nullptr);
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEW(IDD_PROPERTIES_GENERAL), RT_DIALOG), hModule);
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEW(IDD_TEST_DIALOG), RT_DIALOG), GetModuleHandleW(nullptr));
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEW(4242), RT_DIALOG), nullptr);
    EXPECT_EQ(AfxLoadIcon(4242, 16, 16), nullptr);
    EXPECT_EQ(AfxLoadBitmap(4242), nullptr);
    DWORD dwSize = 0;
    // The dialog's ID serves again as a name under a custom type, so type and name together pick
    // the resource. dwSize starts at 0, so a positive value shows the call filled it in.
    EXPECT_NE(AfxFindResourceData(MAKEINTRESOURCEW(IDD_TEST_DIALOG), L"DIALOGLISTS", nullptr, &dwSize), nullptr);
    EXPECT_GT(dwSize, 0u);
}

} // namespace
