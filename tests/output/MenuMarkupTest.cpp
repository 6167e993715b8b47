// The menu's HTML fragment and its text escaping.
#include "OutputTestUtil.h"
#include "framework/base/Archive.h"
#include "framework/base/File.h"
#include "output/MenuMarkup.h"

#include <gtest/gtest.h>

using namespace outtest;

namespace {

// A menu without items still gets its wrapper and an empty list. $ID$ stays in the fragment
// unreplaced.
const std::string kEmptyMenu = Lines({
    "<div id=\"$ID$\" class=\"$ID$\">",
    "<ul class=\"multilevel-menu\">",
    "</ul>",
    "</div>",
});

// The fragment of a menu of one top-level item.
std::string OneItem(const char* itemLine)
{
    // The item line carries no indent because top-level items are at level 0. The helper suits
    // items without children, since a parent takes several lines.
    return Lines({"<div id=\"$ID$\" class=\"$ID$\">", "<ul class=\"multilevel-menu\">", itemLine, "</ul>", "</div>"});
}

// Each call builds from a new object, so no markup kept from an earlier call can affect the
// result.
std::string HtmlOf(std::initializer_list<ItemShape> items, std::initializer_list<const char*> folders = {})
{
    auto ext = NewObject();
    SetItems(*ext, items);
    SetFolders(*ext, folders);
    return Utf8(ext->GetHtml(_T("")));
}

} // namespace

TEST(MenuMarkupTest, IconsEscapingAndAFileLink)
{
    auto ext = NewObject();
    SetFolders(*ext, {"pdf|Files"});
    SetItems(*ext, {
        {"Home", "index.html", "", "home"},
        {"Tips & Tricks", "", "", "", {
            {"Caf\xC3\xA9 <new>", "news.html", "_blank"},
            {"Downloads", "", "", "", {
                {"User Guide", "file://C:\\Docs\\Guide.pdf", "", "file-pdf-o"},
            }},
        }},
        {"Contact", "http://"},
    });
    // The argument leaves no trace in the result. Each level indents by three spaces, and a
    // parent's anchor, nested list and closing tag stand at the parent's own indent, with the
    // children one level further in.
    EXPECT_EQ(Utf8(ext->GetHtml(_T("ignored"))), Lines({
        "<div id=\"$ID$\" class=\"$ID$\">",
        "<ul class=\"multilevel-menu\">",
        "<li><a href=\"index.html\"><i class=\"fa fa-home panel-icon\">&nbsp;</i>Home</a></li>",
        "<li class=\"item-has-children\">",
        "<a href=\"#\">Tips&nbsp;&amp;&nbsp;Tricks</a>",
        "<ul class=\"sub-menu\">",
        "   <li><a href=\"news.html\" target=\"_blank\">Caf&#233;&nbsp;&lt;new&gt;</a></li>",
        "   <li class=\"item-has-children\">",
        "   <a href=\"#\">Downloads</a>",
        "   <ul class=\"sub-menu\">",
        "      <li><a href=\"./files/Guide.pdf\"><i class=\"fa fa-file-pdf-o panel-icon\">&nbsp;</i>User&nbsp;Guide</a></li>",
        "   </ul>",
        "   </li>",
        "</ul>",
        "</li>",
        "<li><a href=\"#\">Contact</a></li>",
        "</ul>",
        "</div>",
    }));
}

