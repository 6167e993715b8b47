/*
 * Checks the binary record of an object, byte by byte and through round trips. Store turns an
 * object into bytes, and Load reads bytes into an object and returns how many it used. A record
 * holds version, id, items and settings and, from version 101 on, the breakpoint map. Load changes
 * the object as it reads, so data that ends early leaves the earlier fields already replaced. The
 * last two tests compare the table of settings with the record's size and with the object's memory
 * layout.
 */
#include "ExtensionPtr.h"
#include "TestUtil.h"

#include "extension/OrvaneExtension.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Tests patch this record by offset: version at 0, id at 4, font size at 24 (10 bytes of head and
// 14 of font name), text colour at 32 and the map in the last 18 bytes, from 88. A change to the
// layout has to be followed in those places too.
const char* const kEmptyMenuRecord =
    "65 00 00 00  00 00 00 00  00 00"
    "  FF FE FF 05 41 00 72 00 69 00 61 00 6C 00"
    "  0A 00 00 00  00 00 00 00  FF FF FF 00  00 00 00 00  42 42 42 00  A9 A9 A9 00"
    "  00 00 00 00  02 00 00 00  14 00 00 00  0A 00 00 00  14 00 00 00  0A 00 00 00"
    "  01 00 00 00  C8 00 00 00  00 00 00 00  42 42 42 00"
    "  01 00  FF FE FF 02 2D 00 31 00  FF FE FF 02 31 00 30 00";

// Lists the pairs in the order in which the map walks them, which the expected texts with two
// pairs depend on.
CString MapText(const CMapStringToString& map)
{
    CString out, key, value;
    // GetNextAssoc moves pos on and sets it to null after the last pair, which ends the loop.
    for (POSITION pos = map.GetStartPosition(); pos;) {
        map.GetNextAssoc(pos, key, value);
        out += key + _T("=") + value + _T(";");
    }
    return out;
}

// A record with the given version and the 106-byte record's settings,
// optionally without the breakpoint map and with a different font size.
Bytes RecordWithVersion(uint8_t version, bool withMap, uint8_t fontSize = 10)
{
    Bytes b = Hex(kEmptyMenuRecord);
    // Values are stored low byte first, so one byte is enough for a version or font size below
    // 256.
    b[0] = version;
    b[24] = fontSize;
    if (!withMap)
        b.resize(b.size() - 18);
    return b;
}

} // namespace

TEST(PersistenceTest, EmptyMenuWritesThe106ByteRecord)
{
    ExtensionPtr obj = NewExtension();
    obj->m_arrItems.RemoveAll();
    Bytes b = Store(*obj);
    EXPECT_EQ(b.size(), 106u);
    EXPECT_EQ(ToHex(b), ToHex(Hex(kEmptyMenuRecord)));

    ExtensionPtr back = NewExtension();
    EXPECT_EQ(Load(b, *back), 106);
    EXPECT_TRUE(back->m_arrItems.IsEmpty()); // not the sample menu
    EXPECT_EQ(Store(*back), b);
}

