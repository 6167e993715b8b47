// The publish sub-folder table: which folder of the site a linked file is
// copied into, by its extension.
#include "OutputTestUtil.h"

#include <gtest/gtest.h>

using namespace outtest;

// Each row gives a table, a path and the folder expected for it. The extension is what follows the
// last dot of the file name, so a.tar.gz looks up gz, while the dot in my.docs belongs to a folder
// and counts for nothing with either separator. Case is ignored and the folder comes back in lower
// case; of two pdf entries the later one wins.
TEST(PublishFoldersTest, SubFolderByExtension)
{
    struct Case {
        std::initializer_list<const char*> table;
        const char* path;
        const char* folder;
    };
    // An entry is cut at its bars: pdf|files|more yields files, pdf alone yields nothing, and
    // |root serves a path ending in a dot, whose extension is empty.
    const Case cases[] = {
        {{"pdf|Files"},                 "C:\\Docs\\Guide.PDF",         "files"},
        {{"PDF|Files"},                 "guide.pdf",                   "files"},
        {{"pdf|first", "pdf|second"},   "a.pdf",                       "second"},
        {{"pdf|files", "js|scripts"},   "x.js",                        "scripts"},
        {{"pdf|files"},                 "x.js",                        ""},
        {{},                            "x.pdf",                       ""},
        {{"pdf|files"},                 "C:\\Docs\\Guide",             ""},
        {{"pdf|files"},                 "C:\\my.docs\\Guide",          ""},
        {{"pdf|files"},                 "file://C:/my.docs/Guide",     ""},
        {{"pdf|files"},                 "a.tar.pdf",                   "files"},
        {{"gz|arch"},                   "a.tar.gz",                    "arch"},
        {{"pdf"},                       "a.pdf",                       ""},
        {{"pdf|files|more"},            "a.pdf",                       "files"},
        {{"|root"},                     "a.",                          "root"},
        {{"bashrc|dots"},               "C:\\home\\.bashrc",           "dots"},
        {{"pdf|files"},                 "file://C:\\Docs\\Guide.pdf",  "files"},
    };
    for (const Case& c : cases) {
        // A new object for each row, since a lookup changes the table it reads.
        auto ext = NewObject();
        SetFolders(*ext, c.table);
        EXPECT_EQ(Utf8(ext->GetPublishSubFolder(W(c.path))), c.folder) << c.path;
    }
}

TEST(PublishFoldersTest, LookupLowerCasesTheTableInPlace)
{
    auto ext = NewObject();
    SetFolders(*ext, {"PDF|Files", "Js|Scripts"});
    EXPECT_EQ(Utf8(ext->m_arrPublishFolders[0]), "PDF|Files");
    // No entry matches txt, yet both are lower-cased afterwards: the rewriting does not depend on
    // a match.
    EXPECT_EQ(Utf8(ext->GetPublishSubFolder(_T("x.txt"))), "");
    EXPECT_EQ(Utf8(ext->m_arrPublishFolders[0]), "pdf|files");
    EXPECT_EQ(Utf8(ext->m_arrPublishFolders[1]), "js|scripts");
    // A path without an extension reads no entry.
    SetFolders(*ext, {"PDF|Files"});
    EXPECT_EQ(Utf8(ext->GetPublishSubFolder(_T("noext"))), "");
    EXPECT_EQ(Utf8(ext->m_arrPublishFolders[0]), "PDF|Files");
}
