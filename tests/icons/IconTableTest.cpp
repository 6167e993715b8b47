/*
 * Pins the icon table row by row and checks the two lookups built on it. Chosen rows are compared
 * with literal names and glyphs, then whole-table passes check the row count, unique names,
 * permitted characters, the glyph range and the sort order. The runs that break the order are
 * listed once and used twice, first to confirm their rows and then to sort them away. The lookups
 * by position and by name are finally compared with the table itself, so they rely on the earlier
 * tests for its content.
 */
#include "icons/IconTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using WString = std::basic_string<WCHAR>;

// Copies the name so that comparisons go by content, not by pointer. The position isn't checked
// and must lie inside the table.
WString Name(int position)
{
    return WString(IconTable[position].pszName);
}

struct OutOfOrderRun {
    // Row of the first name; the others follow in consecutive rows. In the run at 245,
    // "font-awesome" is third and so sits in row 247.
    int first;
    std::vector<WString> names;
};

// The places where the table leaves ascending order, and the order it keeps
// there.
const std::vector<OutOfOrderRun>& OutOfOrderRuns()
{
    static const std::vector<OutOfOrderRun> runs = {
        {150, {_T("comments"), _T("comments-o"), _T("commenting"), _T("commenting-o")}},
        {184, {_T("edit"), _T("edge")}},
        {245, {_T("fonticons"), _T("forumbee"), _T("font-awesome"), _T("fort-awesome")}},
        {304, {_T("hourglass-o"), _T("hourglass-start"), _T("hourglass-half"), _T("hourglass-end")}},
        {392, {_T("opera"), _T("openid")}},
        {447, {_T("registered"), _T("refresh")}},
        {481, {_T("sign-out"), _T("sign-language")}},
    };
    return runs;
}

} // namespace

TEST(IconTableTest, TellingRows)
{
    struct Row {
        int position;
        LPCWSTR name;
        WCHAR glyph;
    };
    // Covers the first and last rows, a row inside an out-of-order run (247), and names that share
    // a glyph, such as "inr" and "rupee": a glyph doesn't identify its name.
    const Row rows[] = {
        {0, _T("500px"), 0xF26E},
        {1, _T("adjust"), 0xF042},
        {136, _T("circle-thin"), 0xF1DB},
        {207, _T("facebook"), 0xF09A},
        {208, _T("facebook-f"), 0xF09A},
        {223, _T("file-pdf-o"), 0xF1C1},
        {247, _T("font-awesome"), 0xF2B4},
        // The catalogue keeps "genderless" on the glyph of "circle-thin", though
        // the font's style sheet has since given it one of its own.
        {258, _T("genderless"), 0xF1DB},
        {269, _T("glass"), 0xF000},
        {301, _T("home"), 0xF015},
        {316, _T("inr"), 0xF156},
        {459, _T("rupee"), 0xF156},
        {635, _T("youtube-square"), 0xF166},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Name(row.position), WString(row.name)) << row.position;
        EXPECT_EQ(IconTable[row.position].chGlyph, row.glyph) << row.position;
    }
}