// The whole fragment is spelled out, so a change to the default items, their order or their
// nesting shows here. No sample item carries a real link, so each anchor points to "#", and the
// spaces in the texts become &nbsp;.
TEST(MenuMarkupTest, SampleMenuOfANewObject)
{
    auto ext = NewObject();
    EXPECT_EQ(Utf8(ext->GetHtml(_T(""))), Lines({
        "<div id=\"$ID$\" class=\"$ID$\">",
        "<ul class=\"multilevel-menu\">",
        "<li><a href=\"#\">HOME</a></li>",
        "<li class=\"item-has-children\">",
        "<a href=\"#\">BLOG</a>",
        "<ul class=\"sub-menu\">",
        "   <li class=\"item-has-children\">",
        "   <a href=\"#\">Design</a>",
        "   <ul class=\"sub-menu\">",
        "      <li><a href=\"#\">Sub&nbsp;Menu&nbsp;1</a></li>",
        "      <li><a href=\"#\">Sub&nbsp;Menu&nbsp;2</a></li>",
        "      <li><a href=\"#\">Sub&nbsp;Menu&nbsp;3</a></li>",
        "   </ul>",
        "   </li>",
        "   <li class=\"item-has-children\">",
        "   <a href=\"#\">HTML</a>",
        "   <ul class=\"sub-menu\">",
        "      <li><a href=\"#\">Sub&nbsp;Menu&nbsp;1</a></li>",
        "      <li><a href=\"#\">Sub&nbsp;Menu&nbsp;2</a></li>",
        "      <li><a href=\"#\">Sub&nbsp;Menu&nbsp;3</a></li>",
        "   </ul>",
        "   </li>",
        "   <li class=\"item-has-children\">",
        "   <a href=\"#\">CSS</a>",
        "   <ul class=\"sub-menu\">",
        "      <li><a href=\"#\">Sub&nbsp;Menu&nbsp;1</a></li>",
        "      <li><a href=\"#\">Sub&nbsp;Menu&nbsp;2</a></li>",
        "      <li><a href=\"#\">Sub&nbsp;Menu&nbsp;3</a></li>",
        "   </ul>",
        "   </li>",
        "   <li class=\"item-has-children\">",
        "   <a href=\"#\">JavaScript</a>",
        "   <ul class=\"sub-menu\">",
        "      <li><a href=\"#\">Sub&nbsp;Menu&nbsp;1</a></li>",
        "      <li><a href=\"#\">Sub&nbsp;Menu&nbsp;2</a></li>",
        "      <li><a href=\"#\">Sub&nbsp;Menu&nbsp;3</a></li>",
        "   </ul>",
        "   </li>",
        "</ul>",
        "</li>",
        "<li class=\"item-has-children\">",
        "<a href=\"#\">WORK</a>",
        "<ul class=\"sub-menu\">",
        "   <li class=\"item-has-children\">",
        "   <a href=\"#\">Web&nbsp;Design</a>",
        "   <ul class=\"sub-menu\">",
        "      <li><a href=\"#\">Sub&nbsp;Menu&nbsp;1</a></li>",
        "      <li><a href=\"#\">Sub&nbsp;Menu&nbsp;2</a></li>",
        "      <li><a href=\"#\">Sub&nbsp;Menu&nbsp;3</a></li>",
        "   </ul>",
        "   </li>",
        "   <li class=\"item-has-children\">",
        "   <a href=\"#\">Typography</a>",
        "   <ul class=\"sub-menu\">",
        "      <li><a href=\"#\">Sub&nbsp;Menu&nbsp;1</a></li>",
        "      <li><a href=\"#\">Sub&nbsp;Menu&nbsp;2</a></li>",
        "      <li><a href=\"#\">Sub&nbsp;Menu&nbsp;3</a></li>",
        "   </ul>",
        "   </li>",
        "   <li class=\"item-has-children\">",
        "   <a href=\"#\">Applications</a>",
        "   <ul class=\"sub-menu\">",
        "      <li><a href=\"#\">Sub&nbsp;Menu&nbsp;1</a></li>",
        "      <li><a href=\"#\">Sub&nbsp;Menu&nbsp;2</a></li>",
        "      <li><a href=\"#\">Sub&nbsp;Menu&nbsp;3</a></li>",
        "   </ul>",
        "   </li>",
        "</ul>",
        "</li>",
        "<li><a href=\"#\">ABOUT</a></li>",
        "</ul>",
        "</div>",
    }));
}

TEST(MenuMarkupTest, EmptyMenuIsTheFourFrameLines)
{
    EXPECT_EQ(HtmlOf({}), kEmptyMenu);
}

