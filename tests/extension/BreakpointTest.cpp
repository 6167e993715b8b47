/*
 * Checks how font sizes are kept per breakpoint and turned into CSS. LoadBreakpointData makes a
 * breakpoint current and copies its entry from m_mapBreakpoints to m_nFontSize,
 * StoreBreakpointData writes m_nFontSize back under the current breakpoint, and GetBreakPointCSS
 * builds a rule for a given breakpoint without making it current.
 */
#include "ExtensionPtr.h"
#include "TestUtil.h"

#include "extension/OrvaneExtension.h"

#include <memory>

namespace {

CString Rule(const char* pixels)
{
    // The size is in pixels, points times 96 / 72: 10 points give 13.33, written as 13, and 14
    // give 18.67, written as 19.
    return U8("#$ID$\r\n{\r\n   font-size: ") + U8(pixels) + _T("px;\r\n}\r\n");
}

} // namespace

TEST(BreakpointTest, SwitchingAndRecordingFontSizes)
{
    ExtensionPtr obj = NewExtension();
    EXPECT_EQ(obj->GetBreakPointCSS(0, 0, -1, 0), Rule("13"));

    obj->LoadBreakpointData(768, 0);
    EXPECT_EQ(obj->m_nCurrentBreakpoint, 768);
    EXPECT_EQ(obj->m_nFontSize, 10);

    obj->m_nFontSize = 14; // the Style page's OK
    obj->StoreBreakpointData();
    CString value;
    ASSERT_EQ(obj->m_mapBreakpoints.GetCount(), 2);
    EXPECT_TRUE(obj->m_mapBreakpoints.Lookup(_T("768"), value));
    EXPECT_EQ(value, _T("14"));
    EXPECT_TRUE(obj->m_mapBreakpoints.Lookup(_T("-1"), value));
    EXPECT_EQ(value, _T("10"));

    obj->LoadBreakpointData(-1, 0);
    EXPECT_EQ(obj->m_nFontSize, 10);
    EXPECT_EQ(obj->GetBreakPointCSS(0, 0, 768, 0), Rule("19"));
    EXPECT_EQ(obj->GetBreakPointCSS(0, 0, 1024, 0), Rule("13")); // no entry: the current size

    obj->LoadBreakpointData(1024, 0); // no entry: the size shown before stays
    EXPECT_EQ(obj->m_nFontSize, 10);
    EXPECT_EQ(obj->m_nCurrentBreakpoint, 1024);
}

TEST(BreakpointTest, StoredValuesAreReadUpToTheFirstBar)
{
    struct Case {
        LPCWSTR value;
        int loaded;         // m_nFontSize after LoadBreakpointData
        const char* pixels; // GetBreakPointCSS with m_nFontSize at 11
    };
    // Text without a leading number loads as 0, and the rule then uses the current size: 11 points
    // are 14.67, written as 15. Seven points keep one decimal, 9.3.
    const Case cases[] = {
        {_T("12|more"), 12, "16"},
        {_T("abc"),     0,  "15"},
        {_T(""),        0,  "15"},
        {_T(" 7"),      7,  "9.3"},
        {_T("-3"),      -3, "8"},
        {_T("97"),      97, "12"},
    };
    for (const Case& c : cases) {
        ExtensionPtr obj = NewExtension();
        obj->m_mapBreakpoints.SetAt(_T("600"), c.value);
        obj->LoadBreakpointData(600, 123);
        EXPECT_EQ(obj->m_nFontSize, c.loaded) << WideToUtf8(CString(c.value));
        // Set after loading, so a rule made from the entry differs from one made from the current
        // size.
        obj->m_nFontSize = 11;
        EXPECT_EQ(obj->GetBreakPointCSS(5, 6, 600, 7), Rule(c.pixels)) << WideToUtf8(CString(c.value));
    }
}
