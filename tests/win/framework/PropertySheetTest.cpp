// CPropertySheet and CPropertyPage with pages of this program's own: OK,
// Cancel, pages never opened, and an exception in a page's handler.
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

// Drives a two-page property sheet through OK, Cancel, the close box and a failing handler. The
// pages count the calls they get, so the tests can tell an exchange, which copies controls into
// members, from OnOK, which applies a page. Page one is created with the sheet and page two only
// when it is first activated; a page without a window is neither exchanged nor applied. TestSheet
// joins the sheet and its pages, and driver steps work the open sheet while DoModal blocks.
class CTextPage : public CPropertyPage {
public:
    CTextPage() : CPropertyPage(IDD_TEST_PAGE_ONE) {}
    CString m_strText = _T("first");
    int m_nHelp = 0;
    int m_nApplied = 0;
    int m_nReset = 0;

protected:
    // Typing "throw" makes the handler fail.
    void OnTextChange()
    {
        // Runs at each change of the edit, so the exception comes only when the text is exactly
        // "throw" and not while it is still "thro".
        if (GetDlgItemText(IDC_PAGE_TEXT) == _T("throw"))
            AfxThrowMemoryException();
    }
    // One function serves both directions: it fills the edit when the page opens and reads it back
    // when the page is left or OK is pressed.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_PAGE_TEXT, m_strText); }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        // Only counts the help request. Each notification still goes on to the base class, which
        // handles leaving the page, OK and Cancel.
        if (reinterpret_cast<NMHDR*>(lParam)->code == PSN_HELP)
            ++m_nHelp;
        return CPropertyPage::OnNotify(wParam, lParam, pResult);
    }
    void OnOK() override
    {
        ++m_nApplied;
        CPropertyPage::OnOK();
    }
    // Called for the Cancel button and for the close box alike, once per page that was created.
    void OnCancel() override
    {
        ++m_nReset;
        CPropertyPage::OnCancel();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTextPage, CPropertyPage)
    ON_EN_CHANGE(IDC_PAGE_TEXT, OnTextChange)
END_MESSAGE_MAP()

class CNumberPage : public CPropertyPage {
public:
    CNumberPage() : CPropertyPage(IDD_TEST_PAGE_TWO) {}
    // Still 5 at the end if the page was never opened.
    int m_nNumber = 5;
    int m_nApplied = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_PAGE_NUMBER, m_nNumber); }
    void OnOK() override { ++m_nApplied; }
};

// The sheet is given the addresses of the two pages, so all three are kept in one object and live
// equally long. As members they are constructed before the constructor's body runs, so AddPage
// gets finished pages.
struct TestSheet {
    TestSheet() : sheet(L"Sheet test", nullptr, 0)
    {
        // The Help button needs both flags: this one puts it on the sheet, and PSP_HASHELP enables
        // it for the page being shown.
        sheet.m_psh.dwFlags |= PSH_HASHELP | PSH_NOAPPLYNOW;
        one.m_psp.dwFlags |= PSP_HASHELP;
        two.m_psp.dwFlags |= PSP_HASHELP;
        sheet.AddPage(&one);
        sheet.AddPage(&two);
    }
    CPropertySheet sheet;
    CTextPage one;
    CNumberPage two;
};

constexpr int kApplyButton = 0x3021; // the sheet's Apply button

// A bad number on page two has to stop the whole OK: no page is applied until every opened page
// has passed its exchange. The second OK, with 12 in the field, then applies each page once.
TEST(PropertySheetTest, OkExchangesAndAppliesEveryCreatedPage)
{
    TestSheet t;
    HWND hSheet = nullptr;
    std::wstring message;
    ModalDriver driver({
        [&](ModalDriver& d) {
            hSheet = d.Top();
            if (!hSheet || !ModalDriver::CurrentPage(hSheet))
                return false;
            EXPECT_EQ(hSheet, t.sheet.m_hWnd);
            EXPECT_EQ(ModalDriver::Text(hSheet), L"Sheet test");
            HWND hHelp = GetDlgItem(hSheet, IDHELP);
            EXPECT_TRUE(hHelp && IsWindowVisible(hHelp));
            HWND hApply = GetDlgItem(hSheet, kApplyButton);
            // The button may be missing or merely hidden; either will do.
            EXPECT_FALSE(hApply && IsWindowVisible(hApply));
            EXPECT_EQ(t.sheet.GetActivePage(), &t.one);
            EXPECT_EQ(ModalDriver::Text(GetDlgItem(ModalDriver::CurrentPage(hSheet), IDC_PAGE_TEXT)), L"first");
            ModalDriver::PressSheetButton(hSheet, PSBTN_HELP);
            return true;
        },
        [&](ModalDriver&) {
            // The help request is counted by page one's handler, so this step waits for the count
            // before it goes on.
            if (t.one.m_nHelp == 0)
                return false;
            ModalDriver::SetText(ModalDriver::CurrentPage(hSheet), IDC_PAGE_TEXT, L"second");
            // Page two gets its window here, which is what makes it take part in the OK that
            // follows.
            EXPECT_TRUE(t.sheet.SetActivePage(1));
            EXPECT_EQ(t.one.m_strText, _T("second")); // saved when the page was left
            EXPECT_EQ(t.sheet.GetActivePage(), &t.two);
            ModalDriver::SetText(ModalDriver::CurrentPage(hSheet), IDC_PAGE_NUMBER, L"x");
            ModalDriver::PressSheetButton(hSheet, PSBTN_OK);
            return true;
        },
        [&](ModalDriver& d) {
            HWND hBox = d.Top();
            if (!hBox || hBox == hSheet)
                return false;
            message = ModalDriver::StaticTexts(hBox);
            PostMessageW(hBox, WM_COMMAND, IDOK, 0);
            return true;
        },
        WaitForTop(hSheet),
        [&](ModalDriver&) {
            // The failed exchange kept the sheet open on its page.
            EXPECT_EQ(t.sheet.GetActivePage(), &t.two);
            // Page one's text was valid, yet it is not applied either, because page two failed
            // first.
            EXPECT_EQ(t.one.m_nApplied, 0);
            ModalDriver::SetText(ModalDriver::CurrentPage(hSheet), IDC_PAGE_NUMBER, L"12");
            ModalDriver::PressSheetButton(hSheet, PSBTN_OK);
            return true;
        },
    });
    EXPECT_EQ(t.sheet.DoModal(), IDOK);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(message, L"Please enter an integer.");
    EXPECT_EQ(t.one.m_nHelp, 1);
    EXPECT_EQ(t.one.m_strText, _T("second"));
    EXPECT_EQ(t.two.m_nNumber, 12);
    EXPECT_EQ(t.one.m_nApplied, 1);
    EXPECT_EQ(t.two.m_nApplied, 1);
    EXPECT_EQ(t.sheet.m_hWnd, nullptr);
}

