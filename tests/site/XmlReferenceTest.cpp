// The reader against a literal, character-by-character reading of its
// algorithm (two working strings, a flag, the tag classified when ">"
// arrives) on many generated texts, most of them malformed: the reader scans
// slices of the text instead, and must build the very same trees.
#include "site/XmlDocument.h"

#include "framework/base/Convert.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// One node of the expected tree. Each node owns its children through unique_ptr, so a growing
// vector moves the pointers but not the nodes, and the raw parent pointers stay valid as long as
// the root does not move.
struct RefElement {
    CString name;
    CString attributes;
    std::vector<std::pair<CString, CString>> pairs; // in the order first set
    CString content;
    RefElement* parent = nullptr;
    std::vector<std::unique_ptr<RefElement>> children;

    // A repeated key gets its new value in its old place, so name="A" name="B" leaves the single
    // pair name=B. The place matters, as both descriptions list the pairs in sequence and are
    // compared as text.
    void Set(const CString& key, const CString& value)
    {
        for (auto& pair : pairs) {
            if (pair.first == key) {
                pair.second = value;
                return;
            }
        }
        pairs.emplace_back(key, value);
    }
};

// Every round takes one name and value, and ends beyond the "=" it found, so the loop always
// advances. For name='A' url="b.html" the first "=" is at 4 but the next double quote is at 13, so
// the name gets b.html and url is passed over.
void RefAttributes(RefElement& element, const CString& text)
{
    int pos = 0;
    const int length = text.GetLength();
    while (pos < length) {
        const int equals = text.Find('=', pos);
        // The rest has no "=", so a trailing word such as hidden yields no pair.
        if (equals < 0)
            return;
        CString name = text.Mid(pos, equals - pos);
        name.Trim();
        // Three cases: both quotes found, the value ends with the closing one; no closing quote,
        // it runs from the opening one to the end; no quote at all, it runs from just after the
        // "=" to the end.
        const int open = text.Find('"', equals);
        const int close = open < 0 ? -1 : text.Find('"', open + 1);
        const int start = open < 0 ? equals + 1 : open;
        const int end = close < 0 ? length : close + 1;
        CString value = text.Mid(start, end - start);
        // For an empty value, "", this loop already removes both quotes, hence the emptiness check
        // in the next one.
        while (!value.IsEmpty() && value[0] == '"')
            value = value.Mid(1);
        while (!value.IsEmpty() && value[value.GetLength() - 1] == '"')
            value = value.Left(value.GetLength() - 1);
        element.Set(name, value);
        pos = end;
    }
}

// A text that starts with a space gives an empty name. Without a space the attributes and pairs
// are left as they were.
void RefSplit(RefElement& element, const CString& text)
{
    const int space = text.Find(' ');
    if (space < 0) {
        element.name = text;
        return;
    }
    element.name = text.Left(space);
    element.attributes = text.Mid(space + 1);
    element.attributes.Trim();
    RefAttributes(element, element.attributes);
}

// A start tag opens an element, an end tag steps up to the parent, and an empty one does both. A
// skipped tag adds nothing to the tree.
enum class RefKind { start, end, empty, skipped };

// A tag's kind and text, the rule read as written: one code unit at a time,
// the first of its cases that matches applies, and the unit becomes the
// previous one.
RefKind RefParseTag(const CString& tag, CString& text)
{
    text.Empty();
    RefKind kind = RefKind::start;
    WCHAR previous = 0;
    for (int i = 0; i < tag.GetLength(); ++i) {
        const WCHAR ch = tag[i];
        // Text gathered before this point stays in the output, as the "a" of <a<!b> does, so
        // callers must not use it for a skipped tag.
        if (previous == '<' && (ch == '!' || ch == '?'))
            return RefKind::skipped;
        if (previous == '<' && ch == '/') {
            kind = RefKind::end;
        } else if (previous == '/' && ch == '>') {
            // Drops the slash added one step earlier. A slash right after "<" was never added, so
            // <ab</> loses its "b" instead, and </> has nothing to drop.
            if (!text.IsEmpty())
                text = text.Left(text.GetLength() - 1);
            kind = RefKind::empty;
        } else if (ch != '<' && ch != '>') {
            text += ch;
        }
        previous = ch;
    }
    return kind;
}

