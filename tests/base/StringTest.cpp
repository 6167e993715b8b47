/*
 * Checks the string class and the conversions around it, mostly with tables that pair an input
 * with its exact result. Formatting, searching, slicing and number parsing must give a defined
 * result even for odd input such as missing arguments, positions outside the text or numbers too
 * large for an int; only access to a single element raises an exception. The UTF-8 tests cover
 * both directions and require a replacement character wherever the input encodes no valid
 * character.
 */
#include "TestUtil.h"

#include "framework/base/Convert.h"
#include "framework/base/Exceptions.h"
#include "framework/base/String.h"

#include <climits>
#include <vector>

TEST(CStringTest, FormatConversions)
{
    struct Case {
        CString got;
        const char* want;
    };
    // Returns a new string for each call, so every row of the table keeps its own result. The
    // arguments go on to Format as they are, including a CString for %s.
    auto fmt = [](LPCWSTR f, auto... args) {
        CString s;
        s.Format(f, args...);
        return s;
    };
    // The last rows fix the odd cases. Missing arguments print as 0 or as nothing. An unknown
    // conversion is written out as text, padded to its width, but still uses up an argument: in
    // "%q%d|%5q" the %q takes the 1, so %d prints 2. A lone % at the end, with or without a width,
    // is dropped. %04s pads with spaces, not zeros.
    const Case cases[] = {
        {fmt(_T("%d"), -1),                                 "-1"},
        {fmt(_T("%d"), INT_MIN),                            "-2147483648"},
        {fmt(_T("%d"), 0),                                  "0"},
        {fmt(_T("#%02X%02X%02X"), 0x40, 0x80, 0xFF),        "#4080FF"},
        {fmt(_T("%02X"), 5),                                "05"},
        {fmt(_T("%x"), 255u),                               "ff"},
        {fmt(_T("%X"), -1),                                 "FFFFFFFF"},
        {fmt(_T("%u"), 4294967295u),                        "4294967295"},
        {fmt(_T("&#%lu;"), 233u),                           "&#233;"},
        {fmt(_T("%s%d"), _T("URL_History"), 12),            "URL_History12"},
        {fmt(_T("%s|%s"), CString(_T("a")), _T("b")),       "a|b"},
        {fmt(_T("%5d|%-5d|%05d"), 42, 42, -42),             "   42|42   |-0042"},
        {fmt(_T("%c%c"), WCHAR('o'), WCHAR('k')),           "ok"},
        {fmt(_T("100%%")),                                  "100%"},
        {fmt(_T("%+d|% d|%+d"), 5, 5, -5),                 "+5| 5|-5"},
        {fmt(_T("%-4s|%4s|%04s"), _T("ab"), _T("ab"), _T("ab")), "ab  |  ab|  ab"},
        {fmt(_T("%3c|%-3c|"), WCHAR('x'), WCHAR('y')),      "  x|y  |"},
        {fmt(_T("%lld|%I64u|%hd"), int64_t{-3}, uint64_t{7}, 9), "-3|7|9"},
        {fmt(_T("%d|%u"), 4294967295u, -1),                 "-1|4294967295"},
        {fmt(_T("%s"), static_cast<LPCWSTR>(nullptr)),      ""},
        {fmt(_T("%d|%s|%x")),                               "0||0"},
        {fmt(_T("%q%d|%5q"), 1, 2),                         "%q2|   %q"},
        {fmt(_T("ab%")),                                    "ab"},
        {fmt(_T("ab%5")),                                   "ab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, U8(c.want));
}

TEST(CStringTest, SearchAndSlices)
{
    CString s(_T("file://C:\\Docs\\a.pdf"));
    EXPECT_EQ(s.Find(_T("file://")), 0);
    EXPECT_EQ(s.Find(_T("Docs"), 3), 10);
    EXPECT_EQ(s.Find('x'), -1);
    EXPECT_EQ(s.Find('f', 100), -1);
    EXPECT_EQ(s.ReverseFind('\\'), 14);
    EXPECT_EQ(s.ReverseFind('/'), 6);
    EXPECT_EQ(s.Mid(15), _T("a.pdf"));
    EXPECT_EQ(s.Mid(15, 1), _T("a"));
    // A negative start is moved to 0 and the count stays whole, so four characters come back
    // rather than one.
    EXPECT_EQ(s.Mid(-3, 4), _T("file"));
    EXPECT_EQ(s.Mid(100), _T(""));
    EXPECT_EQ(s.Left(4), _T("file"));
    EXPECT_EQ(s.Left(-1), _T(""));
    EXPECT_EQ(s.Right(3), _T("pdf"));
    EXPECT_EQ(s.Right(1000), s);
}

TEST(CStringTest, ReplaceIsLeftToRightAndNonOverlapping)
{
    CString s(_T("aaaa b aa"));
    // The matches are at 0, 2 and 7. The search goes on after each match, so the pair at position
    // 1 is not counted.
    EXPECT_EQ(s.Replace(_T("aa"), _T("x")), 3);
    EXPECT_EQ(s, _T("xx b x"));
    // An empty search text matches nothing; it must neither loop for ever nor insert anything.
    EXPECT_EQ(s.Replace(_T(""), _T("y")), 0);
    EXPECT_EQ(s.Replace(' ', '_'), 2);
    EXPECT_EQ(s, _T("xx_b_x"));
    CString t(_T("Tips & Tricks"));
    t.Replace(_T(" "), _T("&nbsp;"));
    // The text grows from 13 to 23 units, 5 for each space replaced, and the ampersand that was
    // already there stays as it is.
    EXPECT_EQ(t, _T("Tips&nbsp;&&nbsp;Tricks"));
}

TEST(CStringTest, CaseAndWhiteSpaceAreAscii)
{
    CString s(U8("  \t\xC3\x89t\xC3\xA9 ABC\r\n"));
    s.Trim();
    EXPECT_EQ(s, U8("\xC3\x89t\xC3\xA9 ABC"));
    s.MakeLower();
    EXPECT_EQ(s, U8("\xC3\x89t\xC3\xA9 abc")); // É is not folded
    EXPECT_EQ(CString(_T("HTTP://")).CompareNoCase(_T("http://")), 0);
    // By code unit "a" (0x61) would come after "B" (0x42); with case ignored it comes before.
    EXPECT_LT(CString(_T("a")).CompareNoCase(_T("B")), 0);
    EXPECT_GT(CString(_T("b")).Compare(_T("B")), 0);
    EXPECT_NE(CString(_T("abc")), _T("ABC"));
}

TEST(CStringTest, ElementAccessOutsideRaisesInvalidArg)
{
    CString s(_T("ab"));
    EXPECT_EQ(s[1], 'b');
    EXPECT_THROW(s.GetAt(2), CInvalidArgException);
    EXPECT_THROW(s.GetAt(-1), CInvalidArgException);
    // An empty string has no element 0, so the terminator cannot be overwritten this way.
    EXPECT_THROW(CString().SetAt(0, 'x'), CInvalidArgException);
}

TEST(CStringTest, WideToIntFollowsTheRuntimeRule)
{
    struct Case {
        LPCWSTR text;
        int want;
    };
    // White space may come before the sign but not after it, so "- 5" gives 0. Parsing stops at
    // the first character that is no digit, and values out of range are held at INT_MAX or INT_MIN
    // instead of wrapping.
    const Case cases[] = {
        {_T("10"),            10},
        {_T("  -1"),          -1},
        {_T("+7x"),           7},
        {_T("12|34"),         12},
        {_T("abc"),           0},
        {_T(""),              0},
        {_T("- 5"),           0},
        {_T("99999999999"),   INT_MAX},
        {_T("-99999999999"),  INT_MIN},
        {_T("\t\n 3"),        3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WideToInt(c.text), c.want) << WideToUtf8(CString(c.text));
}

TEST(CStringTest, ExtractSubString)
{
    struct Case {
        LPCWSTR text;
        int field;
        BOOL found;
        LPCWSTR want;
    };
    // Separators next to each other enclose an empty field, so in "a||b" field 1 is empty and
    // field 2 is "b". An empty text still has one field, number 0, which is empty but found.
    const Case cases[] = {
        {_T("pdf|files"), 0, TRUE,  _T("pdf")},
        {_T("pdf|files"), 1, TRUE,  _T("files")},
        {_T("pdf|files"), 2, FALSE, _T("")},
        {_T("pdf"),       1, FALSE, _T("")},
        {_T("|x"),        0, TRUE,  _T("")},
        {_T(""),          0, TRUE,  _T("")},
        {_T("a||b"),      2, TRUE,  _T("b")},
    };
    for (const Case& c : cases) {
        // The old content must be gone afterwards even when the field is not found.
        CString out(_T("junk"));
        EXPECT_EQ(AfxExtractSubString(out, c.text, c.field, '|'), c.found);
        EXPECT_EQ(out, c.want);
    }
}

TEST(ConvertTest, Utf8RoundTripKeepsPairsAndReplacesLoneSurrogates)
{
    CString s;
    s += WCHAR(0xD83D); // U+1F600 as a pair
    s += WCHAR(0xDE00);
    s += WCHAR(0xE9);
    std::string utf8 = WideToUtf8(s);
    EXPECT_EQ(utf8, "\xF0\x9F\x98\x80\xC3\xA9");
    EXPECT_EQ(Utf8ToWide(utf8), s);

    const WCHAR lone[] = {'a', 0xDC00, 'b', 0xD800, 0};
    // Both surrogates are alone: 0xDC00 follows no high one, and 0xD800 is the last unit. The
    // literal is split because "b" is a hex digit and would otherwise be read as part of \xBD.
    EXPECT_EQ(WideToUtf8(CString(lone)), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

// Each ill-formed sequence gives one U+FFFD per longest start that could have
// begun a character, as the Unicode standard's conversion does.
TEST(ConvertTest, IllFormedUtf8BecomesReplacementCharacters)
{
    struct Case {
        const char* utf8;
        std::vector<unsigned> units;
    };
    const unsigned R = 0xFFFD;
    // The count depends on whether the bytes so far could still begin a character. E2 82 could, so
    // cut short it gives one replacement. E0 80 could not, since E0 needs A0 to BF next; the E0 is
    // replaced alone, and then each stray 80 as well.
    const Case cases[] = {
        {"a\xFF" "b",                  {'a', R, 'b'}},
        {"\xED\xA0\x80",               {R, R, R}},             // encoded high surrogate
        {"\xED\xBF\xBF",               {R, R, R}},             // encoded low surrogate
        {"\xED\x9F\xBF",               {0xD7FF}},              // the last code point before them
        {"\xC0\x80",                   {R, R}},                // overlong NUL
        {"\xC1\xBF",                   {R, R}},
        {"\xE0\x80\x80",               {R, R, R}},             // overlong three bytes
        {"\xE0\xA0\x80",               {0x800}},
        {"\xF0\x80\x80\x80",           {R, R, R, R}},          // overlong four bytes
        {"\xF4\x90\x80\x80",           {R, R, R, R}},          // U+110000
        {"\xF4\x8F\xBF\xBF",           {0xDBFF, 0xDFFF}},      // U+10FFFF
        {"\xF5\x80\x80\x80",           {R, R, R, R}},
        {"\xE2\x82" "x",               {R, 'x'}},              // cut short: one for the start
        {"\xF0\x9F\x98",               {R}},                   // cut short at the end
        {"\x80" "a",                   {R, 'a'}},              // a stray continuation byte
    };
    for (const Case& c : cases) {
        CString got = Utf8ToWide(c.utf8);
        // Widens the code units to unsigned so that they compare directly with the table.
        std::vector<unsigned> units(got.Str().begin(), got.Str().end());
        EXPECT_EQ(units, c.units) << testing::PrintToString(std::string(c.utf8));
    }
}
