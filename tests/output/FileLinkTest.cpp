// Reading and writing a local file link: the path the item dialog shows and
// the link it stores, against the copy name and the published link.
#include "OutputTestUtil.h"
#include "output/FileLink.h"

#include <gtest/gtest.h>

using namespace outtest;

namespace {

TEST(FileLinkTest, SplitTakesEverythingAfterTheFirstScheme)
{
    struct Case {
        const char* link;
        bool isFile;
        const char* path; // after a failed split: the path left as it was
    };
    const Case cases[] = {
        {"file://C:\\Docs\\Guide.pdf",       true,  "C:\\Docs\\Guide.pdf"},
        {"file://",                          true,  ""},
        {"see file://a.pdf",                 true,  "a.pdf"},
        {"file://a/file://b.pdf",            true,  "a/file://b.pdf"},
        {"FILE://C:\\a.pdf",                 false, "untouched"},
        {"file:/C:\\a.pdf",                  false, "untouched"},
        {"http://example.com/",              false, "untouched"},
        {"",                                 false, "untouched"},
    };
    for (const Case& c : cases) {
        CString path = W("untouched");
        EXPECT_EQ(SplitFileLink(W(c.link), path), c.isFile) << c.link;
        EXPECT_EQ(Utf8(path), c.path) << c.link;
        EXPECT_EQ(FindFileScheme(W(c.link)) >= 0, c.isFile) << c.link;
    }
}

TEST(FileLinkTest, MadeLinkSplitsBackIntoItsPath)
{
    for (const char* path : {"C:\\Docs\\Guide.pdf", "", "a b/c.txt", "file://x"}) {
        const CString link = MakeFileLink(W(path));
        EXPECT_EQ(Utf8(link), std::string("file://") + path);
        CString back;
        ASSERT_TRUE(SplitFileLink(link, back)) << path;
        EXPECT_EQ(Utf8(back), path);
    }
    EXPECT_EQ(kFileSchemeLength, 7);
}

// The copy is made under the name that the published link points to: both
// cut at the last separator of either kind.
TEST(FileLinkTest, CopyNameIsTheNameThePublishedLinkKeeps)
{
    struct Case {
        const char* path;
        int nameStart;
        const char* copyName;
        const char* published; // of "file://" + path, no sub-folder table
    };
    const Case cases[] = {
        {"C:\\Docs\\Guide.pdf",   8, "Guide.pdf", "./Guide.pdf"},
        {"C:/Docs/Guide.pdf",     8, "Guide.pdf", "./Guide.pdf"},
        {"C:\\Docs/sub\\a.pdf",  12, "a.pdf",     "./a.pdf"},
        {"Guide.pdf",             0, "Guide.pdf", "file://Guide.pdf"},
        {"C:\\Docs\\",            8, "",          "./"},
        {"C:\\Docs\\..",          8, "",          "./.."},
        {"C:\\Docs\\.",           8, "",          "./."},
    };
    CStringArray noFolders;
    for (const Case& c : cases) {
        EXPECT_EQ(FileNameStart(W(c.path)), c.nameStart) << c.path;
        EXPECT_EQ(Utf8(GetLinkedFileCopyName(W(c.path))), c.copyName) << c.path;
        EXPECT_EQ(Utf8(PublishedLink(MakeFileLink(W(c.path)), noFolders)), c.published) << c.path;
    }
}

} // namespace
