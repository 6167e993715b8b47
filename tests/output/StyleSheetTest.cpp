// The style sheet and its formatters.
#include "OutputTestUtil.h"
#include "output/TextFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace outtest;

namespace {

// The tests below address this text by 1-based line number, such as 4 to 7 for the font, 30 for
// the item padding and 51 for the arrow image. A line added or removed here moves the numbers
// after it, so those tests must change too. The comparison is exact, down to the space that ends
// some selectors.
const std::string kDefaultCss = Lines({
    ".$ID$",
    "{",
    "   float: left;",
    "   font-family: \"Arial\";",
    "   font-weight: normal;",
    "   font-style: normal;",
    "   font-size: 13px;",
    "   position: relative;",
    "   width: 100%;",
    "}",
    ".$ID$ a",
    "{",
    "   text-decoration: none;",
    "}",
    ".$ID$ ul ",
    "{",
    "   background-color: #424242;",
    "   list-style: none;",
    "   margin: 0;",
    "   padding: 0;",
    "}",
    ".$ID$ li ",
    "{",
    "   position: relative;",
    "}",
    ".$ID$ li a ",
    "{",
    "   display: block;",
    "   position: relative;",
    "   padding: 10px 20px 10px 20px;",
    "   color: #FFFFFF;",
    "   outline: none;",
    "}",
    ".$ID$ li a:hover ",
    "{",
    "   color: #000000;",
    "   background-color: #A9A9A9;",
    "}",
    ".$ID$ .sub-menu",
    "{",
    "   padding-top: 0;",
    "   padding-left: 20px;",
    "   display: none;",
    "}",
    ".$ID$ .item-has-children > a ",
    "{",
    "   position: relative;",
    "}",
    ".$ID$ .item-has-children > a::after ",
    "{",
    "   background: url('data:image/svg+xml,%3Csvg%20xmlns%3D%22http%3A%2F%2Fwww.w3.org%2F2000%2Fsvg%22%20width%3D%228%22%20height%3D%2211%22%3E%3Cg%3E%3Cg%3E%3Cg%3E%3Cg%3E%3Cg%3E%3Cpath%20fill%3D%22%23FFFFFF%22%20d%3D%22M8%205.5L1.9%2011%20.1%209.4l4.3-3.8L.1%201.8%202%20.1l6%205.4%22%2F%3E%3C%2Fg%3E%3C%2Fg%3E%3C%2Fg%3E%3C%2Fg%3E%3C%2Fg%3E%3C%2Fsvg%3E') no-repeat center center;",
    "   background-size: 8px 11px;",
    "   bottom: auto;",
    "   content: \"\";",
    "   display: block;",
    "   height: 11px;",
    "   position: absolute;",
    "   right: 1em;",
    "   top: 50%;",
    "   width: 8px;",
    "   -webkit-transform: translateY(-50%);",
    "   -moz-transform: translateY(-50%);",
    "   -ms-transform: translateY(-50%);",
    "   -o-transform: translateY(-50%);",
    "   transform: translateY(-50%);",
    "   -webkit-transition-property: -webkit-transform;",
    "   -moz-transition-property: -moz-transform;",
    "   transition-property: transform;",
    "   -webkit-transition-duration: 0.2s;",
    "   -moz-transition-duration: 0.2s;",
    "   transition-duration: 0.2s;",
    "}",
    ".$ID$ .item-has-children > a.submenu-open::after ",
    "{",
    "   -webkit-transform: translateY(-50%) rotate(90deg);",
    "   -moz-transform: translateY(-50%) rotate(90deg);",
    "   -ms-transform: translateY(-50%) rotate(90deg);",
    "   -o-transform: translateY(-50%) rotate(90deg);",
    "   transform: translateY(-50%) rotate(90deg);",
    "}",
});

// The text split at CR LF; a line without its CR LF would show as a
// mismatch of the last element.
std::vector<std::string> SplitLines(const std::string& text)
{
    // "a\r\nb" gives {"a", "b"} and "a\r\n" gives just {"a"}. A lone "\n" or "\r" does not split
    // and stays inside its element.
    std::vector<std::string> lines;
    size_t start = 0;
    // The condition assigns end before anything reads it, and the step of 2 passes over both the
    // CR and the LF.
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    // Text that ends in CR LF leaves start equal to the size and adds nothing, which is why eighty
    // terminated lines count as 80 and not 81.
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// Numbers start at 1. Number 0 or one past the end gives "<no line>", so a style sheet that came
// out too short fails an expectation with a readable text instead of indexing outside the vector.
std::string Line(const std::string& css, size_t number)
{
    std::vector<std::string> lines = SplitLines(css);
    return number >= 1 && number <= lines.size() ? lines[number - 1] : std::string("<no line>");
}

} // namespace

// The whole text is compared at once, and the count confirms the numbering that the other tests
// build on.
TEST(StyleSheetTest, DefaultSettingsGiveTheEightyLines)
{
    auto ext = NewObject();
    const std::string css = Utf8(ext->GetCSS());
    EXPECT_EQ(css, kDefaultCss);
    EXPECT_EQ(SplitLines(css).size(), 80u);
}

TEST(StyleSheetTest, FontStyleTable)
{
    struct Case {
        int style;
        const char* weight;
        const char* italic;
    };
    // Italic belongs to 1 and 3 alone, while each tested value from 2 up is bold. The style is
    // therefore not a set of bits: 4 and 99 give bold without italic, and -1 falls back to normal
    // for both.
    const Case cases[] = {
        {0,  "   font-weight: normal;", "   font-style: normal;"},
        {1,  "   font-weight: normal;", "   font-style: italic;"},
        {2,  "   font-weight: bold;",   "   font-style: normal;"},
        {3,  "   font-weight: bold;",   "   font-style: italic;"},
        {4,  "   font-weight: bold;",   "   font-style: normal;"},
        {99, "   font-weight: bold;",   "   font-style: normal;"},
        {-1, "   font-weight: normal;", "   font-style: normal;"},
    };
    for (const Case& c : cases) {
        auto ext = NewObject();
        ext->m_nFontStyle = c.style;
        const std::string css = Utf8(ext->GetCSS());
        EXPECT_EQ(Line(css, 5), c.weight) << c.style;
        EXPECT_EQ(Line(css, 6), c.italic) << c.style;
    }
}

TEST(StyleSheetTest, FontSizeLine)
{
    struct Case {
        int points;
        const char* line;
    };
    // The setting is in points and the line in pixels: 17 points share the 24px of 18 points. 0
    // gives the same 8px as 6, and 97, just past the last size step, drops to 12px.
    const Case cases[] = {
        {0,  "   font-size: 8px;"},
        {6,  "   font-size: 8px;"},
        {7,  "   font-size: 9.3px;"},
        {17, "   font-size: 24px;"},
        {96, "   font-size: 128px;"},
        {97, "   font-size: 12px;"},
    };
    for (const Case& c : cases) {
        auto ext = NewObject();
        ext->m_nFontSize = c.points;
        EXPECT_EQ(Line(Utf8(ext->GetCSS()), 7), c.line) << c.points;
    }
}

TEST(StyleSheetTest, ValueLinesFollowTheSettings)
{
    auto ext = NewObject();
    ext->m_strFontName = _T("Times \"New\" <Roman>");
    // RGB puts red in the lowest byte, so these components appear in the text in the order written
    // here: 01, 02, 03 become #010203.
    ext->m_clrBackground = RGB(0x01, 0x02, 0x03);
    ext->m_clrTextHover = RGB(0xAB, 0xCD, 0xEF);
    ext->m_clrBackgroundHover = 0xFF102030; // the high byte is not written
    ext->m_nPaddingTop = 1;
    // A negative padding is written as it is, not raised to zero.
    ext->m_nPaddingRight = -5;
    ext->m_nPaddingBottom = 0;
    ext->m_nPaddingLeft = 42;
    const std::string css = Utf8(ext->GetCSS());
    // Each inner quote gets a backslash and "<" becomes the CSS escape \3C with a space that ends
    // it; ">" stays as it is.
    EXPECT_EQ(Line(css, 4), "   font-family: \"Times \\\"New\\\" \\3C Roman>\";");
    EXPECT_EQ(Line(css, 17), "   background-color: #010203;");
    EXPECT_EQ(Line(css, 30), "   padding: 1px -5px 0px 42px;");
    EXPECT_EQ(Line(css, 36), "   color: #ABCDEF;");
    EXPECT_EQ(Line(css, 37), "   background-color: #302010;");
    EXPECT_EQ(Line(css, 42), "   padding-left: 42px;");
}

TEST(StyleSheetTest, TextColourChangesLines31And51Only)
{
    auto base = NewObject();
    auto changed = NewObject();
    changed->m_clrText = RGB(0x40, 0x80, 0xFF);
    const std::vector<std::string> a = SplitLines(Utf8(base->GetCSS()));
    const std::vector<std::string> b = SplitLines(Utf8(changed->GetCSS()));
    // The loop indexes both vectors by the size of a, and elements 30 and 50 are read afterwards,
    // so unequal or short results must stop the test here.
    ASSERT_EQ(a.size(), 80u);
    ASSERT_EQ(b.size(), 80u);
    std::vector<size_t> differing;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i])
            differing.push_back(i + 1);
    }
    EXPECT_EQ(differing, (std::vector<size_t>{31, 51}));
    EXPECT_EQ(b[30], "   color: #4080FF;");
    std::string arrow = a[50];
    // The text colour is also the fill of the arrow image, where "#" is percent-encoded as %23.
    // Just these 9 characters are exchanged, so the rest of the data URL has to match unchanged.
    arrow.replace(arrow.find("%23FFFFFF"), 9, "%234080FF");
    EXPECT_EQ(b[50], arrow);
}

