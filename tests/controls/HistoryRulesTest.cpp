// Which typed addresses the history keeps, and how a stored value splits.
#include "controls/HistoryRules.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

namespace {

TEST(HistoryRulesTest, WhichTextsAreTaken)
{
    // The length limit allows for the bar that JoinHistoryValue puts after the text: 258 + 1 = 259
    // still fits, 259 + 1 = 260 does not. "../up/page.html" is refused because it contains "./"
    // too.
    struct Case {
        CString strText;
        BOOL bTaken;
    } cases[] = {
        {_T("http://www.example.com/"), TRUE},
        {_T("HTTP://"), TRUE}, // the rule is case-sensitive
        {_T("http://"), FALSE},
        {_T(""), FALSE},
        {_T("./page.html"), FALSE},
        {_T("../up/page.html"), FALSE},
        {_T("http://x.org/a./b"), FALSE}, // "./" anywhere
        {_T("mailto:a@b.c"), TRUE},
        {_T("a|b"), TRUE},
        {CString(_T('x'), 258), TRUE},  // stored as 259 characters: readable
        {CString(_T('x'), 259), FALSE}, // 260 characters: never readable
        {CString(_T('x'), 300), FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsHistoryTextTaken(c.strText), c.bTaken) << c.strText.GetLength();
}

TEST(HistoryRulesTest, SplitAndJoin)
{
    struct Case {
        LPCWSTR pszValue;
        LPCWSTR pszText;
        LPCWSTR pszData;
        // What joining the split parts gives. It need not equal the input: a missing bar is added,
        // and anything from a second bar on is lost, so "text|data|third" becomes "text|data".
        LPCWSTR pszSavedAgain;
    } cases[] = {
        {_T("http://a.org/|"), _T("http://a.org/"), _T(""), _T("http://a.org/|")},
        {_T("http://a.org/"), _T("http://a.org/"), _T(""), _T("http://a.org/|")},
        {_T("text|data"), _T("text"), _T("data"), _T("text|data")},
        {_T("text|data|third"), _T("text"), _T("data"), _T("text|data")},
        {_T("|data"), _T(""), _T("data"), _T("|data")},
        {_T("a||c"), _T("a"), _T(""), _T("a|")},
    };
    for (const Case& c : cases) {
        CString strText = _T("old");
        CString strData = _T("old");
        SplitHistoryValue(c.pszValue, strText, strData);
        EXPECT_EQ(strText, CString(c.pszText)) << WideToUtf8(CString(c.pszValue));
        EXPECT_EQ(strData, CString(c.pszData)) << WideToUtf8(CString(c.pszValue));
        EXPECT_EQ(JoinHistoryValue(strText, strData), CString(c.pszSavedAgain));
    }
}

} // namespace