// Fills a fresh root; nothing in it is cleared first. Whatever follows the last bracket is lost,
// since data reaches an element only at a "<" and a tag is read only at a ">".
void RefParse(RefElement& root, const CString& source)
{
    RefElement* current = &root;
    CString tag;
    CString data;
    bool inTag = false;
    for (int i = 0; i < source.GetLength(); ++i) {
        const WCHAR ch = source[i];
        if (ch == '<') {
            tag += ch;
            // Each "<" overwrites the content, even with an empty run. In <page> text
            // <bookmark/></page> the page first holds "text", then the empty run before </page>
            // replaces it.
            current->content = data;
            current->content.Trim();
            data.Empty();
            inTag = true;
        } else if (ch == '>') {
            tag += ch;
            CString text;
            const RefKind kind = RefParseTag(tag, text);
            tag.Empty();
            inTag = false;
            if (kind == RefKind::start || kind == RefKind::empty) {
                // An empty name marks the root as not yet filled. After <> the next start tag
                // therefore fills the root too, rather than adding a child.
                if (root.name.IsEmpty()) {
                    RefSplit(root, text);
                } else {
                    auto element = std::make_unique<RefElement>();
                    element->parent = current;
                    RefSplit(*element, text);
                    current->children.push_back(std::move(element));
                    current = current->children.back().get();
                }
            }
            // The root has no parent, so surplus end tags leave the position there. Names are not
            // compared: any end tag closes the innermost open element.
            if ((kind == RefKind::end || kind == RefKind::empty) && current->parent)
                current = current->parent;
        } else if (inTag) {
            tag += ch;
        } else {
            // The run is not cleared at ">", so it continues across a lone ">" or a stray closing
            // bracket until the next "<".
            data += ch;
        }
    }
}

// The quotes keep neighbouring fields apart and make empty ones and outer white space visible in a
// failure message.
std::string Quote(const CString& s)
{
    return "\"" + WideToUtf8(s) + "\"";
}

// Must produce the same format as DescribeReal, character for character, since the tests compare
// only these strings.
std::string DescribeRef(const RefElement& e)
{
    std::string out = Quote(e.name) + Quote(e.attributes) + "{";
    for (const auto& pair : e.pairs)
        out += Quote(pair.first) + "=" + Quote(pair.second) + ";";
    out += "}" + Quote(e.content) + "(";
    for (const auto& child : e.children)
        out += DescribeRef(*child) + ",";
    return out + ")";
}

// Also checks what the string alone would not show: the lookup by key and the parent links. A
// mismatch inserts a bracketed note that DescribeRef has no counterpart for, so the comparison
// fails.
std::string DescribeReal(const CXmlElement& e)
{
    std::string out = Quote(CString(e.GetName())) + Quote(CString(e.GetAttributeText())) + "{";
    CMapStringToString map;
    e.GetAttributes(map);
    POSITION pos = map.GetStartPosition();
    while (pos) {
        CString key;
        CString value;
        map.GetNextAssoc(pos, key, value);
        out += Quote(key) + "=" + Quote(value) + ";";
        if (e.GetAttribute(key) != value)
            out += "[lookup differs]";
    }
    out += "}" + Quote(CString(e.GetContent())) + "(";
    for (const CXmlElement* c = e.GetFirstChildElement(); c; c = c->GetNextSibling()) {
        if (c->m_pParent != &e)
            out += "[wrong parent]";
        out += DescribeReal(*c) + ",";
    }
    return out + ")";
}

// A small deterministic generator (xorshift), so that a failure repeats.
struct Random {
    // Must not start at zero, because shifts and exclusive ors would keep it there and every
    // number would be 0.
    uint64_t state;
    uint32_t Next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<uint32_t>(state >> 16);
    }
};

} // namespace

