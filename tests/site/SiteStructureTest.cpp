/*
 * Checks the lookups over a parsed site tree: the element marked as the current page, an element
 * by its name attribute, the bookmark names of a page, and a walk steered by a visitor. The
 * fixture parses one small site for each of its tests, while the other tests parse short texts
 * into documents of their own. Found elements are mostly compared by name, turned into UTF-8 so
 * that failures print readably. The last test sends the current-page and name lookups, the walk
 * and the deletion through a tree hundreds of thousands of levels deep.
 */
#include "site/SiteStructure.h"

#include "framework/base/Convert.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The order and the near-duplicates matter. "Design" and "design" differ only in case, two pages
// are marked current with the nested one first, and the bookmark "deep" sits inside a section
// rather than directly under its page.
const WCHAR kSite[] = _T("<?xml version=\"1.0\"?>\n")
                      _T("<site>\n")
                      _T("  <folder name=\"Blog\">\n")
                      _T("    <page name=\"Design\" url=\"blog/design.html\">\n")
                      _T("      <bookmark name=\"top\"/>\n")
                      _T("      <Bookmark name=\"Colours\"/>\n")
                      _T("      <section name=\"inner\"><bookmark name=\"deep\"/></section>\n")
                      _T("    </page>\n")
                      _T("    <folder name=\"Archive\">\n")
                      _T("      <page name=\"Old\" url=\"blog/archive/old.html\" current_page=\"TRUE\"/>\n")
                      _T("    </folder>\n")
                      _T("  </folder>\n")
                      _T("  <page name=\"Home\" url=\"index.html\" current_page=\"true\"/>\n")
                      _T("  <page name=\"design\" url=\"other.html\"/>\n")
                      _T("</site>\n");

// A null element gives "(none)", so a failed lookup shows up as a mismatch and not as a crash.
std::string NameOf(const CXmlElement* element)
{
    return element ? WideToUtf8(element->GetAttribute(_T("name"))) : std::string("(none)");
}

// The comma goes before each name but the first: "kept" and "top" give "kept,top", and an empty
// array gives an empty string.
std::string Join(const CStringArray& names)
{
    std::string out;
    for (int i = 0; i < names.GetSize(); ++i)
        out += (i ? "," : "") + WideToUtf8(names[i]);
    return out;
}

// GoogleTest makes a new fixture object for each test, so child cursors moved in one test do not
// reach the next. Elements returned by Find belong to m_doc.
class SiteStructureTest : public ::testing::Test {
protected:
    void SetUp() override { m_doc.Parse(kSite); }

    CXmlElement* Find(LPCWSTR name) { return FindPageByName(m_doc, name); }

    CXmlDocument m_doc;
};

} // namespace

TEST_F(SiteStructureTest, CurrentPageIsTheFirstMarkedElementDepthFirst)
{
    // "Old" sits three levels down but comes before "Home" in the text.
    EXPECT_EQ(NameOf(FindCurrentPage(m_doc)), "Old");
    // With a parent given, only the elements below it are searched. Design has children but none
    // marked, and Home carries the mark itself but is the starting point, so both give null.
    EXPECT_EQ(NameOf(FindCurrentPage(m_doc, Find(_T("Archive")))), "Old");
    EXPECT_EQ(FindCurrentPage(m_doc, Find(_T("Design"))), nullptr);
    EXPECT_EQ(FindCurrentPage(m_doc, Find(_T("Home"))), nullptr);
}

TEST(SiteStructureMarksTest, OnlyTrueInAnyCaseMarksTheCurrentPage)
{
    // The value must be the whole word, in any case. Surrounding spaces are not trimmed, and a
    // character reference for "t" does not count as the letter.
    const struct {
        const char* value;
        bool current;
    } cases[] = {{"true", true}, {"TRUE", true}, {"True", true}, {"tRuE", true}, {"true ", false},
                 {" true", false}, {"yes", false}, {"1", false}, {"", false}, {"&#116;rue", false}};
    for (const auto& c : cases) {
        CXmlDocument doc;
        doc.Parse(Utf8ToWide(std::string("<site><page name=\"P\" current_page=\"") + c.value + "\"/></site>"));
        EXPECT_EQ(FindCurrentPage(doc) != nullptr, c.current) << "\"" << c.value << "\"";
    }
    // Any element can be the current page, whatever its tag name.
    CXmlDocument doc;
    doc.Parse(_T("<site><folder name=\"F\"><bookmark name=\"B\" current_page=\"true\"/></folder></site>"));
    EXPECT_EQ(NameOf(FindCurrentPage(doc)), "B");
    CXmlDocument none;
    none.Parse(_T("<site><page name=\"A\"/></site>"));
    EXPECT_EQ(FindCurrentPage(none), nullptr);
}

