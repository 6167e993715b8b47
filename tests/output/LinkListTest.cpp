// The numbered link list the host reads and rewrites, and the published form
// of a local file link.
#include "LinkListUtil.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <vector>

using namespace outtest;

// A parent is numbered before its children, and a whole subtree before the next sibling: BLOG is
// 1, Design 2, its three children 3 to 5, HTML 6 and ABOUT 7.
TEST(LinkListTest, NumbersFollowPreOrder)
{
    auto ext = NewObject();
    SetBlogMenu(*ext);
    EXPECT_EQ(ext->GetURLCount(), 8);
    EXPECT_EQ(AllURLs(*ext), (std::vector<std::string>{"HOME", "BLOG", "Design", "Sub Menu 1", "Sub Menu 2",
                                                        "Sub Menu 3", "HTML", "ABOUT"}));
    // Number 8 is one past the end. Reading it gives an empty text, and writing to it or to -1
    // must change no item, which the comparison of the whole markup shows.
    EXPECT_EQ(Utf8(ext->GetURL(8)), "");
    const CString before = ext->GetHtml(_T(""));
    ext->SetURL(8, _T("changed.html"));
    ext->SetURL(-1, _T("changed.html"));
    EXPECT_EQ(ext->GetHtml(_T("")), before);
}

TEST(LinkListTest, EmptyAndFlatMenus)
{
    auto ext = NewObject();
    SetItems(*ext, {});
    EXPECT_EQ(ext->GetURLCount(), 0);
    EXPECT_EQ(Utf8(ext->GetURL(0)), "");
    // Writing to a number that does not exist must not create an item.
    ext->SetURL(0, _T("x"));
    EXPECT_EQ(ext->m_arrItems.GetSize(), 0);

    SetItems(*ext, {{"a", "a.html"}, {"b", ""}, {"c", "http://"}});
    EXPECT_EQ(AllURLs(*ext), (std::vector<std::string>{"a.html", "", "http://"}));
}

// The 32 are four top-level items, 16 descendants of BLOG (four children with three each) and 12
// of WORK (three with three each). BLOG is 1 and its descendants 2 to 17, so WORK is 18, its
// descendants are 19 to 30 and ABOUT is 31.
TEST(LinkListTest, SampleMenuHasThirtyTwoNumbers)
{
    auto ext = NewObject();
    LinkToText(ext->m_arrItems);
    EXPECT_EQ(ext->GetURLCount(), 32);
    const std::vector<std::string> urls = AllURLs(*ext);
    ASSERT_EQ(urls.size(), 32u);
    EXPECT_EQ(urls[0], "HOME");
    EXPECT_EQ(urls[1], "BLOG");
    EXPECT_EQ(urls[2], "Design");
    EXPECT_EQ(urls[5], "Sub Menu 3");
    EXPECT_EQ(urls[6], "HTML");
    EXPECT_EQ(urls[18], "WORK");
    EXPECT_EQ(urls[19], "Web Design");
    EXPECT_EQ(urls[30], "Sub Menu 3");
    EXPECT_EQ(urls[31], "ABOUT");
    ExpectListMatchesReference(*ext, "sample menu");
}

TEST(LinkListTest, SetURLRewritesOneItem)
{
    auto ext = NewObject();
    SetBlogMenu(*ext);
    SetFolders(*ext, {"pdf|files"});
    ASSERT_EQ(ext->GetURLCount(), 8);
    // Number 4 is the second child of Design, counted HOME 0, BLOG 1, Design 2, Sub Menu 1 3. The
    // item stores the local path unchanged; the published form appears when the markup is built.
    ext->SetURL(4, _T("file://C:\\Docs\\Guide.pdf"));
    ext->SetURL(0, _T(""));
    EXPECT_EQ(Utf8(ext->m_arrItems[1].m_arrChildren[0].m_arrChildren[1].m_strURL), "file://C:\\Docs\\Guide.pdf");
    EXPECT_EQ(AllURLs(*ext), (std::vector<std::string>{"", "BLOG", "Design", "Sub Menu 1", "file://C:\\Docs\\Guide.pdf",
                                                        "Sub Menu 3", "HTML", "ABOUT"}));
    // The markup writes the new link in its published form.
    const std::string html = Utf8(ext->GetHtml(_T("")));
    EXPECT_NE(html.find("      <li><a href=\"./files/Guide.pdf\">Sub&nbsp;Menu&nbsp;2</a></li>\r\n"), std::string::npos);
    EXPECT_NE(html.find("<li><a href=\"#\">HOME</a></li>\r\n"), std::string::npos);
}

