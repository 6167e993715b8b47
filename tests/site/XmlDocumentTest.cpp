#include "site/XmlDocument.h"

#include "framework/base/Convert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// An element and its subtree on one line:
//   name [attribute text] {key=value; ...} "content" (child, child)
// leaving out what is empty; map entries sorted by key.
std::string Describe(const CXmlElement& element)
{
    std::string out = WideToUtf8(CString(element.GetName()));
    if (!element.GetAttributeText().empty())
        out += " [" + WideToUtf8(CString(element.GetAttributeText())) + "]";
    std::vector<std::pair<std::string, std::string>> pairs;
    CMapStringToString map;
    element.GetAttributes(map);
    POSITION pos = map.GetStartPosition();
    while (pos) {
        CString key;
        CString value;
        map.GetNextAssoc(pos, key, value);
        pairs.emplace_back(WideToUtf8(key), WideToUtf8(value));
    }
    std::sort(pairs.begin(), pairs.end());
    if (!pairs.empty()) {
        out += " {";
        for (size_t i = 0; i < pairs.size(); ++i)
            out += (i ? "; " : "") + pairs[i].first + "=" + pairs[i].second;
        out += "}";
    }
    if (!element.GetContent().empty())
        out += " \"" + WideToUtf8(CString(element.GetContent())) + "\"";
    if (element.HasChildren()) {
        out += " (";
        for (const CXmlElement* child = element.GetFirstChildElement(); child; child = child->GetNextSibling())
            out += (child == element.GetFirstChildElement() ? "" : ", ") + Describe(*child);
        out += ")";
    }
    return out;
}

int AttributeCount(const CXmlElement& element)
{
    CMapStringToString map;
    element.GetAttributes(map);
    return map.GetCount();
}

std::string Parsed(const char* utf8)
{
    CXmlDocument doc;
    EXPECT_TRUE(doc.Parse(Utf8ToWide(utf8)));
    return Describe(doc.m_root);
}

} // namespace

TEST(XmlDocumentTest, FolderAndPagesReadIntoATreeWithParentsAndAttributes)
{
    const CString text = _T("<site><folder name=\"Blog\"><page name=\"Design\" url=\"design.html\"/></folder>")
                         _T("<page name=\"Home\" url=\"index.html\" current_page=\"true\"/></site>");
    CXmlDocument doc;
    EXPECT_TRUE(doc.Parse(text));
    EXPECT_EQ(Describe(doc.m_root),
              "site ("
              "folder [name=\"Blog\"] {name=Blog} (page [name=\"Design\" url=\"design.html\"] {name=Design; url=design.html}), "
              "page [name=\"Home\" url=\"index.html\" current_page=\"true\"] {current_page=true; name=Home; url=index.html})");
    EXPECT_EQ(doc.m_pCurrent, &doc.m_root);
    EXPECT_EQ(doc.m_root.m_pParent, nullptr);
    CXmlElement* folder = doc.GetFirstChild(&doc.m_root);
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->m_pParent, &doc.m_root);
    CXmlElement* design = doc.GetFirstChild(folder);
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(design->m_pParent, folder);
    EXPECT_EQ(doc.GetSource(), text);
}

