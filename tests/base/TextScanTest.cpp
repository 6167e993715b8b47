#include "framework/base/TextScan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The targets at every offset of texts long enough to cross several vector
// blocks, starting at every alignment: the vector forms must agree with the
// code-unit-at-a-time forms, and those with a plain search.
TEST(TextScanTest, VectorSearchesAgreeWithThePlainOnes)
{
    std::vector<WCHAR> buffer(64 + 8, 'x');
    for (size_t shift = 0; shift < 8; ++shift) {
        for (size_t length = 0; length <= 40; ++length) {
            for (size_t at = 0; at <= length; ++at) {
                std::fill(buffer.begin(), buffer.end(), WCHAR('x'));
                WCHAR* text = buffer.data() + shift;
                text[length] = 0;
                if (at < length)
                    text[at] = '>';
                if (at + 3 < length)
                    text[at + 3] = '<';
                const size_t expected = at < length ? at : length;
                for (size_t from : {size_t(0), at / 2, at}) {
                    EXPECT_EQ(ScanFor(text, from, length, '<', '>'), expected) << shift << " " << length << " " << at;
                    EXPECT_EQ(ScanForPortable(text, from, length, '<', '>'), expected);
                }
                EXPECT_EQ(ScanFor(text, 0, length, '<'), at + 3 < length ? at + 3 : length);
                EXPECT_EQ(ScanLength(text), length);
                EXPECT_EQ(ScanLengthPortable(text), length);
            }
        }
    }
}

// Each code unit the encoder must stop at, and its neighbours that it must
// pass, at every offset of texts up to 40 units long.
TEST(TextScanTest, EntitySearchStopsAtExactlyTheCodeUnitsToEncode)
{
    struct Case {
        WCHAR unit;
        bool stops;        // with spaces passing
        bool stopsAsSpace; // with spaces replaced
    };
    const Case cases[] = {
        {'&', true, true},    {'<', true, true},     {'>', true, true},     {0, true, true},
        {0x80, true, true},   {0xE9, true, true},    {0xD83D, true, true},  {0xFF80, true, true},
        {' ', false, true},   {0x7F, false, false},  {'=', false, false},   {'?', false, false},
        {'"', false, false},  {0x0120, true, true},  {'\t', false, false}, {0x263C, true, true},
    };
    std::vector<WCHAR> buffer(48, 'x');
    for (const Case& c : cases) {
        for (bool bSpace : {false, true}) {
            const bool stops = bSpace ? c.stopsAsSpace : c.stops;
            for (size_t length = 1; length <= 40; ++length) {
                for (size_t at = 0; at < length; ++at) {
                    std::fill(buffer.begin(), buffer.end(), WCHAR('x'));
                    buffer[at] = c.unit;
                    const size_t expected = stops ? at : length;
                    EXPECT_EQ(ScanForEntity(buffer.data(), 0, length, bSpace), expected)
                        << std::hex << unsigned(c.unit) << " at " << std::dec << at << " of " << length;
                    EXPECT_EQ(ScanForEntityPortable(buffer.data(), 0, length, bSpace), expected);
                    EXPECT_EQ(ScanForEntity(buffer.data(), at + 1, length, bSpace), length);
                }
            }
        }
    }
}

TEST(TextScanTest, CodeUnitsAboveAsciiDoNotMatch)
{
    // 0x3C3C and 0x003C share a byte with "<"; only the whole code unit counts.
    std::u16string text(20, u'\u3C3C');
    text[5] = u'\u3E00';
    text[17] = u'>';
    const auto* p = reinterpret_cast<LPCWSTR>(text.c_str());
    EXPECT_EQ(ScanFor(p, 0, text.size(), '<', '>'), 17u);
    EXPECT_EQ(ScanLength(p), 20u);
}

} // namespace