// The item itself is not counted: a leaf gives 0, and BLOG gives 5 for Design, its three children
// and HTML.
TEST(LinkListTest, GetURLCountMenuCountsDescendants)
{
    auto ext = NewObject();
    SetBlogMenu(*ext);
    EXPECT_EQ(ext->GetURLCountMenu(&ext->m_arrItems[0]), 0);
    EXPECT_EQ(ext->GetURLCountMenu(&ext->m_arrItems[1]), 5);
    EXPECT_EQ(ext->GetURLCountMenu(&ext->m_arrItems[1].m_arrChildren[0]), 3);
}

TEST(LinkListTest, GetMenuItemCounterRule)
{
    auto ext = NewObject();
    SetBlogMenu(*ext);

    // The counter is advanced before each comparison, so it has to start at -1 for the first item
    // to be number 0.
    int counter = -1;
    CMenuItem* pFound = ext->GetMenuItem(3, counter, nullptr);
    ASSERT_NE(pFound, nullptr);
    EXPECT_EQ(Utf8(pFound->m_strText), "Sub Menu 1");
    EXPECT_EQ(counter, 3);

    // Without a match the counter holds the value of the last item visited.
    counter = -1;
    EXPECT_EQ(ext->GetMenuItem(100, counter, nullptr), nullptr);
    EXPECT_EQ(counter, 7);

    // Under a parent only its descendants are visited, numbered from the
    // counter given.
    counter = 10;
    // With 10 given, Design is 11 and Sub Menu 1 is 12. The parent would hold 10 itself but is not
    // visited, so a search for 10 fails and ends at 10 + 5 = 15.
    pFound = ext->GetMenuItem(12, counter, &ext->m_arrItems[1]);
    ASSERT_NE(pFound, nullptr);
    EXPECT_EQ(Utf8(pFound->m_strText), "Sub Menu 1");
    counter = 10;
    EXPECT_EQ(ext->GetMenuItem(10, counter, &ext->m_arrItems[1]), nullptr);
    EXPECT_EQ(counter, 15);
}

TEST(LinkListTest, RealURLTable)
{
    struct Case {
        const char* link;
        const char* published;
    };
    const Case withoutFolders[] = {
        {"",                                  ""},
        {"http://",                           "http://"},
        {"index.html",                        "index.html"},
        {"mailto:me@x.org",                   "mailto:me@x.org"},
        {"smartlink://back",                  "smartlink://back"},
        {"file://C:\\Docs\\Guide.pdf",        "./Guide.pdf"},
        {"file://C:\\Guide.pdf",              "./Guide.pdf"},
        {"file://Guide.pdf",                  "file://Guide.pdf"},
        {"file://C:/Docs/Guide.pdf",          "./Guide.pdf"},
        {"file:///home/ann/site/doc.pdf",     "./doc.pdf"},
        {"file://C:\\Docs/sub\\Guide.pdf",    "./Guide.pdf"},
        {"file://C:\\Docs\\sub/Guide.pdf",    "./Guide.pdf"},
        {"file:///g.pdf",                     "./g.pdf"},
        {"http://x/file://g.pdf",             "http://x/file://g.pdf"},
        {"a/b/file://g.pdf",                  "a/b/file://g.pdf"},
        {"C:\\a\\file://b.pdf",               "C:\\a\\file://b.pdf"},
        {"x file://C:\\D\\e\\g.pdf#top",      "x ./g.pdf%23top"}, // the copy is named "g.pdf#top"
        {"File://C:\\D\\g.pdf",               "File://C:\\D\\g.pdf"},
        {"file://\\\\server\\share\\a.pdf",   "./a.pdf"},
    };
    auto ext = NewObject();
    for (const Case& c : withoutFolders)
        EXPECT_EQ(Utf8(ext->GetRealURL(W(c.link))), c.published) << c.link;

    // The extension is matched without regard to case, and the folder is written in lower case:
    // "PDF|Files" sends both Guide.pdf and Guide.PDF to "./files/". The file name keeps its case,
    // and an unlisted or absent extension stays in "./".
    const Case withFolders[] = {
        {"file://C:\\Docs\\Guide.pdf",        "./files/Guide.pdf"},
        {"file://C:\\Docs\\Guide.PDF",        "./files/Guide.PDF"},
        {"file://C:\\Docs\\photo.jpg",        "./images/photo.jpg"},
        {"file://C:\\Docs\\notes.txt",        "./notes.txt"},
        {"file://C:\\Docs\\noext",            "./noext"},
    };
    SetFolders(*ext, {"PDF|Files", "jpg|images"});
    for (const Case& c : withFolders)
        EXPECT_EQ(Utf8(ext->GetRealURL(W(c.link))), c.published) << c.link;
}
