// site XML: the element tree as the module reads it.
#include "HostTool.h"

#include "framework/base/Convert.h"

namespace {

const char kSite[] = "<?xml version=\"1.0\"?>\n<site><folder name=\"Blog\"><page name=\"Design\" url=\"design.html\"/>"
                     "</folder><page url=\"index.html\" name=\"H&amp;me\" current_page=\"true\">Hi</page></site>";

const char kSiteJson[] =
    R"({"name":"site","attributeText":"","content":"","attributes":{},"children":[)"
    R"({"name":"folder","attributeText":"name=\"Blog\"","content":"","attributes":{"name":"Blog"},"children":[)"
    R"({"name":"page","attributeText":"name=\"Design\" url=\"design.html\"","content":"",)"
    R"("attributes":{"name":"Design","url":"design.html"},"children":[]}]},)"
    R"({"name":"page","attributeText":"url=\"index.html\" name=\"H&amp;me\" current_page=\"true\"","content":"Hi",)"
    R"("attributes":{"current_page":"true","name":"H&amp;me","url":"index.html"},"children":[]}]})"
    "\n";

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

TEST_F(HostTool, SitePrintsTheElementTree)
{
    const std::pair<const char*, std::string> inputs[] = {
        {"UTF-8", kSite},
        {"UTF-8 with BOM", std::string("\xEF\xBB\xBF") + kSite},
        {"UTF-16LE", Utf16(kSite, false)},
        {"UTF-16BE", Utf16(kSite, true)},
    };
    for (const auto& [name, bytes] : inputs) {
        SCOPED_TRACE(name);
        Write("site.xml", bytes);
        ProcessResult result = Run({"site", "site.xml"});
        EXPECT_SUCCESS(result);
        EXPECT_EQ(result.out, kSiteJson);
    }
    EXPECT_FAILURE(Run({"site", "-"}, "\xFF\xFE<"), 1, "standard input: UTF-16 text with an odd number of bytes");
}

TEST_F(HostTool, SitePrintsTreesOfAnyDepth)
{
    // Unclosed tags nest each element in the one before.
    const int depth = 100000;
    std::string xml;
    for (int i = 0; i < depth; ++i)
        xml += "<a>";
    ProcessResult result = Run({"site", "-"}, xml);
    EXPECT_SUCCESS(result);
    const std::string element = R"({"name":"a","attributeText":"","content":"","attributes":{},"children":[)";
    EXPECT_EQ(result.out.size(), depth * (element.size() + 2) + 1);
    EXPECT_EQ(result.out.substr(result.out.size() - 5), "]}]}\n");
}