TEST(XmlDocumentTest, TolerantReadings)
{
    struct Case {
        const char* text;
        const char* tree;
    };
    const Case cases[] = {
        // A declaration is skipped; the line break after it is character data,
        // trimmed away, not part of the root's name.
        {"<?xml version=\"1.0\"?>\n<site>", "site"},
        // Comments and DOCTYPE declarations are skipped too.
        {"<site><page name=\"A\"/><!-- a comment --><page name=\"B\" url=\"b.html\"/></site>",
         "site (page [name=\"A\"] {name=A}, page [name=\"B\" url=\"b.html\"] {name=B; url=b.html})"},
        {"<!DOCTYPE site><site/>", "site"},
        // An empty-element tag and a start tag with its end tag give the same element.
        {"<site><page name=\"A\"/><page name=\"A\"></page></site>", "site (page [name=\"A\"] {name=A}, page [name=\"A\"] {name=A})"},
        // A space before the closing slash: the name alone, no attributes.
        {"<site><page /></site>", "site (page)"},
        // Only U+0020 splits the name from the attributes.
        {"<site><page\tname=\"A\"/></site>", "site (page\tname=\"A\")"},
        {"<site><page\nname=\"A\"/></site>", "site (page\nname=\"A\")"},
        // Entity references stay as written.
        {"<site><page name=\"R&amp;D &lt;1&gt; &#233;\"/></site>",
         "site (page [name=\"R&amp;D &lt;1&gt; &#233;\"] {name=R&amp;D &lt;1&gt; &#233;})"},
        // Missing end tags leave elements open: what follows goes inside.
        {"<site><folder name=\"F\"><page name=\"A\"><page name=\"B\"/></site>",
         "site (folder [name=\"F\"] {name=F} (page [name=\"A\"] {name=A} (page [name=\"B\"] {name=B})))"},
        // Extra end tags at the root change nothing; end tags are not matched.
        {"<site></site></site><page/></x>", "site (page)"},
        {"<site><folder></page><page/></site>", "site (folder, page)"},
        // No tag at all: an empty root.
        {"just some text", ""},
        {"", ""},
        // An attribute without "=" is dropped when nothing follows it; before
        // another attribute it becomes part of that one's name.
        {"<site><page name=\"A\" hidden/></site>", "site (page [name=\"A\" hidden] {name=A})"},
        {"<site><page hidden name=\"A\"/></site>", "site (page [hidden name=\"A\"] {hidden name=A})"},
        // A value without its closing quote runs to the end of the attribute text.
        {"<site><page name=\"A url=\"b\"/></site>", "site (page [name=\"A url=\"b\"] {name=A url=})"},
        {"<site><page name=\"Open/></site>", "site (page [name=\"Open] {name=Open})"},
        // Single quotes are not quotes: the value is taken from the next double quote.
        {"<site><page name='A' url=\"b.html\"/></site>", "site (page [name='A' url=\"b.html\"] {name=b.html})"},
        // A value without any quote runs to the end.
        {"<site><page name=A url=B/></site>", "site (page [name=A url=B] {name=A url=B})"},
        // A later equal name replaces the earlier value.
        {"<site><page name=\"A\" name=\"B\"/></site>", "site (page [name=\"A\" name=\"B\"] {name=B})"},
        // Names and values keep their case; white space around names goes.
        {"<Site><PAGE  Name = \"X\" /></Site>", "Site (PAGE [Name = \"X\"] {Name=X})"},
        // Character data: the last run before a tag, trimmed.
        {"<site> first <page/> last </site>", "site \"last\" (page)"},
        {"<site><page>  in the page  </page></site>", "site (page \"in the page\")"},
        // The root is the first start tag, even an empty-element one.
        {"<site/><page/>", "site (page)"},
        // A "<" inside a tag is dropped from the tag's text.
        {"<site><pa<ge/></site>", "site (page)"},
        // A ">" in character data closes a tag of its own, one without a
        // name: it opens an element with an empty name. The character data
        // goes on across it.
        {"<site>1 > 0</site>", "site ( \"1  0\")"},
        {"<site>a > b > c<page/></site>", "site ( ( (page)))"},
        // Text after the last ">" is never a tag.
        {"<site><page name=\"A\"", "site"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parsed(c.text), c.tree) << c.text;
}

TEST(XmlDocumentTest, DeclarationBeforeTheRootLeavesTheLineBreakAsCharacterData)
{
    CXmlDocument doc;
    doc.Parse(_T("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<site name=\"S\">\r\n</site>"));
    EXPECT_EQ(CString(doc.m_root.GetName()), CString(_T("site")));
    EXPECT_EQ(CString(doc.m_root.GetAttributeText()), CString(_T("name=\"S\"")));
    EXPECT_EQ(doc.m_root.GetAttribute(_T("name")), CString(_T("S")));
    EXPECT_TRUE(doc.m_root.GetContent().empty());
}

TEST(XmlDocumentTest, GetAttributeIsExactAndEmptyWhenAbsent)
{
    CXmlDocument doc;
    doc.Parse(_T("<site><page name=\"Home\" Url=\"index.html\" empty=\"\"/></site>"));
    CXmlElement* page = doc.GetFirstChild(&doc.m_root);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetAttribute(_T("name")), CString(_T("Home")));
    EXPECT_EQ(page->GetAttribute(_T("Url")), CString(_T("index.html")));
    EXPECT_EQ(page->GetAttribute(_T("url")), CString());
    EXPECT_EQ(page->GetAttribute(_T("NAME")), CString());
    EXPECT_EQ(page->GetAttribute(_T("missing")), CString());
    EXPECT_EQ(page->GetAttribute(_T("empty")), CString());
    EXPECT_EQ(AttributeCount(*page), 3);
}

