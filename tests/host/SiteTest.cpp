// site XML: the element tree as the module reads it.
#include "HostTool.h"

#include "framework/base/Convert.h"
#include "host/publish/SiteLimit.h"
#include "site/XmlDocument.h"

#include <algorithm>
#include <vector>

namespace {

const char kSite[] = "<?xml version=\"1.0\"?>\n<site><folder name=\"Blog\"><page name=\"Design\" url=\"design.html\"/>"
                     "</folder><page url=\"index.html\" name=\"H&amp;me\" current_page=\"true\">Hi</page></site>";

// The attributeText keeps the source text and order of a tag's attributes, while the attributes
// object is sorted by name: url, name, current_page in the source comes out as current_page, name,
// url. "&amp;" stays undecoded in both, and the XML declaration yields no element. The tree is one
// line that ends in a newline.
const char kSiteJson[] =
    R"({"name":"site","attributeText":"","content":"","attributes":{},"children":[)"
    R"({"name":"folder","attributeText":"name=\"Blog\"","content":"","attributes":{"name":"Blog"},"children":[)"
    R"({"name":"page","attributeText":"name=\"Design\" url=\"design.html\"","content":"",)"
    R"("attributes":{"name":"Design","url":"design.html"},"children":[]}]},)"
    R"({"name":"page","attributeText":"url=\"index.html\" name=\"H&amp;me\" current_page=\"true\"","content":"Hi",)"
    R"("attributes":{"current_page":"true","name":"H&amp;me","url":"index.html"},"children":[]}]})"
    "\n";

// Splits code units by shifting, so the bytes don't depend on the byte order of the machine. "<"
// (003C) becomes 3C 00 in little endian and 00 3C in big endian, behind the matching byte order
// mark.
std::string Utf16(const std::string& utf8, bool bigEndian)
{
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    const CString wide = Utf8ToWide(utf8);
    for (WCHAR c : wide.Str()) {
        char hi = static_cast<char>(c >> 8);
        char lo = static_cast<char>(c & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

} // namespace

TEST_F(HostToolTest, SitePrintsTheElementTree)
{
    const std::pair<const char*, std::string> inputs[] = {
        {"UTF-8", kSite},
        {"UTF-8 with BOM", std::string("\xEF\xBB\xBF") + kSite},
        {"UTF-16LE", Utf16(kSite, false)},
        {"UTF-16BE", Utf16(kSite, true)},
    };
    // The same JSON is expected for the four encodings, so neither a byte order mark nor the
    // encoding may leave a trace in the tree. The bytes travel as std::string because the UTF-16
    // forms contain zero bytes.
    for (const auto& [name, bytes] : inputs) {
        SCOPED_TRACE(name);
        Write("site.xml", bytes);
        ProcessResult result = Run({"site", "site.xml"});
        EXPECT_SUCCESS(result);
        EXPECT_EQ(result.out, kSiteJson);
    }
    // Two bytes of mark and one of text make three, so the last code unit is half missing. With
    // "-" the message names standard input instead of a file.
    EXPECT_FAILURE(Run({"site", "-"}, "\xFF\xFE<"), 1, "standard input: UTF-16 text with an odd number of bytes");
}

TEST_F(HostToolTest, SitePrintsTreesOfAnyDepth)
{
    // Unclosed tags nest each element in the one before.
    const int depth = 100000;
    std::string xml;
    for (int i = 0; i < depth; ++i)
        xml += "<a>";
    ProcessResult result = Run({"site", "-"}, xml);
    EXPECT_SUCCESS(result);
    const std::string element = R"({"name":"a","attributeText":"","content":"","attributes":{},"children":[)";
    // An element prints its 72-byte opening and the two bytes "]}", with no commas because there
    // are no siblings; the 1 is the final newline. 100,000 levels give 7,400,001 bytes.
    EXPECT_EQ(result.out.size(), depth * (element.size() + 2) + 1);
    EXPECT_EQ(result.out.substr(result.out.size() - 5), "]}]}\n");
}

namespace {

// Counts the root too, so a document without elements gives 1. The explicit stack keeps the walk
// from recursing on deep trees; it holds borrowed pointers, and the order of visits doesn't affect
// the count.
size_t CountTreeElements(const CXmlElement& root)
{
    size_t count = 0;
    std::vector<const CXmlElement*> open{&root};
    while (!open.empty()) {
        const CXmlElement* element = open.back();
        open.pop_back();
        ++count;
        for (const CXmlElement* child = element->GetFirstChildElement(); child; child = child->GetNextSibling())
            open.push_back(child);
    }
    return count;
}

} // namespace

// The tool's count of a text's elements is the reader's, for tags of one "<".
TEST(SiteLimitTest, CountsTheElementsTheReaderMakes)
{
    // A stray ">" after the root's tag counts as an element: "<site>>>>" gives 1 + 3 = 4, and
    // "<site>text > more<a>" gives 3. Comments and the XML declaration add nothing.
    const struct {
        const char* text;
        size_t nElements;
    } cases[] = {
        {"", 1},
        {">>>>", 1},
        {"<site>", 1},
        {"<site>>>>", 4},
        {"<site><page/><page></page></site>", 3},
        {"<?xml version=\"1.0\"?><!-- c --><site><page/></site>", 2},
        {"< x><site></>", 2},
        {"<site><a/><b/ ></c></>", 4},
        {"<site>text > more<a>", 3},
        {"<site><!DOCTYPE x><?pi?></a/>", 2},
        {"<>< >text<site><a>", 2},
    };
    // Both counts are held against a written number, not just against one another, so a mistake
    // common to both still shows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const CString text = Utf8ToWide(c.text);
        CXmlDocument document;
        document.Parse(text);
        EXPECT_EQ(CountTreeElements(document.m_root), c.nElements);
        EXPECT_EQ(CountSiteElements(text.view()), c.nElements);
    }
}

TEST_F(HostToolTest, SiteOfMoreElementsThanTheLimitIsRefused)
{
    // The menu must exist, so that the publish runs below fail over the site and not over a
    // missing menu.
    EXPECT_SUCCESS(Run({"new", "menu.bin"}));
    // 200,000 elements at any size; one per 20 bytes of a larger file.
    const std::string atLimit = "<site>" + std::string(199999, '>');
    // One ">" more than the text at the limit: 1 + 200,000 = 200,001 elements.
    const std::string overLimit = "<site>" + std::string(200000, '>');
    std::string large = "<site>";
    for (int i = 0; i < 100000; ++i)
        large += "<page name=\"p\"/>>>>";
    Write("site.xml", atLimit);
    EXPECT_SUCCESS(Run({"site", "site.xml"}));
    for (const std::string& text : {overLimit, large}) {
        Write("site.xml", text);
        // The twentieth of the size takes over above 4,000,000 bytes. The large text has 6 +
        // 100,000 * 19 = 1,900,006 bytes, which would allow 95,000, so 200,000 applies.
        const size_t limit = std::max<size_t>(200000, text.size() / 20);
        const std::string err = "site.xml: the site structure has " + std::to_string(CountSiteElements(Utf8ToWide(text).view())) +
                                " elements, more than " + std::to_string(limit) + " (one per 20 bytes, or 200000 at any size)";
        EXPECT_FAILURE(Run({"site", "site.xml"}), 1, err);
        EXPECT_FAILURE(Run({"publish", "menu.bin", "--out", "out", "--site", "site.xml"}), 1, err);
    }
    // Publishing must refuse the site before it creates the output folder.
    EXPECT_FALSE(Exists("out"));
}
