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
        // The name keeps "%", "#" and "?" as its own characters in the link.
        {"C:\\Docs\\a#b.pdf",     8, "a#b.pdf",   "./a%23b.pdf"},
        {"C:\\Docs\\what?.pdf",   8, "what?.pdf", "./what%3F.pdf"},
        {"C:\\Docs\\100%.pdf",    8, "100%.pdf",  "./100%25.pdf"},
        {"C:\\a#b?\\%20.pdf",     8, "%20.pdf",   "./%2520.pdf"},
        {"/srv/a b&c.pdf",        5, "a b&c.pdf", "./a b&c.pdf"},
    };
    CStringArray noFolders;
    for (const Case& c : cases) {
        EXPECT_EQ(FileNameStart(W(c.path)), c.nameStart) << c.path;
        EXPECT_EQ(Utf8(GetLinkedFileCopyName(W(c.path))), c.copyName) << c.path;
        EXPECT_EQ(Utf8(PublishedLink(MakeFileLink(W(c.path)), noFolders)), c.published) << c.path;
    }
}

// The sub-folder and the name after the last separator are encoded alike, so
// that the link leads to the folder the copy goes to; the text before the
// scheme and a name without the three characters keep their bytes.
TEST(FileLinkTest, PublishedLinkEncodesTheFolderAndTheName)
{
    CStringArray folders;
    folders.Add(W("pdf|my files#1"));
    const struct {
        const char* link;
        const char* published;
    } cases[] = {
        {"file://C:\\Docs\\a#b.pdf",         "./my files%231/a%23b.pdf"},
        {"see? file://C:\\Docs\\r?.pdf",     "see? ./my files%231/r%3F.pdf"},
        {"file://C:\\Docs\\plain.pdf",       "./my files%231/plain.pdf"},
        {"file://C:\\Docs\\x.txt#top",       "./x.txt%23top"},
        {"http://example.com/a#b?c=%20",       "http://example.com/a#b?c=%20"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(PublishedLink(W(c.link), folders)), c.published) << c.link;
}

} // namespace
