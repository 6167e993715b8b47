// The index that answers the link list: after any edit of the tree, the
// numbers must be those of a search from the top.
#include "LinkListUtil.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace outtest;

// The list is answered from an index of the tree. These edits reach the
// items directly, as a host may, without asking for the count again; the
// answers must still be those of a search from the top.
TEST(LinkIndexTest, NoticesEditsOnTheWayToTheItem)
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

TEST(LinkIndexTest, CountAfterAnyEditIsExact)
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

TEST(LinkIndexTest, SeveralObjectsAndObjectsThatGo)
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

TEST(LinkIndexTest, RandomTreesAndEditsFollowedByTheCount)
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
TEST(LinkIndexTest, EveryMutationIsSeenByTheNextCall)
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
TEST(LinkIndexTest, UnchangedTreeKeepsItsAnswers)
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
