// The numbered link list the host reads and rewrites, and the published form
// of a local file link.
#include "OutputTestUtil.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace outtest;

namespace {

// The search from the top that defines the numbering: pre-order, the counter
// starting at -1, through the exported GetMenuItem.
CMenuItem* ReferenceFind(COrvaneExtension& ext, int nIndex)
{
    int counter = -1;
    for (int i = 0; i < ext.m_arrItems.GetSize(); ++i) {
        CMenuItem* pItem = &ext.m_arrItems.ElementAt(i);
        if (++counter == nIndex)
            return pItem;
        if (CMenuItem* pFound = ext.GetMenuItem(nIndex, counter, pItem))
            return pFound;
    }
    return nullptr;
}

int CountItems(const CMenuItemArray& items)
{
    int count = items.GetSize();
    for (int i = 0; i < items.GetSize(); ++i)
        count += CountItems(items.GetAt(i).m_arrChildren);
    return count;
}

// Every number from -2 to two past the end: GetURL against the reference.
void ExpectListMatchesReference(COrvaneExtension& ext, const char* where)
{
    const int total = CountItems(ext.m_arrItems);
    for (int n = -2; n < total + 2; ++n) {
        CMenuItem* pExpected = ReferenceFind(ext, n);
        EXPECT_EQ(Utf8(ext.GetURL(n)), pExpected ? Utf8(pExpected->m_strURL) : std::string()) << where << ", number " << n;
    }
}

// Names every item's link after its text, so that a number shows which item
// it found.
void LinkToText(CMenuItemArray& items)
{
    for (int i = 0; i < items.GetSize(); ++i) {
        CMenuItem& item = items.ElementAt(i);
        item.m_strURL = item.m_strText;
        LinkToText(item.m_arrChildren);
    }
}

std::vector<std::string> AllURLs(COrvaneExtension& ext)
{
    std::vector<std::string> urls;
    const int count = ext.GetURLCount();
    for (int n = 0; n < count; ++n)
        urls.push_back(Utf8(ext.GetURL(n)));
    return urls;
}

void SetBlogMenu(COrvaneExtension& ext)
{
    SetItems(ext, {
        {"HOME"},
        {"BLOG", "", "", "", {
            {"Design", "", "", "", {{"Sub Menu 1"}, {"Sub Menu 2"}, {"Sub Menu 3"}}},
            {"HTML"},
        }},
        {"ABOUT"},
    });
    LinkToText(ext.m_arrItems);
}

} // namespace

TEST(LinkList, NumbersFollowPreOrder)
{
    auto ext = NewObject();
    SetBlogMenu(*ext);
    EXPECT_EQ(ext->GetURLCount(), 8);
    EXPECT_EQ(AllURLs(*ext), (std::vector<std::string>{"HOME", "BLOG", "Design", "Sub Menu 1", "Sub Menu 2",
                                                        "Sub Menu 3", "HTML", "ABOUT"}));
    EXPECT_EQ(Utf8(ext->GetURL(8)), "");
    const CString before = ext->GetHtml(_T(""));
    ext->SetURL(8, _T("changed.html"));
    ext->SetURL(-1, _T("changed.html"));
    EXPECT_EQ(ext->GetHtml(_T("")), before);
}

TEST(LinkList, EmptyAndFlatMenus)
{
    auto ext = NewObject();
    SetItems(*ext, {});
    EXPECT_EQ(ext->GetURLCount(), 0);
    EXPECT_EQ(Utf8(ext->GetURL(0)), "");
    ext->SetURL(0, _T("x"));
    EXPECT_EQ(ext->m_arrItems.GetSize(), 0);

    SetItems(*ext, {{"a", "a.html"}, {"b", ""}, {"c", "http://"}});
    EXPECT_EQ(AllURLs(*ext), (std::vector<std::string>{"a.html", "", "http://"}));
}

TEST(LinkList, SampleMenuHasThirtyTwoNumbers)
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