TEST(PersistenceTest, StoreAndLoadKeepsEverything)
{
    ExtensionPtr obj = NewExtension();
    obj->m_nID = -5;
    // An accented letter and a character outside the 16 bit range, which takes two UTF-16 units,
    // so a length counted in characters or a narrow encoding would break the round trip.
    obj->m_strFontName = U8("Caf\xC3\xA9 Sans \xF0\x9F\x98\x80");
    obj->m_nFontSize = 14;
    obj->m_nReserved1 = 0x11111111;
    obj->m_clrText = 0x010203;
    obj->m_clrTextHover = 0x040506;
    obj->m_clrBackground = 0xFF000000;
    obj->m_clrBackgroundHover = 0x0A0B0C;
    obj->m_nFontStyle = 3;
    obj->m_nReserved2 = -2;
    obj->m_nPaddingLeft = -1;
    obj->m_nPaddingTop = 2;
    obj->m_nPaddingRight = 3;
    obj->m_nPaddingBottom = 4;
    obj->m_nAnimation = 0;
    obj->m_nDuration = 1000;
    obj->m_nEasing = 31;
    obj->m_nReserved3 = 0x7FFFFFFF;
    obj->m_arrItems[1].m_bExpanded = 0;
    obj->m_arrItems[1].m_arrChildren[2].m_strURL = _T("file://C:\\a\\b.pdf");
    obj->m_mapBreakpoints.SetAt(_T("768"), _T("14|extra"));
    Bytes b = Store(*obj);

    ExtensionPtr back = NewExtension();
    // Load adds pairs to the map, so without this the object's own default entry could hide a
    // missing one in the record.
    back->m_mapBreakpoints.RemoveAll();
    Load(b, *back);
    EXPECT_EQ(Store(*back), b);
    EXPECT_EQ(back->m_nID, -5);
    const CMenuSettings expected = {
        .m_strFontName = U8("Caf\xC3\xA9 Sans \xF0\x9F\x98\x80"), .m_nFontSize = 14, .m_nReserved1 = 0x11111111,
        .m_clrText = 0x010203, .m_clrTextHover = 0x040506, .m_clrBackground = 0xFF000000,
        .m_clrBackgroundHover = 0x0A0B0C, .m_nFontStyle = 3, .m_nReserved2 = -2,
        .m_nPaddingLeft = -1, .m_nPaddingTop = 2, .m_nPaddingRight = 3, .m_nPaddingBottom = 4,
        .m_nAnimation = 0, .m_nDuration = 1000, .m_nEasing = 31, .m_nReserved3 = 0x7FFFFFFF};
    EXPECT_EQ(SettingsOf(*back), expected);
    EXPECT_EQ(back->m_arrItems[1].m_bExpanded, 0);
    EXPECT_EQ(back->m_arrItems[1].m_arrChildren[2].m_strURL, _T("file://C:\\a\\b.pdf"));
    EXPECT_EQ(MapText(back->m_mapBreakpoints), _T("-1=10;768=14|extra;"));
    EXPECT_EQ(back->m_nCurrentBreakpoint, -1);
}

TEST(PersistenceTest, ColoursAreWrittenTextHoverBackgroundBackgroundHover)
{
    ExtensionPtr obj = NewExtension();
    obj->m_arrItems.RemoveAll();
    // Six different values, so two fields written in the wrong order cannot go unnoticed.
    obj->m_clrText = 0x11;
    obj->m_clrBackground = 0x22;
    obj->m_clrTextHover = 0x33;
    obj->m_clrBackgroundHover = 0x44;
    obj->m_nFontStyle = 0x55;
    obj->m_nReserved2 = 0x66;
    Bytes b = Store(*obj);
    // Bytes 32 to 55 are six values of four bytes; before them come 10 + 14 bytes and two more
    // values of four.
    EXPECT_EQ(ToHex(Bytes(b.begin() + 32, b.begin() + 56)),
              "11 00 00 00 33 00 00 00 22 00 00 00 44 00 00 00 55 00 00 00 66 00 00 00");
}

TEST(PersistenceTest, VersionDecidesWhetherTheMapFollows)
{
    // Version 100: no map; a new object keeps its own entry even with another font size.
    ExtensionPtr v100 = NewExtension();
    // 106 - 18 = 88: reading stops after the settings and does not look for a map.
    EXPECT_EQ(Load(RecordWithVersion(100, false, 12), *v100), 88);
    EXPECT_EQ(v100->m_nFontSize, 12);
    EXPECT_EQ(MapText(v100->m_mapBreakpoints), _T("-1=10;"));
    EXPECT_TRUE(v100->m_arrItems.IsEmpty());

    // Version 102 and any other value from 101 up read like 101.
    for (uint8_t version : {101, 102, 200}) {
        Bytes b = RecordWithVersion(version, true);
        // The second last byte is the low half of the last UTF-16 unit, so the stored "10" becomes
        // "12". The loaded pair then replaces the object's own entry for -1.
        b[b.size() - 2] = '2'; // value "12"
        ExtensionPtr obj = NewExtension();
        EXPECT_EQ(Load(b, *obj), 106) << int(version);
        EXPECT_EQ(MapText(obj->m_mapBreakpoints), _T("-1=12;")) << int(version);
    }
    // Below 100 is not rejected either.
    ExtensionPtr v0 = NewExtension();
    EXPECT_EQ(Load(RecordWithVersion(0, false), *v0), 88);
}

TEST(PersistenceTest, LoadedPairsAddToTheMap)
{
    ExtensionPtr obj = NewExtension();
    obj->m_arrItems.RemoveAll();
    obj->m_mapBreakpoints.RemoveAll();
    // The record holds just this pair, so the -1 entry found after loading is the one the new
    // object had before.
    obj->m_mapBreakpoints.SetAt(_T("480"), _T("9"));
    Bytes b = Store(*obj);
    ExtensionPtr back = NewExtension();
    Load(b, *back);
    EXPECT_EQ(MapText(back->m_mapBreakpoints), _T("-1=10;480=9;"));
}