// OK is pressed while only page one has been shown. Page two has no controls to read from, so its
// number stays 5 and its OnOK is not called.
TEST(PropertySheetTest, APageNeverOpenedIsNeitherExchangedNorApplied)
{
    TestSheet t;
    ModalDriver driver({
        [&](ModalDriver& d) {
            HWND hSheet = d.Top();
            if (!hSheet || !ModalDriver::CurrentPage(hSheet))
                return false;
            ModalDriver::PressSheetButton(hSheet, PSBTN_OK);
            return true;
        },
    });
    EXPECT_EQ(t.sheet.DoModal(), IDOK);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(t.one.m_nApplied, 1);
    EXPECT_EQ(t.two.m_nApplied, 0);
    EXPECT_EQ(t.two.m_nNumber, 5);
}

// Both ways out must end alike: DoModal returns IDCANCEL, the edited text is dropped, and the
// page's OnCancel runs once.
TEST(PropertySheetTest, CancelAndTheCloseBoxChangeNothing)
{
    for (bool bCloseBox : {false, true}) {
        SCOPED_TRACE(bCloseBox ? "close box" : "Cancel");
        TestSheet t;
        ModalDriver driver({
            [&](ModalDriver& d) {
                HWND hSheet = d.Top();
                if (!hSheet || !ModalDriver::CurrentPage(hSheet))
                    return false;
                ModalDriver::SetText(ModalDriver::CurrentPage(hSheet), IDC_PAGE_TEXT, L"changed");
                if (bCloseBox)
                    PostMessageW(hSheet, WM_SYSCOMMAND, SC_CLOSE, 0);
                else
                    ModalDriver::PressSheetButton(hSheet, PSBTN_CANCEL);
                return true;
            },
        });
        EXPECT_EQ(t.sheet.DoModal(), IDCANCEL);
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(t.one.m_strText, _T("first"));
        EXPECT_EQ(t.one.m_nApplied, 0);
        EXPECT_EQ(t.one.m_nReset, 1);
    }
}

// The exception is raised while the sheet's own loop is dispatching a key. It has to be reported
// in a message box, with the sheet still open on the same page and able to close with OK.
TEST(PropertySheetTest, ExceptionInAPageHandlerIsReportedAndTheSheetStaysOpen)
{
    TestSheet t;
    HWND hSheet = nullptr;
    std::wstring message;
    ModalDriver driver({
        [&](ModalDriver& d) {
            hSheet = d.Top();
            if (!hSheet || !ModalDriver::CurrentPage(hSheet))
                return false;
            HWND hEdit = GetDlgItem(ModalDriver::CurrentPage(hSheet), IDC_PAGE_TEXT);
            // Setting "thro" raises a change too, but does not match "throw" yet. With the caret
            // moved to the end, position 4, the typed w completes the word.
            SetWindowTextW(hEdit, L"thro");
            SendMessageW(hEdit, EM_SETSEL, 4, 4);
            // Typed, so that the failing handler runs in the sheet's loop.
            PostMessageW(hEdit, WM_CHAR, L'w', 0);
            return true;
        },
        [&](ModalDriver& d) {
            HWND hBox = d.Top();
            if (!hBox || hBox == hSheet)
                return false;
            message = ModalDriver::StaticTexts(hBox);
            PostMessageW(hBox, WM_COMMAND, IDOK, 0);
            return true;
        },
        WaitForTop(hSheet),
        [&](ModalDriver&) {
            EXPECT_TRUE(IsWindow(hSheet));
            EXPECT_EQ(t.sheet.GetActivePage(), &t.one);
            ModalDriver::PressSheetButton(hSheet, PSBTN_OK);
            return true;
        },
    });
    EXPECT_EQ(t.sheet.DoModal(), IDOK);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(message, L"Out of memory.");
    // The edit kept the typed text although its handler threw, and OK saved it like any other.
    EXPECT_EQ(t.one.m_strText, _T("throw"));
}

} // namespace