TEST(LinkList, SetURLRewritesOneItem)
{
    auto ext = NewObject();
    SetBlogMenu(*ext);
    SetFolders(*ext, {"pdf|files"});
    ASSERT_EQ(ext->GetURLCount(), 8);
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

TEST(LinkList, GetURLCountMenuCountsDescendants)
{
    auto ext = NewObject();
    SetBlogMenu(*ext);
    EXPECT_EQ(ext->GetURLCountMenu(&ext->m_arrItems[0]), 0);
    EXPECT_EQ(ext->GetURLCountMenu(&ext->m_arrItems[1]), 5);
    EXPECT_EQ(ext->GetURLCountMenu(&ext->m_arrItems[1].m_arrChildren[0]), 3);
}

TEST(LinkList, GetMenuItemCounterRule)
{
    auto ext = NewObject();
    SetBlogMenu(*ext);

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
    pFound = ext->GetMenuItem(12, counter, &ext->m_arrItems[1]);
    ASSERT_NE(pFound, nullptr);
    EXPECT_EQ(Utf8(pFound->m_strText), "Sub Menu 1");
    counter = 10;
    EXPECT_EQ(ext->GetMenuItem(10, counter, &ext->m_arrItems[1]), nullptr);
    EXPECT_EQ(counter, 15);
}

TEST(LinkList, RealURLTable)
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

// The list is answered from an index of the tree. These edits reach the
// items directly, as a host may, without asking for the count again; the
// answers must still be those of a search from the top.
TEST(LinkIndex, NoticesEditsOnTheWayToTheItem)
{
    auto ext = NewObject();
    LinkToText(ext->m_arrItems);
    ASSERT_EQ(ext->GetURLCount(), 32);
    ExpectListMatchesReference(*ext, "fresh");

    CMenuItem added = MakeItem({"NEW", "new.html", "", "", {{"NEW-1", "new1.html"}}});
    ext->m_arrItems.InsertAt(0, added);
    ExpectListMatchesReference(*ext, "top-level insert");

    ext->m_arrItems[2].m_arrChildren.RemoveAt(0);
    ExpectListMatchesReference(*ext, "child removed");

    CMenuItem grandchild = MakeItem({"GC", "gc.html"});
    ext->m_arrItems[2].m_arrChildren[1].m_arrChildren.Add(grandchild);
    ExpectListMatchesReference(*ext, "grandchild added");

    ext->m_arrItems.SetSize(2);
    ExpectListMatchesReference(*ext, "shrunk");

    CMenuItemArray other;
    CMenuItem a = MakeItem({"A", "a", "", "", {{"A1", "a1"}, {"A2", "a2", "", "", {{"A21", "a21"}}}}});
    other.Add(a);
    other.Add(a);
    other.Add(a);
    ext->m_arrItems.Copy(other);
    ExpectListMatchesReference(*ext, "replaced");

    ext->m_arrItems.RemoveAll();
    ExpectListMatchesReference(*ext, "emptied");
}

TEST(LinkIndex, CountAfterAnyEditIsExact)
{
    // Edits off the way to an item (an earlier sibling's subtree grows) are
    // seen by the next count, as a host takes it before every walk.
    auto ext = NewObject();
    LinkToText(ext->m_arrItems);
    ASSERT_EQ(ext->GetURLCount(), 32);
    EXPECT_EQ(Utf8(ext->GetURL(31)), "ABOUT");
    CMenuItem extra = MakeItem({"EXTRA", "extra.html"});
    ext->m_arrItems[1].m_arrChildren[0].m_arrChildren.Add(extra);
    EXPECT_EQ(ext->GetURLCount(), 33);
    EXPECT_EQ(Utf8(ext->GetURL(6)), "extra.html");
    EXPECT_EQ(Utf8(ext->GetURL(32)), "ABOUT");
    ExpectListMatchesReference(*ext, "after count");
}

TEST(LinkIndex, SeveralObjectsAndObjectsThatGo)
{
    auto first = NewObject();
    auto second = NewObject();
    SetItems(*first, {{"a", "first-a"}, {"b", "first-b"}});
    SetItems(*second, {{"x", "second-x"}, {"y", "second-y", "", "", {{"z", "second-z"}}}});
    ASSERT_EQ(first->GetURLCount(), 2);
    ASSERT_EQ(second->GetURLCount(), 3);
    // Alternating between objects answers each from its own tree.
    EXPECT_EQ(Utf8(first->GetURL(1)), "first-b");
    EXPECT_EQ(Utf8(second->GetURL(1)), "second-y");
    EXPECT_EQ(Utf8(first->GetURL(0)), "first-a");
    EXPECT_EQ(Utf8(second->GetURL(2)), "second-z");
    EXPECT_EQ(Utf8(first->GetURL(2)), "");

    // A new object, possibly at a destroyed one's address, is numbered from
    // its own tree.
    for (int round = 0; round < 4; ++round) {
        auto gone = NewObject();
        SetItems(*gone, {{"g", "gone"}});
        ASSERT_EQ(gone->GetURLCount(), 1);
        gone.reset();
        auto fresh = NewObject();
        LinkToText(fresh->m_arrItems);
        EXPECT_EQ(Utf8(fresh->GetURL(0)), "HOME");
        EXPECT_EQ(Utf8(fresh->GetURL(31)), "ABOUT");
    }
}

TEST(LinkIndex, RandomTreesAndEditsFollowedByTheCount)
{
    std::mt19937 random(20240611);
    auto ext = NewObject();
    ext->m_arrItems.RemoveAll();
    int serial = 0;
    auto newItem = [&] {
        CMenuItem item;
        item.m_strText.Format(_T("item %d"), serial);
        item.m_strURL.Format(_T("link-%d"), serial);
        ++serial;
        return item;
    };
    // An array of the tree chosen at random: the top level or some item's
    // children.
    auto pickArray = [&]() -> CMenuItemArray& {
        CMenuItemArray* pArray = &ext->m_arrItems;
        while (pArray->GetSize() > 0 && random() % 3 != 0)
            pArray = &pArray->ElementAt(static_cast<int>(random() % static_cast<unsigned>(pArray->GetSize()))).m_arrChildren;
        return *pArray;
    };
    for (int step = 0; step < 300; ++step) {
        CMenuItemArray& items = pickArray();
        switch (random() % 4) {
        case 0:
        case 1: {
            CMenuItem item = newItem();
            items.InsertAt(static_cast<int>(random() % static_cast<unsigned>(items.GetSize() + 1)), item);
            break;
        }
        case 2:
            if (items.GetSize() > 0)
                items.RemoveAt(static_cast<int>(random() % static_cast<unsigned>(items.GetSize())));
            break;
        default:
            if (items.GetSize() > 0) {
                // Replaces an item by a copy of another subtree.
                CMenuItem copy = items.GetAt(static_cast<int>(random() % static_cast<unsigned>(items.GetSize())));
                items.ElementAt(static_cast<int>(random() % static_cast<unsigned>(items.GetSize()))) = copy;
            }
            break;
        }
        ASSERT_EQ(ext->GetURLCount(), CountItems(ext->m_arrItems));
        if (step % 10 == 0)
            ExpectListMatchesReference(*ext, "random step");
        // A rewrite lands on the item the reference finds.
        const int count = ext->GetURLCount();
        if (count > 0) {
            const int n = static_cast<int>(random() % static_cast<unsigned>(count));
            ext->SetURL(n, _T("rewritten"));
            ASSERT_EQ(Utf8(ReferenceFind(*ext, n)->m_strURL), "rewritten");
        }
    }
}

// Every operation of the item arrays that can change the numbering, made
// after the index was built and followed by GetURL of every number with no
// count asked first, then by the count. The links name their items, so a
// stale index shows as a wrong link; with AddressSanitizer also as a read of
// freed storage.
TEST(LinkIndex, EveryMutationIsSeenByTheNextCall)
{
    using Blog = COrvaneExtension;
    struct Case {
        const char* name;
        void (*mutate)(Blog& ext);
    };
    static const Case cases[] = {
        {"InsertAt at the top",          [](Blog& e) { CMenuItem i = MakeItem({"N", "n"}); e.m_arrItems.InsertAt(0, i); }},
        {"InsertAt among grandchildren", [](Blog& e) { CMenuItem i = MakeItem({"N", "n"}); e.m_arrItems[1].m_arrChildren[0].m_arrChildren.InsertAt(1, i); }},
        {"Add under a leaf",             [](Blog& e) { CMenuItem i = MakeItem({"N", "n"}); e.m_arrItems[0].m_arrChildren.Add(i); }},
        {"Add of an element itself",     [](Blog& e) { e.m_arrItems.Add(e.m_arrItems[1]); }},
        {"RemoveAt of one child",        [](Blog& e) { e.m_arrItems[1].m_arrChildren.RemoveAt(0); }},
        {"RemoveAt of two grandchildren",[](Blog& e) { e.m_arrItems[1].m_arrChildren[0].m_arrChildren.RemoveAt(0, 2); }},
        {"SetAt with a subtree",         [](Blog& e) { CMenuItem i = MakeItem({"N", "n", "", "", {{"N1", "n1"}, {"N2", "n2"}}}); e.m_arrItems.SetAt(0, i); }},
        {"SetAt with a leaf",            [](Blog& e) { CMenuItem i = MakeItem({"N", "n"}); e.m_arrItems.SetAt(1, i); }},
        {"SetSize growing the top",      [](Blog& e) { e.m_arrItems.SetSize(5); }},
        {"SetSize shrinking children",   [](Blog& e) { e.m_arrItems[1].m_arrChildren[0].m_arrChildren.SetSize(1); }},
        {"SetSize to nothing",           [](Blog& e) { e.m_arrItems[1].m_arrChildren.SetSize(0); }},
        {"RemoveAll of children",        [](Blog& e) { e.m_arrItems[1].m_arrChildren.RemoveAll(); }},
        {"RemoveAll of the top",         [](Blog& e) { e.m_arrItems.RemoveAll(); }},
        {"Copy into children",           [](Blog& e) { CMenuItemArray a; CMenuItem i = MakeItem({"N", "n"}); a.Add(i); a.Add(i); e.m_arrItems[2].m_arrChildren.Copy(a); }},
        {"Copy of the top into a child", [](Blog& e) { CMenuItemArray top(e.m_arrItems); e.m_arrItems[0].m_arrChildren.Copy(top); }},
        {"copy assignment of children",  [](Blog& e) { e.m_arrItems[0].m_arrChildren = e.m_arrItems[1].m_arrChildren; }},
        {"move assignment of the top",   [](Blog& e) { CMenuItemArray a; CMenuItem i = MakeItem({"N", "n"}); a.Add(i); e.m_arrItems = std::move(a); }},
        {"item assigned by reference",   [](Blog& e) { e.m_arrItems.ElementAt(2) = e.m_arrItems[1]; }},
        {"item moved by reference",      [](Blog& e) { e.m_arrItems[0] = std::move(e.m_arrItems[1].m_arrChildren[0]); }},
        {"items swapped",                [](Blog& e) { std::swap(e.m_arrItems[0], e.m_arrItems[1]); }},
        {"children arrays swapped",      [](Blog& e) { std::swap(e.m_arrItems[0].m_arrChildren, e.m_arrItems[1].m_arrChildren); }},
        {"Reserve moving the storage",   [](Blog& e) { e.m_arrItems.Reserve(1000); }},
        {"a record loaded",              [](Blog& e) { auto other = NewObject(); Load(Store(*other), e); LinkToText(e.m_arrItems); }},
        {"a link assigned",              [](Blog& e) { e.m_arrItems[1].m_arrChildren[1].m_strURL = _T("assigned"); }},
        {"a link set by number",         [](Blog& e) { e.SetURL(6, _T("set")); }},
        {"another menu edited",          [](Blog&) { auto other = NewObject(); other->m_arrItems.RemoveAt(0); }},
    };
    for (bool countFirst : {false, true}) {
        for (const Case& c : cases) {
            auto ext = NewObject();
            SetBlogMenu(*ext);
            ASSERT_EQ(ext->GetURLCount(), 8);
            ASSERT_EQ(Utf8(ext->GetURL(7)), "ABOUT");
            c.mutate(*ext);
            const std::string where = std::string(c.name) + (countFirst ? ", count first" : ", no count");
            if (countFirst) {
                EXPECT_EQ(ext->GetURLCount(), CountItems(ext->m_arrItems)) << where;
            }
            ExpectListMatchesReference(*ext, where.c_str());
            EXPECT_EQ(ext->GetURLCount(), CountItems(ext->m_arrItems)) << where;
        }
    }
}

// Between edits the index answers without walking: the same number finds the
// same item, and nothing but an edit of an array changes that.
TEST(LinkIndex, UnchangedTreeKeepsItsAnswers)
{
    auto ext = NewObject();
    SetBlogMenu(*ext);
    ASSERT_EQ(ext->GetURLCount(), 8);
    const uint64_t before = AfxGetArrayChangeCount();
    for (int n = 0; n < 8; ++n)
        ext->SetURL(n, ext->GetURL(n) + _T(".html"));
    EXPECT_EQ(ext->GetURLCount(), 8);
    EXPECT_EQ(AfxGetArrayChangeCount(), before); // links are not the tree's shape
    EXPECT_EQ(AllURLs(*ext), (std::vector<std::string>{"HOME.html", "BLOG.html", "Design.html", "Sub Menu 1.html",
                                                      "Sub Menu 2.html", "Sub Menu 3.html", "HTML.html", "ABOUT.html"}));
    CStringArray strings;
    strings.Add(_T("not an item"));
    EXPECT_EQ(AfxGetArrayChangeCount(), before); // only arrays of items count
    ext->m_arrItems[2].m_arrChildren.SetSize(0);
    EXPECT_NE(AfxGetArrayChangeCount(), before);
}
