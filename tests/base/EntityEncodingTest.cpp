// The entity encoder that the site document and the markup share.
#include "framework/base/EntityEncoding.h"

#include "framework/base/Convert.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

std::string Encoded(CString::View text)
{
    CString encoded;
    AppendEntityEncoded(encoded, text);
    return WideToUtf8(encoded);
}

std::string Encoded(const char* utf8)
{
    const CString text = Utf8ToWide(utf8);
    return Encoded(text.view());
}

} // namespace

TEST(EntityEncodingTest, Table)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"",                 ""},
        {"plain text",       "plain text"},
        {"&<>",              "&amp;&lt;&gt;"},
        {"\"'",              "\"'"},
        {"\x01\x1F\x7F",     "\x01\x1F\x7F"},
        {"\xC2\x80",         "&#128;"},
        {"\xC3\xA9",         "&#233;"},
        {"\xEF\xBF\xBF",     "&#65535;"},
        {"\xF0\x9F\x98\x80", "&#128512;"},
        {"&amp;",            "&amp;amp;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Encoded(c.in), c.out) << c.in;
    // The text ends at the terminating zero.
    const WCHAR withZero[] = {'a', '<', 0, '>', 0};
    EXPECT_EQ(Encoded(CString::View(withZero, 4)), "a&lt;");
}

// One reference per character, so a character outside the Basic
// Multilingual Plane is one reference and a lone surrogate U+FFFD.
TEST(EntityEncodingTest, WritesOneReferencePerCharacter)
{
    const struct {
        std::u16string text;
        const char* expected;
    } cases[] = {
        {u"a&b<c>d\"e'f", "a&amp;b&lt;c&gt;d\"e'f"},
        {u"caf\u00e9 \u20ac", "caf&#233; &#8364;"},
        {u"\U0001F600!", "&#128512;!"},
        {u"x\xD800y\xDC00", "x&#65533;y&#65533;"},
        {u"", ""},
    };
    for (const auto& c : cases) {
        const CString text(reinterpret_cast<LPCWSTR>(c.text.c_str()));
        EXPECT_EQ(Encoded(text.view()), c.expected);
    }
}

// Surrogates in pairs are one character; a lone one names none.
TEST(EntityEncodingTest, SurrogatesInTextReferences)
{
    const struct {
        std::vector<WCHAR> units;
        const char* out;
    } cases[] = {
        {{0xD83D, 0xDE00}, "&#128512;"},
        {{0xDBFF, 0xDFFF}, "&#1114111;"},
        {{0xD800, 0xDC00}, "&#65536;"},
        {{'a', 0xD800, 'b'}, "a&#65533;b"},
        {{0xDC00}, "&#65533;"},
        {{0xDE00, 0xD83D}, "&#65533;&#65533;"},
        {{0xD83D, 0xD83D, 0xDE00}, "&#65533;&#128512;"},
        {{0xD83D}, "&#65533;"},
        {{0xD7FF, 0xE000, 0xFFFD}, "&#55295;&#57344;&#65533;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Encoded(CString::View(c.units.data(), c.units.size())), c.out) << c.out;
}

// The encoder that writes into room made beforehand gives what the appending
// one gives, with and without a space text, for texts in blocks of eight and
// shorter; an empty space text has no data to copy.
TEST(EntityEncodingTest, EncodesIntoRoomAsItAppends)
{
    static constexpr WCHAR kNbsp[] = {'&', 'n', 'b', 's', 'p', ';'};
    const CString::View spaces[] = {CString::View(), CString::View(kNbsp, std::size(kNbsp))};
    const char16_t* texts[] = {
        u"",
        u"a b",
        u"plain text of more than eight units",
        u"R&D <notes> caf\u00e9 \U0001F600",
        u"12345678&",
        u"        ",
    };
    for (const CString::View space : spaces) {
        for (const char16_t* text : texts) {
            const CString source(reinterpret_cast<LPCWSTR>(text));
            const CString::View view = source.view();
            CString expected;
            AppendEntityEncoded(expected, view, space);
            std::vector<WCHAR> room(8 * view.size() + kEntityRoomBeyond);
            const WCHAR* end = EncodeEntitiesInto(room.data(), view, space);
            EXPECT_EQ(WideToUtf8(CString(room.data(), static_cast<int>(end - room.data()))), WideToUtf8(expected))
                << WideToUtf8(source) << (space.empty() ? "" : " (spaces as &nbsp;)");
        }
    }
    // No text at all, not even a pointer to it.
    WCHAR room[kEntityRoomBeyond];
    EXPECT_EQ(EncodeEntitiesInto(room, CString::View(), CString::View()), room);
}
