// new, export and import: the menu file, its JSON form and bad records.
#include "HostTool.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>
#include "TestUtil.h"

#include "extension/OrvaneExtension.h"

namespace {

// Copies by range, so zero bytes inside a record survive. Going through a C string would stop at
// the second byte of the version, 65 00 00 00.
std::string ToString(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// The in-process side of the comparisons: what Store writes for the object, in the form that Read
// returns and Write takes.
std::string RecordOf(COrvaneExtension& object)
{
    return ToString(Store(object));
}

std::string HexBytes(const char* text)
{
    return ToString(Hex(text));
}

// The record of a new object, written out: version and id, the item count,
// one line per item record (indented by its depth), then the default
// settings and the breakpoint map "-1" = "10".
const char* const kNewObjectRecord =
    "65 00 00 00 00 00 00 00  04 00"  // version 101, id 0, 4 items
    "FF FE FF 04 48 00 4F 00 4D 00 45 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 01 00 00 00 00 00"  // HOME
    "FF FE FF 04 42 00 4C 00 4F 00 47 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 01 00 00 00 04 00"  // BLOG
    "  FF FE FF 06 44 00 65 00 73 00 69 00 67 00 6E 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 01 00 00 00 03 00"  // Design
    "    FF FE FF 0A 53 00 75 00 62 00 20 00 4D 00 65 00 6E 00 75 00 20 00 31 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 01 00 00 00 00 00"  // Sub Menu 1
    "    FF FE FF 0A 53 00 75 00 62 00 20 00 4D 00 65 00 6E 00 75 00 20 00 32 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 01 00 00 00 00 00"  // Sub Menu 2
    "    FF FE FF 0A 53 00 75 00 62 00 20 00 4D 00 65 00 6E 00 75 00 20 00 33 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 01 00 00 00 00 00"  // Sub Menu 3
    "  FF FE FF 04 48 00 54 00 4D 00 4C 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 01 00 00 00 03 00"  // HTML
    "    FF FE FF 0A 53 00 75 00 62 00 20 00 4D 00 65 00 6E 00 75 00 20 00 31 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 01 00 00 00 00 00"  // Sub Menu 1
    "    FF FE FF 0A 53 00 75 00 62 00 20 00 4D 00 65 00 6E 00 75 00 20 00 32 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 01 00 00 00 00 00"  // Sub Menu 2
    "    FF FE FF 0A 53 00 75 00 62 00 20 00 4D 00 65 00 6E 00 75 00 20 00 33 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 01 00 00 00 00 00"  // Sub Menu 3
    "  FF FE FF 03 43 00 53 00 53 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 01 00 00 00 03 00"  // CSS
    "    FF FE FF 0A 53 00 75 00 62 00 20 00 4D 00 65 00 6E 00 75 00 20 00 31 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 01 00 00 00 00 00"  // Sub Menu 1
    "    FF FE FF 0A 53 00 75 00 62 00 20 00 4D 00 65 00 6E 00 75 00 20 00 32 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 01 00 00 00 00 00"  // Sub Menu 2
    "    FF FE FF 0A 53 00 75 00 62 00 20 00 4D 00 65 00 6E 00 75 00 20 00 33 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 01 00 00 00 00 00"  // Sub Menu 3
    "  FF FE FF 0A 4A 00 61 00 76 00 61 00 53 00 63 00 72 00 69 00 70 00 74 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 01 00 00 00 03 00"  // JavaScript
    "    FF FE FF 0A 53 00 75 00 62 00 20 00 4D 00 65 00 6E 00 75 00 20 00 31 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 01 00 00 00 00 00"  // Sub Menu 1
    "    FF FE FF 0A 53 00 75 00 62 00 20 00 4D 00 65 00 6E 00 75 00 20 00 32 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 01 00 00 00 00 00"  // Sub Menu 2
    "    FF FE FF 0A 53 00 75 00 62 00 20 00 4D 00 65 00 6E 00 75 00 20 00 33 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 01 00 00 00 00 00"  // Sub Menu 3
    "FF FE FF 04 57 00 4F 00 52 00 4B 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 01 00 00 00 03 00"  // WORK
    "  FF FE FF 0A 57 00 65 00 62 00 20 00 44 00 65 00 73 00 69 00 67 00 6E 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 01 00 00 00 03 00"  // Web Design
    "    FF FE FF 0A 53 00 75 00 62 00 20 00 4D 00 65 00 6E 00 75 00 20 00 31 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 01 00 00 00 00 00"  // Sub Menu 1
    "    FF FE FF 0A 53 00 75 00 62 00 20 00 4D 00 65 00 6E 00 75 00 20 00 32 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 01 00 00 00 00 00"  // Sub Menu 2
    "    FF FE FF 0A 53 00 75 00 62 00 20 00 4D 00 65 00 6E 00 75 00 20 00 33 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 01 00 00 00 00 00"  // Sub Menu 3
    "  FF FE FF 0A 54 00 79 00 70 00 6F 00 67 00 72 00 61 00 70 00 68 00 79 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 01 00 00 00 03 00"  // Typography
    "    FF FE FF 0A 53 00 75 00 62 00 20 00 4D 00 65 00 6E 00 75 00 20 00 31 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 01 00 00 00 00 00"  // Sub Menu 1
    "    FF FE FF 0A 53 00 75 00 62 00 20 00 4D 00 65 00 6E 00 75 00 20 00 32 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 01 00 00 00 00 00"  // Sub Menu 2
    "    FF FE FF 0A 53 00 75 00 62 00 20 00 4D 00 65 00 6E 00 75 00 20 00 33 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 01 00 00 00 00 00"  // Sub Menu 3
    "  FF FE FF 0C 41 00 70 00 70 00 6C 00 69 00 63 00 61 00 74 00 69 00 6F 00 6E 00 73 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 01 00 00 00 03 00"  // Applications
    "    FF FE FF 0A 53 00 75 00 62 00 20 00 4D 00 65 00 6E 00 75 00 20 00 31 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 01 00 00 00 00 00"  // Sub Menu 1
    "    FF FE FF 0A 53 00 75 00 62 00 20 00 4D 00 65 00 6E 00 75 00 20 00 32 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 01 00 00 00 00 00"  // Sub Menu 2
    "    FF FE FF 0A 53 00 75 00 62 00 20 00 4D 00 65 00 6E 00 75 00 20 00 33 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 01 00 00 00 00 00"  // Sub Menu 3
    "FF FE FF 05 41 00 42 00 4F 00 55 00 54 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 01 00 00 00 00 00"  // ABOUT
    // the settings and the breakpoint map of a new object
    "FF FE FF 05 41 00 72 00 69 00 61 00 6C 00 0A 00 00 00 00 00 00 00 FF FF FF 00 00 00 00 00 42 42 42 00 A9 A9 A9 00 00 00 00 00 02 00 00 00 14 00 00 00 0A 00 00 00 14 00 00 00 0A 00 00 00 01 00 00 00 C8 00 00 00 00 00 00 00 42 42 42 00 01 00 FF FE FF 02 2D 00 31 00 FF FE FF 02 31 00 30 00";

// HOME with one child, so that prefixes cut through item records too.
std::string SmallRecord()
{
    COrvaneExtension object;
    // A new object comes with the sample menu, which has to go first. What remains is an item "A"
    // with a child "B", 162 bytes as a record: 10 for version, id and item count, 28 for each
    // item, 78 for the font name and settings, and 18 for the breakpoint map.
    object.m_arrItems.RemoveAll();
    CMenuItem parent;
    parent.m_strText = _T("A");
    CMenuItem child;
    child.m_strText = _T("B");
    parent.m_arrChildren.Add(child);
    object.m_arrItems.Add(parent);
    return RecordOf(object);
}

// A record whose items nest nDepth deep, written with narrow (empty) strings.
std::string NestedRecord(int nDepth)
{
    // Version 101, id 0 and one top-level item, 10 bytes in all. Each level below adds 11 bytes:
    // five for the strings, four for the expanded flag and two for the child count. Item 1001
    // therefore starts at byte 10 + 1000 * 11 = 11010, the offset that BrokenRecords expects.
    std::string record = HexBytes("65 00 00 00 00 00 00 00 01 00");
    for (int level = 1; level <= nDepth; ++level) {
        record += std::string(5, '\0');             // five empty narrow strings
        record += HexBytes("01 00 00 00");           // expanded
        // Every item but the innermost announces one child, which follows directly as the next
        // item. The innermost has none and so ends the chain.
        record += HexBytes(level < nDepth ? "01 00" : "00 00");
    }
    record += std::string(1, '\0');                 // font name
    // Sixteen zero settings give valid values, so nesting depth stays the one thing that can make
    // this record fail.
    record += std::string(16 * 4, '\0');            // the int32 settings
    record += HexBytes("00 00");                    // no breakpoint pairs
    return record;
}

// Leaves out most keys, so the export shows which defaults fill the gaps. The texts cover two-byte
// and three-byte UTF-8 and characters beyond U+FFFF, which take two UTF-16 units.
const char kUnicodeJson[] = R"({
  "id": 7,
  "items": [
    {"text": "Café – Ünïcödé", "url": "http://example.com/ä", "children": [
      {"text": "😀 𝄞", "icon": "home", "expanded": false}
    ]}
  ],
  "fontName": "Noto Sans 日本",
  "colorText": "#FF8000",
  "breakpoints": {"768": "14", "-1": "12"}
})";