TEST(PersistenceTest, EveryPrefixOfARecordEndsEarly)
{
    ExtensionPtr sample = NewExtension();
    // The sample menu makes the cuts fall inside nested items too, not just in the settings and
    // the map.
    Bytes full = Store(*sample);
    for (size_t n = 0; n < full.size(); ++n) {
        Bytes prefix(full.begin(), full.begin() + static_cast<long>(n));
        ExtensionPtr obj = NewExtension();
        SCOPED_TRACE(n);
        EXPECT_ARCHIVE_ERROR(Load(prefix, *obj), CArchiveException::endOfFile, n);
    }
}

TEST(PersistenceTest, PartialLoadKeepsWhatWasRead)
{
    Bytes b = Hex(kEmptyMenuRecord);
    b[4] = 9;   // id
    b[24] = 20; // font size
    // The text colour takes bytes 32 to 35, so two of its four bytes are there. A half read value
    // must not be assigned.
    b.resize(34); // ends inside the text colour
    ExtensionPtr obj = NewExtension();
    obj->m_clrText = 0x123456;
    EXPECT_ARCHIVE_ERROR(Load(b, *obj), CArchiveException::endOfFile, 34);
    EXPECT_EQ(obj->m_nID, 9);
    EXPECT_EQ(obj->m_nFontSize, 20);
    EXPECT_EQ(obj->m_clrText, 0x123456u); // not reached
    // The item count comes before the settings, so the sample menu is already gone when the data
    // ends.
    EXPECT_TRUE(obj->m_arrItems.IsEmpty());
}

TEST(PersistenceTest, HugeMapCountIsRefused)
{
    Bytes b = Hex(kEmptyMenuRecord);
    b.resize(b.size() - 18);
    // A 16 bit count of 0xFFFF announces a 32 bit one, here 0x7FFFFFFF, with no pairs behind it.
    // Loading has to stop at the end of the data and not act on the count alone.
    for (uint8_t x : {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})
        b.push_back(x);
    ExtensionPtr obj = NewExtension();
    EXPECT_ARCHIVE_ERROR(Load(b, *obj), CArchiveException::endOfFile, b.size());
}

TEST(SettingsTableTest, RowsAccountForTheSettingsBytesOfAnEmptyMenuRecord)
{
    // An empty menu's record, 106 bytes: version, id and item count (10), the
    // settings, the breakpoint map (18). The table's rows must account for
    // the middle exactly: the font name "Arial" (14 bytes) and an int32 per
    // other row.
    int64_t settingsBytes = 0;
    for (const auto& row : kSettingRows<COrvaneExtension>)
        settingsBytes += row.type == SettingType::Text ? 14 : 4;
    EXPECT_EQ(10 + settingsBytes + 18, static_cast<int64_t>(Hex(kEmptyMenuRecord).size()));
    // One text row and 16 number rows: 14 + 16 * 4 = 78, and 10 + 78 + 18 = 106.
    EXPECT_EQ(kSettingCount, 17);
}

TEST(SettingsTableTest, CoversEveryMemberFromTheFontNameToTheCurrentBreakpoint)
{
    // Between m_strFontName and m_nCurrentBreakpoint the object holds the
    // table's members and m_nItemHeight (not stored), nothing else: a member
    // added among them without its row leaves a gap here.
    ExtensionPtr obj = NewExtension();
    const char* base = reinterpret_cast<const char*>(obj.get());
    auto offset = [base](const void* p) { return static_cast<const char*>(p) - base; };
    std::vector<std::pair<ptrdiff_t, size_t>> spans;
    // Collects the address range of each member the table names, as a distance from the start of
    // the object and a size.
    ForEachSetting(*obj, [&](const auto&, const auto& value) { spans.emplace_back(offset(&value), sizeof(value)); });
    spans.emplace_back(offset(&obj->m_nItemHeight), sizeof(obj->m_nItemHeight));
    // The table's order need not be the order in memory, so the ranges are sorted by offset before
    // they are joined up.
    std::sort(spans.begin(), spans.end());
    ptrdiff_t at = offset(&obj->m_strFontName);
    for (const auto& [start, size] : spans) {
        // A range has to start where the one before ended. A gap means a member without a row, or
        // padding between members; an overlap means a member listed twice.
        EXPECT_EQ(start, at);
        at = start + static_cast<ptrdiff_t>(size);
    }
    EXPECT_EQ(at, offset(&obj->m_nCurrentBreakpoint));
}