TEST(XmlDocumentTest, ChildCursorWalksOneParentAtATime)
{
    CXmlDocument doc;
    doc.Parse(_T("<site><a><a1/><a2/></a><b/><c><c1/></c></site>"));
    std::string order;
    for (CXmlElement* child = doc.GetFirstChild(&doc.m_root); child; child = doc.GetNextChild(&doc.m_root)) {
        order += WideToUtf8(CString(child->GetName())) + " ";
        // A walk one level down uses the child's own cursor.
        for (CXmlElement* grandchild = doc.GetFirstChild(child); grandchild; grandchild = doc.GetNextChild(child))
            order += WideToUtf8(CString(grandchild->GetName())) + " ";
    }
    EXPECT_EQ(order, "a a1 a2 b c c1 ");
    EXPECT_EQ(doc.GetNextChild(&doc.m_root), nullptr);

    CXmlElement* b = doc.GetFirstChild(&doc.m_root);
    b = doc.GetNextChild(&doc.m_root);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(doc.GetFirstChild(b), nullptr);
    EXPECT_EQ(doc.GetNextChild(b), nullptr);
}

TEST(XmlDocumentTest, SecondParseReplacesEverything)
{
    CXmlDocument doc;
    doc.Parse(_T("<site a=\"1\"><page name=\"Old\"/> text </site>"));
    doc.Parse(_T("<other><folder name=\"New\"/></other>"));
    EXPECT_EQ(Describe(doc.m_root), "other (folder [name=\"New\"] {name=New})");
    EXPECT_EQ(doc.GetSource(), CString(_T("<other><folder name=\"New\"/></other>")));
    doc.Parse(_T("no tags"));
    EXPECT_EQ(Describe(doc.m_root), "");
    EXPECT_EQ(AttributeCount(doc.m_root), 0);
    EXPECT_EQ(doc.m_pCurrent, &doc.m_root);
    EXPECT_TRUE(doc.Parse(nullptr));
    EXPECT_TRUE(doc.GetSource().IsEmpty());
}

TEST(XmlDocumentTest, ClearEmptiesTheRoot)
{
    CXmlDocument doc;
    doc.Parse(_T("<site name=\"S\"> x <page/></site>"));
    doc.Clear();
    EXPECT_EQ(Describe(doc.m_root), "");
    EXPECT_EQ(AttributeCount(doc.m_root), 0);
    EXPECT_EQ(doc.GetFirstChild(&doc.m_root), nullptr);
    EXPECT_EQ(doc.m_pCurrent, &doc.m_root);
}

TEST(XmlDocumentTest, ParseTagClassifiesAndStrips)
{
    struct Case {
        const WCHAR* tag;
        CXmlDocument::TagKind kind;
        const WCHAR* text;
    };
    const Case cases[] = {
        {_T("<page name=\"a\">"), CXmlDocument::tagStart, _T("page name=\"a\"")},
        {_T("</page>"), CXmlDocument::tagEnd, _T("page")},
        {_T("<page/>"), CXmlDocument::tagEmpty, _T("page")},
        {_T("<page />"), CXmlDocument::tagEmpty, _T("page ")},
        {_T("<a href=\"x/y\">"), CXmlDocument::tagStart, _T("a href=\"x/y\"")},
        {_T("<!-- x -->"), CXmlDocument::tagSkipped, _T("")},
        {_T("<?xml?>"), CXmlDocument::tagSkipped, _T("")},
        {_T("</>"), CXmlDocument::tagEmpty, _T("")},
        {_T("<>"), CXmlDocument::tagStart, _T("")},
    };
    for (const Case& c : cases) {
        CString text = _T("left over");
        EXPECT_EQ(CXmlDocument::ParseTag(c.tag, text), c.kind) << WideToUtf8(CString(c.tag));
        if (c.kind != CXmlDocument::tagSkipped) {
            EXPECT_EQ(text, CString(c.text)) << WideToUtf8(CString(c.tag));
        }
    }
}

// The document's encoder is the base one (framework/base/EntityEncoding.h),
// over a text that ends at its zero.
TEST(XmlDocumentTest, EncodeEntitiesEncodesUpToTheZero)
{
    const WCHAR withZero[] = {'a', '<', 0, '>', 0};
    EXPECT_EQ(WideToUtf8(CXmlDocument::EncodeEntities(withZero)), "a&lt;");
    EXPECT_EQ(WideToUtf8(CXmlDocument::EncodeEntities(nullptr)), "");
}