// The complete export of the record made from kUnicodeJson, compared character by character, so
// key order and indentation count too. Keys missing from the input appear with the values of a new
// object, an item's missing "expanded" becomes 1, and false becomes 0. Text outside ASCII is
// written as itself rather than as escapes, and "-1" comes out before "768" although the input has
// them the other way round.
const char kUnicodeExport[] = R"({
  "$schema": "tresslin-menu.schema.json",
  "version": 101,
  "id": 7,
  "items": [
    {
      "text": "Café – Ünïcödé",
      "url": "http://example.com/ä",
      "target": "",
      "icon": "",
      "textCopy": "",
      "expanded": 1,
      "children": [
        {
          "text": "😀 𝄞",
          "url": "",
          "target": "",
          "icon": "home",
          "textCopy": "",
          "expanded": 0,
          "children": []
        }
      ]
    }
  ],
  "fontName": "Noto Sans 日本",
  "fontSize": 10,
  "reserved1": 0,
  "colorText": "#FF8000",
  "colorTextHover": "#000000",
  "colorBackground": "#424242",
  "colorBackgroundHover": "#A9A9A9",
  "fontStyle": 0,
  "reserved2": 2,
  "paddingLeft": 20,
  "paddingTop": 10,
  "paddingRight": 20,
  "paddingBottom": 10,
  "animation": 1,
  "duration": 200,
  "easing": 0,
  "reserved3": 4342338,
  "breakpoints": {
    "-1": "12",
    "768": "14"
  }
}
)";

} // namespace