TEST(IconTableTest, HoldsSixHundredThirtySixUniqueNamesWithPrivateUseGlyphs)
{
    // Measured on the array itself rather than taken from kIconCount, and asserted first because
    // the loop below indexes the rows.
    ASSERT_EQ(sizeof(IconTable) / sizeof(IconTable[0]), 636u);
    std::set<WString> names;
    // The extremes start at the opposite ends, so the first row replaces both.
    WCHAR lowest = 0xFFFF;
    WCHAR highest = 0;
    for (int i = 0; i < kIconCount; ++i) {
        const WString name = Name(i);
        EXPECT_TRUE(names.insert(name).second) << "twice: row " << i;
        EXPECT_FALSE(name.empty()) << i;
        for (WCHAR ch : name)
            EXPECT_TRUE((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-') << "row " << i;
        lowest = std::min(lowest, IconTable[i].chGlyph);
        highest = std::max(highest, IconTable[i].chGlyph);
    }
    // Exact bounds, not just limits: "glass" holds the lowest glyph and "font-awesome" the
    // highest. A new icon beyond them has to change these numbers.
    EXPECT_EQ(lowest, 0xF000);
    EXPECT_EQ(highest, 0xF2B4);
}

TEST(IconTableTest, AscendsByCodeUnitsExceptInTheSevenRuns)
{
    for (const OutOfOrderRun& run : OutOfOrderRuns()) {
        for (size_t k = 0; k < run.names.size(); ++k)
            EXPECT_EQ(Name(run.first + static_cast<int>(k)), run.names[k]) << run.first + k;
        // A listed run that is already ascending is no exception and must leave the list.
        EXPECT_FALSE(std::is_sorted(run.names.begin(), run.names.end())) << run.first;
    }
    // Sorting each run makes the whole table ascend; nothing else is out of order.
    std::vector<WString> names;
    for (int i = 0; i < kIconCount; ++i)
        names.push_back(Name(i));
    // Sorts inside each run's own rows, so a name that belongs elsewhere in the table still fails
    // below. At 447, "registered", "refresh" becomes "refresh", "registered". The strict
    // comparison also rejects equal neighbours.
    for (const OutOfOrderRun& run : OutOfOrderRuns())
        std::sort(names.begin() + run.first, names.begin() + run.first + static_cast<ptrdiff_t>(run.names.size()));
    for (size_t i = 1; i < names.size(); ++i)
        EXPECT_LT(names[i - 1], names[i]) << "rows " << i - 1 << " and " << i;
}

TEST(IconTableTest, GetIconGlyphGivesOneCharacterPerRow)
{
    EXPECT_EQ(GetIconGlyph(0), CString(WCHAR(0xF26E)));
    EXPECT_EQ(GetIconGlyph(635), CString(WCHAR(0xF166)));
    // ASSERT stops at the first wrong row instead of reporting hundreds.
    for (int i = 0; i < kIconCount; ++i)
        ASSERT_EQ(GetIconGlyph(i), CString(IconTable[i].chGlyph)) << i;
    // No caller passes a position outside the table; such a position has no glyph.
    EXPECT_EQ(GetIconGlyph(-1), CString());
    EXPECT_EQ(GetIconGlyph(636), CString());
}

TEST(IconTableTest, FindIconGlyphMatchesWholeNamesCaseSensitively)
{
    struct Case {
        LPCWSTR name;
        int glyph; // 0: empty result
    };
    const Case cases[] = {
        {_T("home"), 0xF015},
        {_T("Home"), 0},
        {_T("home "), 0},
        {_T(" home"), 0},
        {_T("fa-home"), 0},
        {_T("hom"), 0},
        {_T(""), 0},
        {_T("facebook"), 0xF09A},
        {_T("facebook-f"), 0xF09A},
        {_T("inr"), 0xF156},
        {_T("rupee"), 0xF156},
        {_T("500px"), 0xF26E},
        {_T("youtube-square"), 0xF166},
    };
    for (const Case& c : cases) {
        // 0 can stand for "not found" because the table's lowest glyph is 0xF000.
        const CString expected = c.glyph ? CString(static_cast<WCHAR>(c.glyph)) : CString();
        EXPECT_EQ(FindIconGlyph(c.name), expected) << CString(c.name).GetLength();
    }
    // A null name counts as not found, like the empty one.
    EXPECT_EQ(FindIconGlyph(nullptr), CString());
}

// Depends on the names being unique. It also reaches the rows in the out-of-order runs, which a
// plain binary search over the table could miss.
TEST(IconTableTest, EveryNameFindsItsOwnRow)
{
    for (int i = 0; i < kIconCount; ++i)
        ASSERT_EQ(FindIconGlyph(IconTable[i].pszName), GetIconGlyph(i)) << i;
}