// The reference's own classification, written out: the usual tags, and the
// odd ones that the generated texts make (a ">" alone, several "<").
TEST(XmlReferenceTest, ReferenceClassifiesTagsAsWritten)
{
    const struct {
        const WCHAR* tag;
        RefKind kind;
        const WCHAR* text;
    } cases[] = {
        {_T("<page name=\"a\">"), RefKind::start,   _T("page name=\"a\"")},
        {_T("</page>"),            RefKind::end,     _T("page")},
        {_T("<page/>"),            RefKind::empty,   _T("page")},
        {_T("<page />"),           RefKind::empty,   _T("page ")},
        {_T("<!-- x -->"),         RefKind::skipped, _T("")},
        {_T("<?xml?>"),            RefKind::skipped, _T("")},
        {_T("</>"),                RefKind::empty,   _T("")},
        {_T("<>"),                 RefKind::start,   _T("")},
        {_T(">"),                  RefKind::start,   _T("")},
        {_T("<<a>"),               RefKind::start,   _T("a")},
        {_T("<a<b>"),              RefKind::start,   _T("ab")},
        {_T("<ab</>"),             RefKind::empty,   _T("a")},
        {_T("</a/>"),              RefKind::empty,   _T("a")},
        {_T("<//>"),               RefKind::empty,   _T("")},
        {_T("<a/b>"),              RefKind::start,   _T("a/b")},
        {_T("<a<!b>"),             RefKind::skipped, _T("")},
        {_T("<a <?b>"),            RefKind::skipped, _T("")},
    };
    for (const auto& c : cases) {
        // Filled beforehand to show that RefParseTag empties the text itself.
        CString text = _T("left over");
        EXPECT_EQ(RefParseTag(c.tag, text), c.kind) << WideToUtf8(CString(c.tag));
        if (c.kind != RefKind::skipped) {
            EXPECT_EQ(WideToUtf8(text), WideToUtf8(CString(c.text))) << WideToUtf8(CString(c.tag));
        }
    }
}

TEST(XmlReferenceTest, SameTreesAsTheCharacterByCharacterReading)
{
    // Pieces that make the rules meet: brackets in every place, slashes,
    // declarations, quotes, equals signs, all kinds of white space.
    const char* const pieces[] = {"<", ">", "/", "!", "?", "=", "\"", "'", " ", "  ", "\t", "\r\n", "a", "bc", "x y",
                                  "<page", "<page ", "name=\"", "url=", "</", "/>", "<!--", "-->", "<?xml", "?>",
                                  "&amp;", "\xC3\xA9", "current_page=\"true\""};
    const int pieceCount = static_cast<int>(sizeof(pieces) / sizeof(pieces[0]));
    Random random{0x9E3779B97F4A7C15ull};
    CXmlDocument doc; // reused: every parse must replace the tree
    for (int round = 0; round < 4000; ++round) {
        std::string text;
        const int length = 1 + static_cast<int>(random.Next() % 40);
        // Between 1 and 40 pieces are joined. The two-byte character is one piece, so the text
        // stays valid UTF-8 in any order.
        for (int i = 0; i < length; ++i)
            text += pieces[random.Next() % pieceCount];
        const CString wide = Utf8ToWide(text);
        // New in each round, because RefParse would add to an old tree.
        RefElement root;
        RefParse(root, wide);
        doc.Parse(wide);
        // Stops at the first difference and prints the text that caused it.
        ASSERT_EQ(DescribeReal(doc.m_root), DescribeRef(root)) << "text: " << text;
    }
}

// Covers ordinary input, which random pieces rarely form: a declaration, a comment, nesting and
// line breaks between tags.
TEST(XmlReferenceTest, SameTreeForAWellFormedSite)
{
    const CString text = _T("<?xml version=\"1.0\"?>\r\n<site a=\"1\">\r\n <!-- pages -->\r\n")
                         _T(" <folder name=\"F\">\r\n  <page name=\"P\" url=\"p.html\"> text <bookmark name=\"b\"/></page>\r\n")
                         _T(" </folder>\r\n <page name=\"Q\" current_page=\"TRUE\"/>\r\n</site>\r\n");
    RefElement root;
    RefParse(root, text);
    CXmlDocument doc;
    doc.Parse(text);
    EXPECT_EQ(DescribeReal(doc.m_root), DescribeRef(root));
}