TEST_F(HostToolTest, NewWritesTheRecordOfANewObject)
{
    // An item in the table is five strings, a four-byte expanded flag and a two-byte child count,
    // with the children following at once. A string is FF FE FF, a length in UTF-16 units, then
    // the units low byte first: 04 48 00 4F 00 4D 00 45 00 is HOME.
    const std::string expected = HexBytes(kNewObjectRecord);
    // Checks the table itself, so a slip in the hex text stops the test here instead of looking
    // like a fault of the tool.
    ASSERT_EQ(expected.size(), 1502u);

    ProcessResult result = Run({"new", "menu.bin"});
    EXPECT_SUCCESS(result);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(Read("menu.bin"), expected);
    EXPECT_EQ((std::vector<std::string>{"menu.bin"}), Files()); // no temporary file left

    // A dash as the file name sends the same bytes to standard output.
    ProcessResult toStdout = Run({"new", "-"});
    EXPECT_SUCCESS(toStdout);
    EXPECT_EQ(toStdout.out, expected);
}

TEST_F(HostToolTest, SampleMenuRoundTripsThroughJson)
{
    EXPECT_SUCCESS(Run({"new", "menu.bin"}));
    // The JSON goes to standard output when no output file is named; the test stores it itself for
    // the import.
    ProcessResult exported = Run({"export", "menu.bin"});
    EXPECT_SUCCESS(exported);
    Write("menu.json", exported.out);
    EXPECT_SUCCESS(Run({"import", "menu.json", "again.bin"}));
    // Equal bytes mean that the JSON carried every field of the sample record. A field lost on the
    // way would come back as its default, though, which for this menu is the same value; the
    // Unicode test below covers values that differ.
    EXPECT_EQ(Read("again.bin"), Read("menu.bin"));

    // Standard input and output stand in for both files.
    ProcessResult piped = Run({"import", "-", "-"}, exported.out);
    EXPECT_SUCCESS(piped);
    EXPECT_EQ(piped.out, Read("menu.bin"));
}

TEST_F(HostToolTest, UnicodeTextsRoundTripWithSurrogatePairs)
{
    Write("menu.json", kUnicodeJson);
    EXPECT_SUCCESS(Run({"import", "menu.json", "menu.bin"}));

    COrvaneExtension loaded;
    std::string record = Read("menu.bin");
    // Loads the tool's record in this process, so the import is checked without relying on the
    // tool's own export.
    Load(Bytes(record.begin(), record.end()), loaded);
    const CString& emoji = loaded.m_arrItems.GetAt(0).m_arrChildren.GetAt(0).m_strText;
    // U+1F600 less 0x10000 is 0xF600; its upper ten bits, 0x3D, give D83D and its lower ten,
    // 0x200, give DE00. U+1D11E becomes D834 DD1E in the same way. The closing 0 ends the string
    // for CString.
    const WCHAR expected[] = {0xD83D, 0xDE00, ' ', 0xD834, 0xDD1E, 0};
    EXPECT_EQ(emoji, CString(expected));
    // "#RRGGBB" is stored with red in the lowest byte, so #FF8000 becomes 0x0080FF.
    EXPECT_EQ(loaded.m_clrText, 0x0080FFu);

    ProcessResult exported = Run({"export", "menu.bin"});
    EXPECT_SUCCESS(exported);
    EXPECT_EQ(exported.out, kUnicodeExport);
    Write("again.json", exported.out);
    // The exported text has keys that the first JSON lacked, yet importing it has to give the same
    // record.
    EXPECT_SUCCESS(Run({"import", "again.json", "again.bin"}));
    EXPECT_EQ(Read("again.bin"), record);
}

TEST_F(HostToolTest, ImportHonoursByteOrderMarks)
{
    const std::string json = R"({"items": [{"text": "Ä😀"}]})";
    // The import without a mark is the reference that the three marked forms must match.
    EXPECT_SUCCESS(Run({"import", "-", "plain.bin"}, json));
    CString wide = Utf8ToWide(json);
    // The mark is U+FEFF written in the byte order of the text that follows: FF FE for low byte
    // first, FE FF for high byte first.
    std::string le = "\xFF\xFE";
    std::string be = "\xFE\xFF";
    // Goes by UTF-16 units, not characters, so the emoji contributes both of its surrogates. Ä,
    // U+00C4, becomes C4 00 in le and 00 C4 in be.
    for (WCHAR c : wide.Str()) {
        le += static_cast<char>(c & 0xFF);
        le += static_cast<char>(c >> 8);
        be += static_cast<char>(c >> 8);
        be += static_cast<char>(c & 0xFF);
    }
    const std::pair<const char*, std::string> inputs[] = {
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + json},
        {"UTF-16LE", le},
        {"UTF-16BE", be},
    };
    for (const auto& [name, bytes] : inputs) {
        SCOPED_TRACE(name);
        ProcessResult result = Run({"import", "-", "-"}, bytes);
        EXPECT_SUCCESS(result);
        EXPECT_EQ(result.out, Read("plain.bin"));
    }
}