TEST(MenuMarkupTest, OneItemCases)
{
    struct Case {
        ItemShape item;
        const char* line;
    };
    const Case cases[] = {
        {{"", ""},                                "<li><a href=\"#\"></a></li>"},
        {{"A", "http://"},                        "<li><a href=\"#\">A</a></li>"},
        {{"A", "HTTP://"},                        "<li><a href=\"#\">A</a></li>"},
        {{"A", "hTtP://"},                        "<li><a href=\"#\">A</a></li>"},
        {{"A", "http://x.org"},                   "<li><a href=\"http://x.org\">A</a></li>"},
        {{"A", "http:// "},                       "<li><a href=\"http:// \">A</a></li>"},
        {{"A", "page.html", "_blank"},            "<li><a href=\"page.html\" target=\"_blank\">A</a></li>"},
        {{"A", "", "_blank"},                     "<li><a href=\"#\">A</a></li>"},
        {{"A", "http://", "_top"},                "<li><a href=\"#\">A</a></li>"},
        {{"a  b"},                                "<li><a href=\"#\">a&nbsp;&nbsp;b</a></li>"},
        {{" lead and trail "},                    "<li><a href=\"#\">&nbsp;lead&nbsp;and&nbsp;trail&nbsp;</a></li>"},
        {{"say \"hi\" it's"},                     "<li><a href=\"#\">say&nbsp;\"hi\"&nbsp;it's</a></li>"},
        {{"a<b>&c"},                              "<li><a href=\"#\">a&lt;b&gt;&amp;c</a></li>"},
        {{"x&nbsp;y"},                            "<li><a href=\"#\">x&amp;nbsp;y</a></li>"},
        {{"tab\there"},                           "<li><a href=\"#\">tab\there</a></li>"},
        {{"I", "", "", "star"},                   "<li><a href=\"#\"><i class=\"fa fa-star panel-icon\">&nbsp;</i>I</a></li>"},
        {{"I", "", "", "not-in-catalogue"},       "<li><a href=\"#\"><i class=\"fa fa-not-in-catalogue panel-icon\">&nbsp;</i>I</a></li>"},
        // Links and targets are written as stored, but for a double quote.
        {{"L", "a.html?x=1&y=<2>"},               "<li><a href=\"a.html?x=1&y=<2>\">L</a></li>"},
        {{"L", "smartlink://back"},               "<li><a href=\"smartlink://back\">L</a></li>"},
        {{"L", "mailto:me@x.org"},                "<li><a href=\"mailto:me@x.org\">L</a></li>"},
        {{"Q", "a\" onclick=\"alert(1)"},         "<li><a href=\"a&quot; onclick=&quot;alert(1)\">Q</a></li>"},
        {{"Q", "a.html", "_x\" onload=\"y"},      "<li><a href=\"a.html\" target=\"_x&quot; onload=&quot;y\">Q</a></li>"},
        {{"Q", "it's.html", "it's"},              "<li><a href=\"it's.html\" target=\"it's\">Q</a></li>"},
        // File links without a backslash after the scheme stay as stored.
        {{"F", "file://docs/guide.pdf"},          "<li><a href=\"./guide.pdf\">F</a></li>"},
        {{"F", "C:\\x\\file://docs/guide.pdf"},   "<li><a href=\"C:\\x\\./guide.pdf\">F</a></li>"},
        {{"F", "file://C:\\Docs\\Guide.pdf"},     "<li><a href=\"./Guide.pdf\">F</a></li>"},
        {{"F", "see file://C:\\D\\g.txt"},        "<li><a href=\"see ./g.txt\">F</a></li>"},
        {{"F", "FILE://C:\\Docs\\Guide.pdf"},     "<li><a href=\"FILE://C:\\Docs\\Guide.pdf\">F</a></li>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HtmlOf({c.item}), OneItem(c.line)) << c.item.text << " | " << c.item.url;
    }
}

// Texts, links, targets and icon names long enough to cross several blocks
// of eight code units, with a character that changes at every place (and a
// second three places on): each is written as it would be alone.
TEST(MenuMarkupTest, EscapesAtEveryPlaceOfLongTexts)
{
    // The inputs are UTF-8. The accented letter is one UTF-16 code unit, but the last mark is a
    // surrogate pair, so at some places its two halves fall into different blocks and must still
    // give a single reference.
    const struct {
        const char* in;
        const char* out;
    } marks[] = {
        {" ", "&nbsp;"}, {"&", "&amp;"}, {"<", "&lt;"}, {">", "&gt;"}, {"\xC3\xA9", "&#233;"},
        {"\xF0\x9F\x98\x80", "&#128512;"},
    };
    for (const auto& mark : marks) {
        // Lengths up to 40 span five blocks of eight, and with every start position there are 820
        // combinations for each mark, so a mark falls on each side of the block edges.
        for (size_t length = 1; length <= 40; ++length) {
            for (size_t at = 0; at < length; ++at) {
                std::string text, textOut, attribute, attributeOut;
                for (size_t i = 0; i < length; ++i) {
                    // The second mark is dropped when it would lie past the end. For length 5, a
                    // start of 1 marks places 1 and 4, while a start of 3 marks place 3 alone.
                    const bool marked = i == at || i == at + 3;
                    text += marked ? mark.in : "x";
                    textOut += marked ? mark.out : "x";
                    // The attribute texts use a double quote at the marked places whatever the
                    // mark is, because that is the character attributes replace. The other marks
                    // are tested in the item's text.
                    attribute += marked ? "\"" : "y";
                    attributeOut += marked ? "&quot;" : "y";
                }
                // The same attribute text serves as link, target and icon name, so one build
                // checks the three attribute paths and the text path together.
                const std::string line = "<li><a href=\"" + attributeOut + "\" target=\"" + attributeOut +
                                         "\"><i class=\"fa fa-" + attributeOut + " panel-icon\">&nbsp;</i>" +
                                         textOut + "</a></li>";
                EXPECT_EQ(HtmlOf({{text.c_str(), attribute.c_str(), attribute.c_str(), attribute.c_str()}}),
                          OneItem(line.c_str()))
                    << mark.out << " " << length << " " << at;
            }
        }
    }
}

// The limit lies between 127 and 128: the trailing 0x7F is written as itself, while 0xE9 becomes
// 233, 0x20AC becomes 8364 and 0x1F600 becomes 128512.
TEST(MenuMarkupTest, CharactersOf128AndMoreBecomeDecimalReferences)
{
    // U+00E9, U+20AC and U+1F600 (a surrogate pair, one reference).
    EXPECT_EQ(HtmlOf({{"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\x7F"}}),
              OneItem("<li><a href=\"#\">&#233;&#8364;&#128512;\x7F</a></li>"));
}

TEST(MenuMarkupTest, OneChildAndDeepNesting)
{
    // One child is enough to make an item a parent with its own list. P is at level 0, C at level
    // 1 with three spaces and G at level 2 with six; the lists then close from the inside out.
    EXPECT_EQ(HtmlOf({{"P", "", "", "", {{"C", "", "", "", {{"G"}}}}}}), Lines({
        "<div id=\"$ID$\" class=\"$ID$\">",
        "<ul class=\"multilevel-menu\">",
        "<li class=\"item-has-children\">",
        "<a href=\"#\">P</a>",
        "<ul class=\"sub-menu\">",
        "   <li class=\"item-has-children\">",
        "   <a href=\"#\">C</a>",
        "   <ul class=\"sub-menu\">",
        "      <li><a href=\"#\">G</a></li>",
        "   </ul>",
        "   </li>",
        "</ul>",
        "</li>",
        "</ul>",
        "</div>",
    }));
}

TEST(MenuMarkupTest, ParentWithLinkTargetAndIcon)
{
    // A parent's link, target and icon go on its anchor, and its list item carries the class
    // alone. The child's local folders are dropped and its extension matches "pdf" despite the
    // capitals, giving "./docs/" with the name's case kept.
    EXPECT_EQ(HtmlOf({{"P", "p.html", "_self", "folder", {{"C", "file://D:\\a\\b.PDF", "_blank"}}}}, {"pdf|Docs"}),
              Lines({
                  "<div id=\"$ID$\" class=\"$ID$\">",
                  "<ul class=\"multilevel-menu\">",
                  "<li class=\"item-has-children\">",
                  "<a href=\"p.html\" target=\"_self\"><i class=\"fa fa-folder panel-icon\">&nbsp;</i>P</a>",
                  "<ul class=\"sub-menu\">",
                  "   <li><a href=\"./docs/b.PDF\" target=\"_blank\">C</a></li>",
                  "</ul>",
                  "</li>",
                  "</ul>",
                  "</div>",
              }));
}

// BuildMenu adds to the text it is given and writes no frame lines. Level 2 indents the item by
// six spaces and its child, at level 3, by nine.
TEST(MenuMarkupTest, BuildMenuAppendsAtTheGivenLevel)
{
    auto ext = NewObject();
    CMenuItem item = MakeItem({"X", "", "", "", {{"Y"}}});
    CString html(_T("start\r\n"));
    ext->BuildMenu(&item, html, 2);
    EXPECT_EQ(Utf8(html), Lines({
        "start",
        "      <li class=\"item-has-children\">",
        "      <a href=\"#\">X</a>",
        "      <ul class=\"sub-menu\">",
        "         <li><a href=\"#\">Y</a></li>",
        "      </ul>",
        "      </li>",
    }));
}

// EscapeText is the base encoder (framework/base/EntityEncoding.h) over a
// text that ends at its zero.
TEST(MenuMarkupTest, EscapeTextEncodesUpToTheZero)
{
    // The array goes on after its first zero, so the ">" shows whether encoding stops there. A
    // null pointer gives an empty text.
    const WCHAR withZero[] = {'a', '<', 0, '>', 0};
    EXPECT_EQ(Utf8(EscapeText(withZero)), "a&lt;");
    EXPECT_EQ(Utf8(EscapeText(nullptr)), "");
}

// Each level is three spaces, so level 3 gives nine. Zero and negative levels both give an empty
// indent.
TEST(MenuMarkupTest, MakeIndentTable)
{
    EXPECT_EQ(Utf8(MakeIndent(-3)), "");
    EXPECT_EQ(Utf8(MakeIndent(0)), "");
    EXPECT_EQ(Utf8(MakeIndent(1)), "   ");
    EXPECT_EQ(Utf8(MakeIndent(3)), "         ");
}

// The object keeps each item's markup between builds. After any change to
// the items or the sub-folder table, the next build must be what a build
// from nothing gives, and must differ from the build before the change.
TEST(MenuMarkupTest, KeptPiecesFollowEveryChange)
{
    struct Case {
        const char* change;
        void (*apply)(COrvaneExtension&);
    };
    // The changes made in place replace one character and keep the length, so a kept piece
    // compared by length alone would wrongly be reused. In the file link, position 12 is the "g"
    // of guide.pdf, the first character of the part that is published.
    const Case cases[] = {
        {"a text changed in place",         [](COrvaneExtension& e) { e.m_arrItems[0].m_strText.SetAt(0, 'J'); }},
        {"a link changed in place",         [](COrvaneExtension& e) { e.m_arrItems[0].m_strURL.SetAt(0, 'I'); }},
        {"a quoted link changed in place",  [](COrvaneExtension& e) { e.m_arrItems[3].m_strURL.SetAt(0, 'A'); }},
        {"a file link changed in place",    [](COrvaneExtension& e) { e.m_arrItems[1].m_strURL.SetAt(12, 'G'); }},
        {"a target changed in place",       [](COrvaneExtension& e) { e.m_arrItems[1].m_strTarget.SetAt(1, 'B'); }},
        {"an icon changed in place",        [](COrvaneExtension& e) { e.m_arrItems[0].m_strIcon.SetAt(0, 'H'); }},
        {"a link made a file link",         [](COrvaneExtension& e) { e.m_arrItems[2].m_strURL = W("file://C:\\D\\x.pdf"); }},
        {"the folder table of a file link", [](COrvaneExtension& e) { SetFolders(e, {"pdf|Docs"}); }},
        {"a target added",                  [](COrvaneExtension& e) { e.m_arrItems[0].m_strTarget = W("_top"); }},
        {"an icon removed",                 [](COrvaneExtension& e) { e.m_arrItems[0].m_strIcon.Empty(); }},
        {"a link through SetURL",           [](COrvaneExtension& e) { e.GetURLCount(); e.SetURL(2, _T("b2.html")); }},
        {"an item removed",                 [](COrvaneExtension& e) { e.m_arrItems.RemoveAt(0); }},
        {"an item put first",               [](COrvaneExtension& e) { CMenuItem x = MakeItem({"New", "n.html"}); e.m_arrItems.InsertAt(0, x); }},
        {"a sub-menu emptied",              [](COrvaneExtension& e) { e.m_arrItems[1].m_arrChildren[1].m_arrChildren.RemoveAll(); }},
        {"the same items a level deeper",   [](COrvaneExtension& e) {
             // The array is copied into the new item before the top level is emptied; in the other
             // order there would be nothing left to copy. The items keep their texts and links but
             // move one level down, so their markup needs a deeper indent.
             CMenuItem top = MakeItem({"Top"});
             top.m_arrChildren = e.m_arrItems;
             e.m_arrItems.RemoveAll();
             e.m_arrItems.Add(top);
         }},
        {"another record loaded",           [](COrvaneExtension& e) {
             // A different menu is written to a memory file and read back into the object under
             // test. Closing the storing archive writes out what it has buffered, and the file
             // must then be rewound, because its position is at the end of the record.
             auto other = NewObject();
             SetItems(*other, {{"Other", "o.html"}});
             CMemFile file;
             CArchive store(&file, CArchive::store);
             other->Serialize(store);
             store.Close();
             file.SeekToBegin();
             CArchive load(&file, CArchive::load);
             e.Serialize(load);
         }},
    };
    for (const Case& c : cases) {
        auto ext = NewObject();
        SetFolders(*ext, {"pdf|Files"});
        // Each kind of link in the table has an item here: plain, file, mail and one with a quote.
        // The numbers run Home 0, Docs 1, A 2, so SetURL(2) in the table rewrites the link of A. B
        // has a child, which the emptied sub-menu case removes.
        SetItems(*ext, {
            {"Home", "index.html", "", "home"},
            {"Docs", "file://C:\\D\\guide.pdf", "_blank", "", {{"A", "a.html"}, {"B", "b.html", "", "", {{"C", "c.html"}}}}},
            {"Contact", "mailto:x@y.z"},
            {"Quote", "a\"b.html"},
        });
        // The first build fills the kept markup and the second can draw on it, so equal results
        // show that reuse changes nothing. The first result is also the text that the changed
        // build must differ from.
        const CString before = ext->GetHtml(_T(""));
        ASSERT_EQ(ext->GetHtml(_T("")), before) << "unchanged";
        c.apply(*ext);
        const CString after = ext->GetHtml(_T(""));
        // MenuMarkup is given just the items and the folder table, not the object with its kept
        // pieces, so it serves as the build from nothing.
        EXPECT_EQ(Utf8(after), Utf8(MenuMarkup(ext->m_arrItems, ext->m_arrPublishFolders))) << c.change;
        // Without this check, a change that never reached the markup would pass the comparison
        // above and prove nothing about stale pieces.
        EXPECT_NE(after, before) << c.change;
    }
}

// Texts that change at every build leave kept markup behind that no item
// uses; it is dropped once it outgrows the rest, and the builds stay right.
TEST(MenuMarkupTest, KeptPiecesOfManyChangedBuilds)
{
    auto ext = NewObject();
    ext->m_arrItems.SetSize(200);
    for (int build = 0; build < 12; ++build) {
        // The loop runs over the size the previous build left. Build 1 fills 200 items and shrinks
        // to 100; build 2 fills those 100 and grows again, so its last 100 items are new ones
        // without text or link.
        for (int i = 0; i < ext->m_arrItems.GetSize(); ++i) {
            CMenuItem& item = ext->m_arrItems[i];
            // Both the letter and the length depend on the build, so an item's text does not
            // repeat: item 0 has 500 times "a" in build 0 and 501 times "b" in build 1. With 200
            // items that is about 100,000 characters of text in a build, which makes the unused
            // pieces pile up quickly.
            item.m_strText = CString(static_cast<WCHAR>('a' + (build + i) % 26), 500 + build);
            item.m_strURL.Format(_T("p%d-%d.html"), i, build);
        }
        // Every other build shrinks the menu, so that pieces past its end go too.
        ext->m_arrItems.SetSize(build % 2 ? 100 : 200);
        // The comparison runs after every build, so a piece dropped too early or reused for the
        // wrong item shows at the build where it happens.
        EXPECT_EQ(ext->GetHtml(_T("")), MenuMarkup(ext->m_arrItems, ext->m_arrPublishFolders)) << build;
    }
}
