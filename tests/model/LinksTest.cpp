// The link texts every layer shares: where a link holds the file scheme, and
// a published file link's name escapes and their undoing.
#include "TestUtil.h"

#include "framework/base/Convert.h"
#include "model/Links.h"

namespace {

TEST(LinksTest, FileSchemeIsFoundAnywhereInTheLink)
{
    const struct {
        const char* link;
        int at;
    } cases[] = {
        {"file://C:\\Docs\\Guide.pdf", 0},
        {"file://",                    0},
        {"see file://a.pdf",           4},
        {"ffile://a.pdf",              1},
        {"file://a/file://b.pdf",      0},
        {"FILE://C:\\a.pdf",           -1},
        {"file:/C:\\a.pdf",            -1},
        {"fil",                        -1},
        {"http://example.com/",        -1},
        {"",                           -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindFileScheme(Utf8ToWide(c.link).view()), c.at) << c.link;
    EXPECT_EQ(kFileSchemeLength, 7);
}

// A published link's path is the file the link reaches: the three escapes
// undone in the folder and the name, and nothing else of the link decoded.
TEST(LinksTest, PublishedLinkPathUndoesTheLinkedNameEscapes)
{
    const struct {
        const char* name;
        const char* escaped;
        const char* link;
        const char* path;
    } cases[] = {
        {"plain.pdf", "plain.pdf",     "./files/plain.pdf",      "files/plain.pdf"},
        {"a#b.pdf",   "a%23b.pdf",     "./a%23b.pdf",            "a#b.pdf"},
        {"what?.pdf", "what%3F.pdf",   "./what%3F.pdf",          "what?.pdf"},
        {"100%.pdf",  "100%25.pdf",    "./100%25.pdf",           "100%.pdf"},
        {"%20.pdf",   "%2520.pdf",     "././d%41\\%2520.pdf",    "d%41/%20.pdf"},
        {"%3F",       "%253F",         "./%253F",                "%3F"},
        {"my files#1", "my files%231", "./my files%231/a%23b.pdf", "my files#1/a#b.pdf"},
        {"",          "",              "./",                     ""},
    };
    for (const auto& c : cases) {
        CString escaped;
        AppendLinkedName(escaped, Utf8ToWide(c.name).view());
        EXPECT_EQ(WideToUtf8(escaped), c.escaped) << c.name;
        EXPECT_EQ(WideToUtf8(PublishedLinkPath(Utf8ToWide(c.link).view())), c.path) << c.link;
    }
}

} // namespace