TEST_F(HostToolTest, ImportStartsFromANewObject)
{
    struct Case {
        const char* pszJson;
        // A plain function pointer is enough because the checks capture nothing; each gets the
        // object loaded from the tool's record.
        void (*pfnExpect)(COrvaneExtension&);
    };
    const Case cases[] = {
        {"{}", [](COrvaneExtension& o) { COrvaneExtension n; EXPECT_EQ(RecordOf(o), RecordOf(n)); }},
        {R"({"items": []})", [](COrvaneExtension& o) { EXPECT_EQ(o.m_arrItems.GetSize(), 0); }},
        {R"({"items": [{}]})", [](COrvaneExtension& o) {
             // An empty item object is valid: its texts are empty, it is expanded and it has no
             // children.
             const CMenuItem& item = o.m_arrItems.GetAt(0);
             EXPECT_EQ(item.m_strText, CString());
             EXPECT_EQ(item.m_bExpanded, 1);
             EXPECT_EQ(item.m_arrChildren.GetSize(), 0);
         }},
        {R"({"items": [{"expanded": false}, {"expanded": true}, {"expanded": -3}]})", [](COrvaneExtension& o) {
             // Booleans turn into 0 and 1, while an integer is kept as it is, even a negative one.
             EXPECT_EQ(o.m_arrItems.GetAt(0).m_bExpanded, 0);
             EXPECT_EQ(o.m_arrItems.GetAt(1).m_bExpanded, 1);
             EXPECT_EQ(o.m_arrItems.GetAt(2).m_bExpanded, -3);
         }},
        {R"({"colorText": "#aBcDeF", "colorBackground": 4294967295, "fontSize": 96})", [](COrvaneExtension& o) {
             // Hex digits count in either case, and the bytes swap round: AB is red and ends up
             // lowest. A colour given as a number is stored without swapping, over the full
             // unsigned 32-bit range.
             EXPECT_EQ(o.m_clrText, 0xEFCDABu);
             EXPECT_EQ(o.m_clrBackground, 0xFFFFFFFFu);
             EXPECT_EQ(o.m_nFontSize, 96);
             EXPECT_EQ(o.m_arrItems.GetSize(), 4); // the sample menu stays
         }},
        {R"({"version": 100, "breakpoints": {"768": "14|x"}})", [](COrvaneExtension& o) {
             // Breakpoints are merged into those of the new object, so "-1" keeps its "10" beside
             // the added "768". This differs from "items", where a list given replaces the sample
             // menu as a whole. The value "14|x" is stored as text without being checked as a
             // number.
             CString value;
             EXPECT_TRUE(o.m_mapBreakpoints.Lookup(_T("-1"), value));
             EXPECT_EQ(value, CString(_T("10")));
             EXPECT_TRUE(o.m_mapBreakpoints.Lookup(_T("768"), value));
             EXPECT_EQ(value, CString(_T("14|x")));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszJson);
        ProcessResult result = Run({"import", "-", "-"}, c.pszJson);
        EXPECT_SUCCESS(result);
        // 65 hex is 101, low byte first. The last case asks for version 100 and still gets this.
        EXPECT_EQ(result.out.compare(0, 4, HexBytes("65 00 00 00")), 0); // always version 101
        COrvaneExtension loaded;
        Load(Bytes(result.out.begin(), result.out.end()), loaded);
        c.pfnExpect(loaded);
    }
}

TEST_F(HostToolTest, ExportEscapesWhatUtf8CannotCarry)
{
    // The record is built here and not by an import, so the test depends on the export alone.
    COrvaneExtension object;
    object.m_arrItems.RemoveAll();
    CMenuItem item;
    const WCHAR text[] = {'a', 0xD800, '"', '\\', '\t', 0x01, 0};
    item.m_strText = text;
    object.m_arrItems.Add(item);
    Write("menu.bin", RecordOf(object));
    ProcessResult result = Run({"export", "menu.bin"});
    EXPECT_SUCCESS(result);
    EXPECT_NE(result.out.find(R"("text": "a\ud800\"\\\t\u0001",)"), std::string::npos) << result.out;
}

TEST_F(HostToolTest, EveryPrefixOfARecordEndsEarly)
{
    const std::string record = SmallRecord();
    // Runs the tool 162 times, once for each length from 0 to 161, so cuts fall between fields and
    // inside them. The offset reported is the length of the input, not the start of the broken
    // field: with 6 bytes the cut lies in the id, which begins at 4, and the message says 6. A cut
    // at 144, just before the breakpoint map, fails as well, because version 101 requires the map.
    for (size_t n = 0; n < record.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_FAILURE(Run({"export", "-"}, record.substr(0, n)), 1,
                       "standard input: the record ends early (at byte " + std::to_string(n) + ")");
    }
    // The whole record loads, so the failures above come from the missing bytes and nothing else.
    EXPECT_SUCCESS(Run({"export", "-"}, record));
}

TEST_F(HostToolTest, BrokenRecords)
{
    COrvaneExtension emptied;
    emptied.m_arrItems.RemoveAll();
    // The sum is 10 bytes of version, id and count, 78 of font name and settings, and 18 of map,
    // so the map starts at 88. The cases below cut at that point.
    const std::string empty = RecordOf(emptied); // 106 bytes, the last 18 the breakpoint map
    // Version 101 and id 0, eight bytes; a case goes on with its own item count at byte 8.
    const std::string head = HexBytes("65 00 00 00 00 00 00 00");
    // A version 100 record ends after the settings. Cutting off the map without changing the
    // version would make it a version 101 record that ends early.
    std::string version100 = empty.substr(0, empty.size() - 18);
    // The version is stored low byte first and fits in one byte, so changing the first byte is
    // enough.
    version100[0] = 100;

    // A count of FF FF says that a four-byte count follows, and FF FF FF FF there that an
    // eight-byte one does. The huge counts and lengths claim far more than the file holds, and the
    // tool must report the end of the data instead of reserving memory for the claim. The 64-bit
    // item count ends at 8 + 2 + 4 + 8 = 22, the wide string at 28 after its FF FE FF prefix and
    // length byte, and the narrow one at 25.
    const struct {
        const char* pszName;
        // A std::string and not a C string, because records are full of zero bytes.
        std::string bytes;
        int nStatus;
        std::string err;
    } cases[] = {
        {"empty file", "", 1, "menu.bin: the record ends early (at byte 0)"},
        {"huge item count", head + HexBytes("FF FF FE FF FF FF"), 1, "menu.bin: the record ends early (at byte 14)"},
        {"64-bit item count", head + HexBytes("FF FF  FF FF FF FF  FF FF FF FF FF FF FF 7F"), 1,
         "menu.bin: the record ends early (at byte 22)"},
        {"huge wide string", head + HexBytes("00 00  FF FE FF  FF  FF FF  FF FF FF FF  FF FF FF FF FF FF FF 7F"), 1,
         "menu.bin: the record ends early (at byte 28)"},
        {"huge narrow string", head + HexBytes("00 00  FF  FF FF  FF FF FF FF  FF FF FF FF FF FF FF 7F"), 1,
         "menu.bin: the record ends early (at byte 25)"},
        {"huge breakpoint count", empty.substr(0, 88) + HexBytes("FF FF 00 00 00 10"), 1,
         "menu.bin: the record ends early (at byte 94)"},
        {"items nested 1,001 deep", NestedRecord(1001), 1, "menu.bin: items nested too deeply (at byte 11010)"},
        {"items nested 1,000 deep", NestedRecord(1000), 0, ""},
        {"a byte after the end", empty + std::string(1, '\0'), 1,
         "menu.bin: bytes after the end of the record (at byte 106)"},
        {"version 100, no breakpoint map", version100, 0, ""},
        {"version 102", std::string(1, 102) + empty.substr(1), 0, ""},
    };
    // Write replaces menu.bin for each case, so nothing of the previous record remains.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        Write("menu.bin", c.bytes);
        ProcessResult result = Run({"export", "menu.bin"});
        EXPECT_EQ(result.nExitCode, c.nStatus);
        // Success must be silent; a failure gives exactly one line.
        EXPECT_EQ(result.err, c.err.empty() ? "" : c.err + "\n");
        // A record that fails late, such as the one with a byte too many, must not leave part of
        // its JSON on standard output.
        if (c.nStatus) {
            EXPECT_EQ(result.out, "");
        }
    }
}