TEST(TextFormatTest, PointsToPixelsTable)
{
    struct Case {
        int from;
        int to;
        const char* pixels;
    };
    // Both ends of a range are included, and the rows join without gaps from -100 to 1000. Up to
    // 96 the result is the row's upper end times 4/3, rounded: 17 and 18 both give 24, 29 to 32
    // give 42.67, so 43. Only 7 points keep a decimal, 9.3.
    const Case cases[] = {
        {-100, 6, "8"},  {7, 7, "9.3"},  {8, 8, "11"},   {9, 9, "12"},    {10, 10, "13"},
        {11, 11, "15"},  {12, 12, "16"}, {13, 13, "17"}, {14, 14, "19"},  {15, 15, "20"},
        {16, 16, "21"},  {17, 18, "24"}, {19, 20, "27"}, {21, 22, "29"},  {23, 24, "32"},
        {25, 26, "35"},  {27, 28, "37"}, {29, 32, "43"}, {33, 36, "48"},  {37, 40, "53"},
        {41, 48, "64"},  {49, 56, "75"}, {57, 64, "85"}, {65, 72, "96"},  {73, 80, "107"},
        {81, 96, "128"}, {97, 1000, "12"},
    };
    for (const Case& c : cases) {
        for (int points = c.from; points <= c.to; ++points)
            EXPECT_EQ(Utf8(PointsToPixels(points)), c.pixels) << points;
    }
    // The extremes fall into the first and last row, so neither may overflow on the way to a
    // result.
    EXPECT_EQ(Utf8(PointsToPixels(INT32_MIN)), "8");
    EXPECT_EQ(Utf8(PointsToPixels(INT32_MAX)), "12");
}

