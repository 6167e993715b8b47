#include "site/TextScan.h"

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