TEST_F(HostToolTest, NarrowStringsLoad)
{
    // Item "A" with four empty texts, then the font name "Arial", all narrow.
    std::string record = HexBytes("65 00 00 00 00 00 00 00 01 00  01 41 00 00 00 00  01 00 00 00 00 00"
                                  "05 41 72 69 61 6C");
    // Zero settings and an empty breakpoint map complete the record; without them it would end
    // early.
    record += std::string(16 * 4, '\0') + HexBytes("00 00");
    Write("menu.bin", record);
    ProcessResult result = Run({"export", "menu.bin"});
    EXPECT_SUCCESS(result);
    EXPECT_NE(result.out.find("\"text\": \"A\","), std::string::npos);
    EXPECT_NE(result.out.find("\"fontName\": \"Arial\","), std::string::npos);
}

namespace {

// A path as messages shorten it: its two ends.
std::string Shortened(const std::string& path)
{
    // Up to 240 characters stay whole. Longer paths keep 80 from the start and 140 from the end,
    // 223 with the dots, so both the outer key and the failing one can still be read.
    return path.size() <= 240 ? path : path.substr(0, 80) + "..." + path.substr(path.size() - 140);
}

} // namespace

TEST_F(HostToolTest, JsonThatDoesNotFit)
{
    auto repeat = [](const std::string& part, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += part;
        return out;
    };
    // Containers that are not items are not reported as items.
    const std::string tooDeep = ": arrays and objects nested too deeply (more than 2002 levels)";
    // One item deeper than allowed. The item limit and the container limit meet: 1000 nested items
    // are an object and a "children" array each, 2000 containers, and the top object with its
    // "items" array makes 2002. The object of item 1001 is thus over both limits, and the message
    // has to name the items.
    std::string deep = R"({"items": [)";
    std::string close;
    for (int level = 1; level <= 1001; ++level) {
        deep += R"({"children": [)";
        close += "]}";
    }
    deep += close + "]}";
    const struct {
        std::string json;
        std::string err;
    } cases[] = {
        {"[1]", "the top level: expected an object, found an array"},
        {R"({"txt": 1})", "txt: unknown key"},
        {R"({"items": [{}, {}, {"children": [{"txt": ""}]}]})", "items[2].children[0].txt: unknown key; did you mean \"text\"?"},
        {R"({"fontSize": 1.5})", "fontSize: expected an integer, found a number with a fraction or exponent"},
        {R"({"fontSize": 1e3})", "fontSize: expected an integer, found a number with a fraction or exponent"},
        {R"({"fontSize": "10"})", "fontSize: expected an integer, found a string"},
        {R"({"fontSize": true})", "fontSize: expected an integer, found true/false"},
        {R"({"fontSize": 2147483648})", "fontSize: number outside -2147483648 to 2147483647"},
        {R"({"paddingTop": -2147483649})", "paddingTop: number outside -2147483648 to 2147483647"},
        {R"({"id": 99999999999999999999999})", "id: number outside -2147483648 to 2147483647"},
        {R"({"version": "101"})", "version: expected an integer, found a string"},
        {R"({"colorText": 4294967296})", "colorText: number outside 0 to 4294967295"},
        {R"({"colorTextHover": -1})", "colorTextHover: number outside 0 to 4294967295"},
        {R"({"colorBackground": "#12345"})", R"(colorBackground: "#12345" is not a colour of the form "#RRGGBB")"},
        {R"({"colorBackgroundHover": null})",
         R"(colorBackgroundHover: expected a number from 0 to 4294967295 or a "#RRGGBB" string, found null)"},
        {R"({"fontName": ["Arial"]})", "fontName: expected a string, found an array"},
        {R"({"items": {}})", "items: expected an array, found an object"},
        {R"({"items": ["HOME"]})", "items[0]: expected an object, found a string"},
        {R"({"items": [{"expanded": "yes"}]})", "items[0].expanded: expected an integer, found a string"},
        {R"({"items": [{"text": 5}]})", "items[0].text: expected a string, found a number"},
        {R"({"items": [{"children": [{"url": null}]}]})", "items[0].children[0].url: expected a string, found null"},
        {R"({"breakpoints": []})", "breakpoints: expected an object, found an array"},
        {R"({"breakpoints": {"768": 14}})", "breakpoints.768: expected a string, found a number"},
        {R"({"id": 1, "id": 2})", "id: duplicate key"},
        {R"({"id": 1, "\u0069d": 2})", "id: duplicate key"},
        {R"({"items": [{"text": "a", "text": "b"}]})", "items[0].text: duplicate key"},
        {R"({"id": 1,})", "syntax error at line 1, column 10: expected a key string, found '}'"},
        {"", "syntax error at line 1, column 1: expected a value, found the end of the text"},
        {"{\n \"id\": 01}", "syntax error at line 2, column 8: a number with a leading zero"},
        {R"({"id": -})", "syntax error at line 1, column 9: expected a value, found '}'"},
        {R"({"id": 1.})", "syntax error at line 1, column 10: expected a digit after the decimal point, found '}'"},
        {R"({"fontName": "a\x"})", "syntax error at line 1, column 17: an unknown escape \\x"},
        {R"({"fontName": "\u12G4"})", "syntax error at line 1, column 19: expected four hexadecimal digits after \\u"},
        {"{\"fontName\": \"a\tb\"}", "syntax error at line 1, column 16: a control character in a string (byte 9)"},
        {R"({"fontName": "abc)", "syntax error at line 1, column 18: a string without its closing quote"},
        {R"({"id": 1} {})", "syntax error at line 1, column 11: unexpected text after the value"},
        {R"({"id" 1})", "syntax error at line 1, column 7: expected ':' after the key, found '1'"},
        {R"([1 2])", "syntax error at line 1, column 4: expected ',' or ']', found '2'"},
        {R"({"id": tru})", "syntax error at line 1, column 8: expected a value, found 't'"},
        {deep, "items nested too deeply (more than 1000 levels)"},
        {std::string(2003, '[') + std::string(2003, ']'), Shortened(repeat("[0]", 2002)) + tooDeep},
        {R"({"items": [)" + std::string(2002, '[') + std::string(2002, ']') + "]}",
         Shortened("items" + repeat("[0]", 2001)) + tooDeep},
        {R"({"fontName": "a\u0000b"})", "fontName: a text holds \\u0000, a NUL character (line 1, column 16)"},
        {R"({"items": [{"children": [{"url": "\u0000"}]}]})",
         "items[0].children[0].url: a text holds \\u0000, a NUL character (line 1, column 35)"},
        {R"({"breakpoints": {"1\u0000": "10", "1": "12"}})",
         "breakpoints: a key holds \\u0000, a NUL character (line 1, column 20)"},
        {R"({"\u0000id": 1})", "a key holds \\u0000, a NUL character (line 1, column 3)"},
    };
    // A known content to look for after the loop: if any failed import had written its output,
    // "old" would be gone.
    Write("menu.bin", "old");
    for (const auto& c : cases) {
        // Shortened for the trace, since the nested cases run to thousands of characters.
        SCOPED_TRACE(c.json.substr(0, 60));
        Write("menu.json", c.json);
        EXPECT_FAILURE(Run({"import", "menu.json", "menu.bin"}), 1, "menu.json: " + c.err);
    }
    // A failed import leaves the output as it was, and no temporary file.
    EXPECT_EQ(Read("menu.bin"), "old");
    EXPECT_EQ((std::vector<std::string>{"menu.bin", "menu.json"}), Files());
}

// What a message quotes of its input keeps to one line and sends nothing to
// the terminal: every control character is written as its escape.
TEST_F(HostToolTest, MessagesEscapeControlCharacters)
{
    const struct {
        std::string json;
        std::string err;
    } cases[] = {
        {R"({"items": [{"te\u001b]0;title\u0007xt": ""}]})", R"(items[0].te\u001b]0;title\u0007xt: unknown key)"},
        {R"({"colorText": "#\r\n12345"})", R"(colorText: "#\u000d\u000a12345" is not a colour of the form "#RRGGBB")"},
        {R"({"breakpoints": {"\u009b2J": 1}})", R"(breakpoints.\u009b2J: expected a string, found a number)"},
        {R"({"\u007f": 1})", R"(\u007f: unknown key)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        Write("menu.json", c.json);
        EXPECT_FAILURE(Run({"import", "menu.json", "menu.bin"}), 1, "menu.json: " + c.err);
    }
    // The file name comes from the command line, not from JSON, and is escaped the same way. The
    // text in the parentheses isn't compared.
    ProcessResult missing = Run({"export", "no\nsuch.bin"});
    EXPECT_EQ(missing.nExitCode, 1);
    EXPECT_EQ(missing.err.rfind("no\\u000asuch.bin: cannot open the file (", 0), 0u) << missing.err;
    // The one line break left is the one that ends the message.
    EXPECT_EQ(std::count(missing.err.begin(), missing.err.end(), '\n'), 1);
    // An unknown command is quoted back as well, so it needs the same escaping, here with status 2
    // for a bad command line.
    EXPECT_FAILURE(Run({"fr\x1b[2Job"}), 2, R"(tresslin: unknown command "fr\u001b[2Job" (see tresslin --help))");
}

// An import takes at most 8 times its text and 64 MB: the text and what was
// read of it are freed before the record is loaded and stored again, and the
// items never become objects. The shapes are many small items, many tiny
// ones, deep nesting and one long text.
TEST_F(HostToolTest, ImportMemoryStaysInProportionToTheText)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's own memory hides the tool's";
#elif defined(_WIN32)
    GTEST_SKIP() << "the peak of a child process is measured on Linux";
#endif
    // The texts are written piece by piece: the tool's peak, as the system
    // counts it, includes that of the test that started it.
    const struct {
        const char* name;
        // Writes into the stream it is given, so a shape of many megabytes isn't first built as
        // one string in this process.
        std::function<void(std::ostream&)> write;
    } shapes[] = {
        {"200,000 items",
         [](std::ostream& out) {
             out << R"({"items": [)";
             for (int i = 0; i < 200000; ++i)
                 out << (i ? ", " : "") << R"({"text": "item)" << i << R"(", "url": "./p)" << i << R"(.html"})";
             out << "]}";
         }},
        {"2,000,000 tiny items",
         [](std::ostream& out) {
             out << R"({"items":[)";
             // Thirteen bytes an item with its comma, the tightest shape here: eight times that
             // leaves about 104 bytes of memory per item, beside the fixed 64 MB.
             for (int i = 0; i < 2000000; ++i)
                 out << (i ? "," : "") << R"({"text":"a"})";
             out << "]}";
         }},
        {"300 chains of items nested 1,000 deep",
         [](std::ostream& out) {
             out << R"({"items":[)";
             // Each chain goes right to the limit of 1000 levels, which makes 300,000 items in
             // all.
             for (int chain = 0; chain < 300; ++chain) {
                 out << (chain ? "," : "");
                 for (int level = 0; level < 1000; ++level)
                     out << R"({"text":"a","children":[)";
                 for (int level = 0; level < 1000; ++level)
                     out << "]}";
             }
             out << "]}";
         }},
        {"a text of 30 MB",
         [](std::ostream& out) {
             out << R"({"items": [{"text": ")";
             // One block of a megabyte, written thirty times, keeps this process small while the
             // tool has to take in a single 30 MB string.
             const std::string block(1u << 20, 'a');
             for (int i = 0; i < 30; ++i)
                 out << block;
             out << R"("}]})";
         }},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.name);
        {
            // The inner scope closes the stream, so the text is completely on disk before its size
            // is taken and the tool reads it.
            std::ofstream out(m_dir / "menu.json", std::ios::binary);
            shape.write(out);
        }
        const auto nBytes = static_cast<long>(std::filesystem::file_size(m_dir / "menu.json"));
        ProcessResult result = Run({"import", "menu.json", "menu.bin"});
        EXPECT_SUCCESS(result);
        // A peak of 0 would pass the limit below without anything having been measured.
        EXPECT_GT(result.nPeakKilobytes, 0);
        // In kilobytes, as the peak is. For the 30 MB text this allows 8 * 30 + 64 = 304 MB, or
        // 311,296 KB.
        EXPECT_LT(result.nPeakKilobytes, (8 * nBytes + (64l << 20)) / 1024);
    }
}