TEST_F(SiteStructureTest, ByNameIgnoresCaseAndTagAndTakesTheFirstInDocumentOrder)
{
    // "archive", "top" and "deep" show that the tag and the level do not matter; they have no url,
    // so an empty text is a real result and "-" has to stand for no match. "Hom" and "Home " show
    // that neither a prefix nor a trailing space matches.
    const struct {
        LPCWSTR name;
        const char* url; // of the element found, "-" for none
        const char* tag;
    } cases[] = {
        {_T("Design"), "blog/design.html", "page"},
        {_T("design"), "blog/design.html", "page"}, // not the later "design" at the top
        {_T("DESIGN"), "blog/design.html", "page"},
        {_T("archive"), "", "folder"},
        {_T("top"), "", "bookmark"},
        {_T("deep"), "", "bookmark"},
        {_T("Home"), "index.html", "page"},
        {_T("Hom"), "-", ""},
        {_T("Home "), "-", ""},
        {_T("nothing"), "-", ""},
    };
    for (const auto& c : cases) {
        CXmlElement* found = Find(c.name);
        if (std::string(c.url) == "-") {
            EXPECT_EQ(found, nullptr) << WideToUtf8(CString(c.name));
            continue;
        }
        // A missing element ends the test here, before the lines below dereference the pointer.
        ASSERT_NE(found, nullptr) << WideToUtf8(CString(c.name));
        EXPECT_EQ(WideToUtf8(found->GetAttribute(_T("url"))), c.url);
        EXPECT_EQ(WideToUtf8(CString(found->GetName())), c.tag);
    }
}

TEST_F(SiteStructureTest, ByNameSearchesOnlyBelowTheParent)
{
    // Old is a direct child of Archive but two levels below Blog, and is found from either.
    EXPECT_EQ(NameOf(FindPageByName(m_doc, _T("Old"), Find(_T("Archive")))), "Old");
    EXPECT_EQ(NameOf(FindPageByName(m_doc, _T("Old"), Find(_T("Blog")))), "Old");
    EXPECT_EQ(FindPageByName(m_doc, _T("Home"), Find(_T("Blog"))), nullptr);
    EXPECT_EQ(FindPageByName(m_doc, _T("Blog"), Find(_T("Blog"))), nullptr) << "the parent itself is not searched";
}

TEST(SiteStructureNamesTest, AnEmptyNameFindsTheFirstElementWithoutOne)
{
    CXmlDocument doc;
    // The first page is passed over because it has a name. The second has no name attribute and
    // matches the empty name before the third, whose name is explicitly empty.
    doc.Parse(_T("<site><page name=\"A\"/><page url=\"b.html\"/><page name=\"\" url=\"c.html\"/></site>"));
    CXmlElement* found = FindPageByName(doc, _T(""));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetAttribute(_T("url")), CString(_T("b.html")));
    // A null name behaves like an empty one and reaches the same element.
    EXPECT_EQ(FindPageByName(doc, nullptr), found);
}

TEST_F(SiteStructureTest, LookupsLeaveTheChildCursorsAlone)
{
    // GetFirstChild starts the cursor that GetNextChild moves on. The two lookups in between walk
    // the same children, so if they used that cursor, the next child would no longer be Home.
    CXmlElement* first = m_doc.GetFirstChild(&m_doc.m_root);
    EXPECT_EQ(NameOf(first), "Blog");
    EXPECT_NE(FindCurrentPage(m_doc), nullptr);
    EXPECT_NE(Find(_T("Home")), nullptr);
    EXPECT_EQ(NameOf(m_doc.GetNextChild(&m_doc.m_root)), "Home");
    EXPECT_EQ(NameOf(m_doc.GetNextChild(&m_doc.m_root)), "design");
    EXPECT_EQ(m_doc.GetNextChild(&m_doc.m_root), nullptr);
}

TEST_F(SiteStructureTest, BookmarksAreThePagesOwnBookmarkChildren)
{
    CStringArray names;
    // Names are appended, so an entry already in the array stays in front. "Colours" counts
    // although its tag is written Bookmark, and "deep" does not, being a child of the section.
    names.Add(_T("kept"));
    GetBookmarkNames(Find(_T("Design")), names);
    EXPECT_EQ(Join(names), "kept,top,Colours");

    CStringArray none;
    GetBookmarkNames(Find(_T("Home")), none);
    // A null page adds nothing, just like a page without bookmarks.
    GetBookmarkNames(nullptr, none);
    EXPECT_EQ(none.GetSize(), 0);
}