TEST(TextFormatTest, ColorToHexAndIntToString)
{
    // Red is the lowest byte; the highest byte is not a colour and is dropped.
    struct Colour {
        COLORREF clr;
        const char* hex;
    };
    // The bytes come out in reverse of the hexadecimal literal: 0x7F0A0B0C loses 7F and reads 0C,
    // 0B, 0A.
    const Colour colours[] = {
        {RGB(0x40, 0x80, 0xFF), "#4080FF"},
        {0x00000000,            "#000000"},
        {0xFFFFFFFF,            "#FFFFFF"},
        {0x7F0A0B0C,            "#0C0B0A"},
        {0xFF424242,            "#424242"},
        {0x00A9A9A9,            "#A9A9A9"},
    };
    for (const Colour& c : colours)
        EXPECT_EQ(Utf8(ColorToHex(c.clr)), c.hex) << std::hex << c.clr;
    EXPECT_EQ(Utf8(IntToString(0)), "0");
    EXPECT_EQ(Utf8(IntToString(-5)), "-5");
    EXPECT_EQ(Utf8(IntToString(INT32_MAX)), "2147483647");
    // The smallest value has no positive counterpart in 32 bits, so a conversion that simply
    // negates it first would overflow.
    EXPECT_EQ(Utf8(IntToString(INT32_MIN)), "-2147483648");
}

// The font name stands in a CSS string inside the page's style element: it
// can end neither.
TEST(StyleSheetTest, FontNameIsEscapedForItsString)
{
    // Quotes and backslashes get a backslash; "<", line feed, form feed and carriage return become
    // hexadecimal escapes; a tab and ">" pass through. The space after an escape is needed:
    // without it, "\A f" would read as the single escape \Af. The form feed literal is split for
    // the same reason, since C++ would take the following "c" as another hex digit.
    const struct {
        const char* font;
        const char* line;
    } cases[] = {
        {"Arial",                              "   font-family: \"Arial\";"},
        {"Times New Roman",                    "   font-family: \"Times New Roman\";"},
        {"Caf\xC3\xA9 > 'x' & y",               "   font-family: \"Caf\xC3\xA9 > 'x' & y\";"},
        {"\"}</style><script>alert(1)</script>", "   font-family: \"\\\"}\\3C /style>\\3C script>alert(1)\\3C /script>\";"},
        {"a\\\"b",                             "   font-family: \"a\\\\\\\"b\";"},
        {"a\\",                                "   font-family: \"a\\\\\";"},
        {"l\nf\x0C" "c\rr\tt",                 "   font-family: \"l\\A f\\C c\\D r\tt\";"},
    };
    for (const auto& c : cases) {
        auto ext = NewObject();
        ext->m_strFontName = W(c.font);
        EXPECT_EQ(Line(Utf8(ext->GetCSS()), 4), c.line) << c.font;
    }
}