// A key of a megabyte, and paths a thousand items deep, are named in a line
// of readable length; the import's memory stays a small multiple of the text.
TEST_F(HostToolTest, ImportErrorsNameShortenedPaths)
{
    const std::string megaKey(1u << 20, 'k');
    // The 2000 arrays and the object around them stay within the 2002 levels allowed, so the error
    // is the unknown key and not the depth.
    std::string arrays = "\"" + megaKey + "\": ";
    arrays += std::string(2000, '[') + std::string(2000, ']');
    std::string deepPath = R"({"items": [)";
    std::string close;
    // 999 levels of children around one last item put the wrong key in item 1000, the deepest one
    // accepted.
    for (int level = 1; level < 1000; ++level) {
        deepPath += R"({"children": [)";
        close += "]}";
    }
    deepPath += R"({"txt": 1})" + close + "]}";
    // The full path would have 8 + 999 * 12 + 4 = 12000 characters; Shortened brings it to the 223
    // that the message may use.
    std::string deepExpected = "items[0]";
    for (int level = 1; level < 1000; ++level)
        deepExpected += ".children[0]";
    deepExpected += ".txt";
    deepExpected = Shortened(deepExpected) + ": unknown key; did you mean \"text\"?";
    // A single key is cut after 32 characters, separately from the shortening of whole paths. The
    // quoted colour follows the same count: "#" and 31 letters.
    const std::string shortKey = std::string(32, 'k') + "...";
    // In the third case the long key is both unknown and repeated, and the repetition is what gets
    // reported.
    const struct {
        std::string json;
        std::string err;
    } cases[] = {
        {"{" + arrays + "}", shortKey + ": unknown key"},
        {R"({"breakpoints": {")" + megaKey + R"(": 1}})", "breakpoints." + shortKey + ": expected a string, found a number"},
        {R"({"id": 1, ")" + megaKey + R"(": 1, ")" + megaKey + R"(": 2})", shortKey + ": duplicate key"},
        {R"({"colorText": "#)" + megaKey + R"("})",
         "colorText: \"#" + std::string(31, 'k') + "...\" is not a colour of the form \"#RRGGBB\""},
        {deepPath, deepExpected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err.substr(0, 60));
        Write("menu.json", c.json);
        ProcessResult result = Run({"import", "menu.json", "menu.bin"});
        EXPECT_FAILURE(result, 1, "menu.json: " + c.err);
#if !defined(__SANITIZE_ADDRESS__)
        // Skipped where no peak was measured. 100l << 10 kilobytes is 100 MB, for texts of one to
        // two megabytes.
        if (result.nPeakKilobytes > 0) {
            EXPECT_LT(result.nPeakKilobytes, 100l << 10);
        }
#endif
    }
}

