// The data exchange's integer rule, and the message, the kept dialog and the
// focused edit when a value is no integer.
#include "win/ModalDriver.h"
#include "win/TestWindows.h"
#include "win/TestDialogIds.h"
#include "TestUtil.h"

#include "framework/win/Win.h"
#include "win/framework/TestDialog.h"
#include "ui/IconIds.h"
#include "ui/PropertiesDlgIds.h"

#include <gtest/gtest.h>

#include <dlgs.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Checks which texts count as an integer, first by calling the parser on a table and then through
// a dialog whose number field holds a bad text. In the dialog test the steps share hDialog: the
// first step stores it, and the second needs it to tell the message box from the dialog itself.
TEST(DataExchangeTest, IntegerRule)
{
    struct Case {
        const wchar_t* pszText;
        BOOL bAccepted;
        int nValue;
    };
    // Blanks and tabs around the number and a leading plus are accepted; blanks inside it,
    // hexadecimal and fractions are not. The range is exactly that of int: 2147483647 passes, and
    // 2147483648, one more, is refused.
    const Case cases[] = {
        {L"0", TRUE, 0},
        {L"150", TRUE, 150},
        {L"  7  ", TRUE, 7},
        {L"+3", TRUE, 3},
        {L"-2147483648", TRUE, INT_MIN},
        {L"2147483647", TRUE, INT_MAX},
        {L"\t12\t", TRUE, 12},
        {L"", FALSE, 0},
        {L"   ", FALSE, 0},
        {L"abc", FALSE, 0},
        {L"12x", FALSE, 0},
        {L"1 2", FALSE, 0},
        {L"0x10", FALSE, 0},
        {L"-", FALSE, 0},
        {L"2147483648", FALSE, 0},
        {L"-2147483649", FALSE, 0},
        {L"99999999999999999999", FALSE, 0},
        {L"1.5", FALSE, 0},
    };
    for (const Case& c : cases) {
        // No case expects -99, so finding it afterwards proves that a refused text such as "12x"
        // left the variable alone.
        int nValue = -99;
        EXPECT_EQ(AfxParseInteger(c.pszText, nValue), c.bAccepted) << WideToUtf8(CString(c.pszText));
        EXPECT_EQ(nValue, c.bAccepted ? c.nValue : -99) << WideToUtf8(CString(c.pszText));
    }
}

TEST(DataExchangeTest, NonIntegerShowsTheMessageKeepsTheDialogAndFocusesTheEdit)
{
    // One text that is no number, one that is empty and one that is just past INT_MAX.
    for (const wchar_t* pszBad : {L"abc", L"", L"2147483648"}) {
        SCOPED_TRACE(WideToUtf8(CString(pszBad)));
        CTestDialog dialog;
        HWND hDialog = nullptr;
        std::wstring message;
        ModalDriver driver({
            [&](ModalDriver& d) {
                hDialog = d.Top();
                if (!hDialog)
                    return false;
                ModalDriver::SetText(hDialog, IDC_TEST_NUMBER, pszBad);
                ModalDriver::PostCommand(hDialog, IDOK);
                return true;
            },
            [&](ModalDriver& d) {
                HWND hBox = d.Top();
                // The dialog may still be the top window, before the box has opened over it.
                if (!hBox || hBox == hDialog)
                    return false;
                message = ModalDriver::StaticTexts(hBox);
                EXPECT_EQ(ModalDriver::Text(hBox), std::wstring(AfxGetAppName().GetString()));
                PostMessageW(hBox, WM_COMMAND, IDOK, 0);
                return true;
            },
            WaitForTop(hDialog),
            [&](ModalDriver& d) {
                HWND hNumber = GetDlgItem(hDialog, IDC_TEST_NUMBER);
                EXPECT_EQ(d.LastFocus(), hNumber);
                DWORD dwStart = 0, dwEnd = 0;
                // The whole text must be selected, so that typing replaces it: 0 to 3 for "abc",
                // and 0 to 0 for the empty text.
                SendMessageW(hNumber, EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
                EXPECT_EQ(dwStart, 0u);
                EXPECT_EQ(dwEnd, static_cast<DWORD>(wcslen(pszBad)));
                // A valid number lets the second OK through, so DoModal returns IDOK and the
                // member becomes 8.
                ModalDriver::SetText(hDialog, IDC_TEST_NUMBER, L"8");
                ModalDriver::PostCommand(hDialog, IDOK);
                return true;
            },
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(message, L"Please enter an integer.");
        EXPECT_EQ(dialog.m_nNumber, 8);
    }
}

} // namespace