TEST(SiteStructureKindsTest, FoldersAndPagesInAnyCase)
{
    // The tag name has to match as a whole, so "pages" is refused. In the last case a tab follows
    // the name instead of a space, and the element does not count as a page.
    const struct {
        const char* text;
        bool shown;
    } cases[] = {{"<x><folder/></x>", true}, {"<x><PAGE/></x>", true}, {"<x><Folder/></x>", true},
                 {"<x><bookmark/></x>", false}, {"<x><pages/></x>", false}, {"<x><page\tname=\"a\"/></x>", false}};
    for (const auto& c : cases) {
        CXmlDocument doc;
        doc.Parse(Utf8ToWide(c.text));
        EXPECT_EQ(IsFolderOrPage(doc.GetFirstChild(&doc.m_root)), c.shown) << c.text;
    }
    EXPECT_FALSE(IsFolderOrPage(nullptr));
}

TEST_F(SiteStructureTest, WalkEntersOnlyWhatTheVisitorAccepts)
{
    // As a page tree builds itself: folders and pages open their children,
    // anything else is visited but not entered.
    std::string visited;
    // What the visitor returns is handed to the element's children as their depth, and nullopt
    // skips them. Blog gets 0 and returns 1, so Design gets 1 and its bookmarks 2. The section
    // "inner" is visited but refused, so "deep" is missing from the result.
    WalkSiteTree(m_doc, nullptr, 0, [&](CXmlElement* element, int depth) -> std::optional<int> {
        visited += std::to_string(depth) + ":" + WideToUtf8(CString(element->GetName())) + ":" + NameOf(element) + " ";
        if (!IsFolderOrPage(element))
            return std::nullopt;
        return depth + 1;
    });
    EXPECT_EQ(visited,
              "0:folder:Blog 1:page:Design 2:bookmark:top 2:Bookmark:Colours 2:section:inner "
              "1:folder:Archive 2:page:Old 0:page:Home 0:page:design ");

    std::string below;
    // The value passed down can be of another type, here a path. Each child receives its own
    // parent's value, so Archive gets "Blog" again after the walk has been down to
    // "Blog/Design/inner". This visitor refuses nothing, so "deep" is reached.
    WalkSiteTree(m_doc, Find(_T("Blog")), std::string("Blog"), [&](CXmlElement* element, const std::string& path) {
        below += path + "/" + NameOf(element) + " ";
        return std::optional<std::string>(path + "/" + NameOf(element));
    });
    EXPECT_EQ(below, "Blog/Design Blog/Design/top Blog/Design/Colours Blog/Design/inner Blog/Design/inner/deep "
                     "Blog/Archive Blog/Archive/Old ");
}

TEST(SiteStructureDepthTest, MegabytesOfUnclosedTagsAreParsedSearchedAndDestroyed)
{
    // 300,000 folders that never close: a tree 300,001 levels deep, far more
    // than any recursion on the stack survives.
    const int depth = 300000;
    CString text;
    // Each "<folder>" is 8 characters, and the 64 spare ones hold the 39 of the page tag.
    text.Preallocate(depth * 8 + 64);
    for (int i = 0; i < depth; ++i)
        text += _T("<folder>");
    text += _T("<page name=\"Deep\" current_page=\"True\"/>");
    ASSERT_GT(text.GetLength() * static_cast<int>(sizeof(WCHAR)), 4 * 1000 * 1000);

    {
        CXmlDocument doc;
        ASSERT_TRUE(doc.Parse(text));
        CXmlElement* page = FindCurrentPage(doc);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(NameOf(page), "Deep");
        EXPECT_EQ(FindPageByName(doc, _T("deep")), page);
        int levels = 0;
        // The page has 300,000 folders above it, and the climb stops at the first of them, which
        // has no parent: 300,000 steps.
        for (const CXmlElement* e = page; e->m_pParent; e = e->m_pParent)
            ++levels;
        EXPECT_EQ(levels, depth); // the first <folder> is the root

        int visited = 0;
        // The root is not visited, which leaves 299,999 folders and the page. Returning 0 still
        // means "enter"; only an empty optional would stop the descent.
        WalkSiteTree(doc, nullptr, 0, [&](CXmlElement*, int) -> std::optional<int> {
            ++visited;
            return 0;
        });
        EXPECT_EQ(visited, depth);

        // A second parse deletes the deep tree first.
        ASSERT_TRUE(doc.Parse(text));
        // The element found earlier belonged to the deleted tree, so page must not be used from
        // here on and both lookups start again.
        EXPECT_EQ(FindCurrentPage(doc), FindPageByName(doc, _T("Deep")));
        doc.Clear();
        EXPECT_EQ(FindCurrentPage(doc), nullptr);
        // Clear has emptied the document, so it is filled once more to give the destructor a deep
        // tree to take down.
        ASSERT_TRUE(doc.Parse(text));
    } // and the destructor deletes it
}