// The export writes a lone surrogate as its \u escape; the import takes it
// back as that code unit, so the record comes back byte for byte.
TEST_F(HostToolTest, LoneSurrogatesRoundTrip)
{
    // Covers a lone high half, a lone low half, a pair in the wrong order, a high half after a
    // complete pair and one before an ordinary letter. The reversed pair must stay two units and
    // not be joined into a character.
    const struct {
        const char* json;
        std::vector<unsigned> units;
    } cases[] = {
        {R"({"items": [{"text": "A\ud800B"}]})", {'A', 0xD800, 'B'}},
        {R"({"items": [{"text": "\udc00"}]})", {0xDC00}},
        {R"({"items": [{"text": "\ude00\ud83d"}]})", {0xDE00, 0xD83D}},
        {R"({"items": [{"text": "\ud83d\ude00\ud800"}]})", {0xD83D, 0xDE00, 0xD800}},
        {R"({"items": [{"text": "\ud83dx"}]})", {0xD83D, 'x'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        Write("menu.json", c.json);
        EXPECT_SUCCESS(Run({"import", "menu.json", "menu.bin"}));
        std::string record = Read("menu.bin");
        COrvaneExtension loaded;
        Load(Bytes(record.begin(), record.end()), loaded);
        const CString& text = loaded.m_arrItems.GetAt(0).m_strText;
        // Compared as numbers, so a failure prints the units themselves, which a lone surrogate in
        // a text wouldn't show.
        EXPECT_EQ(std::vector<unsigned>(text.Str().begin(), text.Str().end()), c.units);

        ProcessResult exported = Run({"export", "menu.bin"});
        EXPECT_SUCCESS(exported);
        Write("again.json", exported.out);
        EXPECT_SUCCESS(Run({"import", "again.json", "again.bin"}));
        EXPECT_EQ(Read("again.bin"), record);
    }
}

// Bytes that are not UTF-8 are read as U+FFFD, as every text file is.
TEST_F(HostToolTest, IllFormedUtf8InJsonBecomesReplacementCharacters)
{
    // The literal is split before the b, which would otherwise be read as one more hex digit of
    // \x80. ED A0 80 would encode the surrogate D800, which UTF-8 forbids, and C0 can't start a
    // valid sequence.
    Write("menu.json", "{\"fontName\": \"a\xED\xA0\x80" "b\xC0\xAF\"}");
    EXPECT_SUCCESS(Run({"import", "menu.json", "menu.bin"}));
    ProcessResult exported = Run({"export", "menu.bin"});
    EXPECT_SUCCESS(exported);
    // One replacement per bad byte, three and then two, with the letters around them untouched.
    EXPECT_NE(exported.out.find(U8Bytes(u8"\"fontName\": \"a\uFFFD\uFFFD\uFFFDb\uFFFD\uFFFD\",")), std::string::npos);
}

TEST_F(HostToolTest, ImportAcceptsItemsNested1000Deep)
{
    std::string json = R"({"items": [)";
    std::string close;
    // Exactly at the limit, where JsonThatDoesNotFit goes one level further. The innermost item
    // has an empty "children" array, so the text reaches 2002 containers, also the most allowed.
    for (int level = 1; level <= 1000; ++level) {
        json += R"({"text": "x", "children": [)";
        close += "]}";
    }
    json += close + "]}";
    ProcessResult result = Run({"import", "-", "-"}, json);
    EXPECT_SUCCESS(result);
    // The export has to accept the same depth, or the import could write a menu that can't be read
    // back.
    ProcessResult exported = Run({"export", "-"}, result.out);
    EXPECT_SUCCESS(exported);
    // The indentation stops growing, so the text stays in proportion.
    const std::string indent(80, ' ');
    // Fields of level n would be indented by 4n + 2 spaces: 78 at level 19, 82 at level 20 and
    // 4002 at level 1000. No level gives 80, so a field at exactly 80 shows the cap at work, and
    // the next check that no line goes beyond it.
    EXPECT_NE(exported.out.find("\n" + indent + "\"text\": \"x\",\n"), std::string::npos);
    EXPECT_EQ(exported.out.find("\n" + indent + " "), std::string::npos);
}

TEST_F(HostToolTest, MissingFilesAndModules)
{
    ProcessResult missing = Run({"export", "missing.bin"});
    EXPECT_EQ(missing.nExitCode, 1);
    // Compared up to the parenthesis; what follows it is left open.
    EXPECT_EQ(missing.err.rfind("missing.bin: cannot open the file (", 0), 0u) << missing.err;
    EXPECT_EQ(missing.out, "");

    // The file exists, so the error comes from loading it and not from finding it.
    Write("fake.so", "not a library");
    ProcessResult module = Run({"new", "menu.bin", "--module", "fake.so"});
    EXPECT_EQ(module.nExitCode, 1);
    EXPECT_EQ(module.err.rfind("fake.so: cannot load the module (", 0), 0u) << module.err;
    // The module fails before the menu is written, so no output file may appear.
    EXPECT_FALSE(Exists("menu.bin"));
}
