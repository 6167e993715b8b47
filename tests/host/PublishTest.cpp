// publish MENU --out DIR: the host's road into a page.
#include "HostTool.h"
#include "TestUtil.h"

#include "extension/OrvaneExtension.h"
#include "host/files/HostError.h"
#include "host/module/Resources.h"

#include "framework/base/Convert.h"
#include "host/files/TextEncoding.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

// A stand-in for the web resources, under their published names.
void WriteResources(const HostToolTest& tool)
{
    std::filesystem::create_directories(tool.m_dir / "res");
    tool.Write("res/jquery-1.11.1.min.js", "/*jq*/");
    tool.Write("res/jquery.ui.effect.min.js", "/*fx*/");
    tool.Write("res/fontawesome-webfont.ttf", "TTF");
    tool.Write("res/font-awesome.min.css", "/*fa*/@font-face{src:url('../fonts/f.woff2')}.fa{x}");
}

const char kSite[] = R"(<site>
<page name="Up" url="up.html">
  <page name="Before" url="before.html"/>
  <folder name="F"/>
  <page name="Here" url="here.html" current_page="True">
    <bookmark name="b"/>
    <folder name="Sub"><page name="Deep" url="deep.html"/></folder>
  </page>
  <page name="After" url="after.html"/>
</page>
</site>)";

const char kSpecialLinks[] = R"({"easing": 3, "items": [
  {"text": "1", "url": "smartlink://back"}, {"text": "2", "url": "smartlink://close"},
  {"text": "3", "url": "smartlink://print"}, {"text": "4", "url": "smartlink://reload"},
  {"text": "5", "url": "smartlink://parent"}, {"text": "6", "url": "smartlink://child"},
  {"text": "7", "url": "smartlink://next"}, {"text": "8", "url": "smartlink://previous"},
  {"text": "9", "url": "mailto:x@example.com", "icon": "home"}, {"text": "10", "url": "smartlink://Back"}
], "breakpoints": {"768": "14"}})";

} // namespace

TEST_F(HostToolTest, PublishWritesACompletePage)
{
    WriteResources(*this);
    Write("menu.json", kSpecialLinks);
    Write("site.xml", kSite);
    EXPECT_SUCCESS(Run({"import", "menu.json", "menu.bin"}));

    ProcessResult result = Run({"publish", "menu.bin", "--out", "site", "--resources", "res", "--site", "site.xml",
                                "--name", "nav", "--breakpoints", "768:768,-1:1200"});
    EXPECT_SUCCESS(result);
    EXPECT_EQ(result.out, (std::filesystem::path("site") / "index.html").string() + "\n");

    std::string page = Read("site/index.html");
    EXPECT_EQ(page.rfind("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n", 0), 0u);
    EXPECT_NE(page.find("<title>nav</title>\r\n"
                        "<link rel=\"stylesheet\" href=\"font-awesome.min.css\">\r\n"
                        "<script src=\"jquery-1.11.1.min.js\"></script>\r\n"
                        "<script src=\"jquery.ui.effect.min.js\"></script>\r\n"
                        "<style>\r\n"),
              std::string::npos);
    // The widest media query first, so that the narrowest one that applies wins.
    EXPECT_NE(page.find("@media (max-width: 1200px)\r\n{\r\n#nav\r\n{\r\n   font-size: 13px;\r\n}\r\n}\r\n"
                        "@media (max-width: 768px)\r\n{\r\n#nav\r\n{\r\n   font-size: 19px;\r\n}\r\n}\r\n"
                        "</style>\r\n</head>\r\n<body>\r\n<div id=\"nav\" class=\"nav\">\r\n"),
              std::string::npos);
    EXPECT_NE(page.find("<script>\r\n$(document).ready(function()\r\n{\r\n   $('.nav "), std::string::npos);
    const std::string end = "\r\n});\r\n</script>\r\n</body>\r\n</html>\r\n";
    EXPECT_EQ(page.substr(page.size() - end.size()), end);
    EXPECT_EQ(page.find("$ID$"), std::string::npos);

    const std::vector<std::string> expectedLinks = {
        "font-awesome.min.css",      "javascript:history.back()", "javascript:window.close()",
        "javascript:window.print()", "javascript:location.reload()", "up.html", "deep.html", "after.html",
        "before.html",               "mailto:x@example.com",      "smartlink://Back",
    };
    EXPECT_EQ(Links(page), expectedLinks);

    EXPECT_EQ(Read("site/jquery-1.11.1.min.js"), "/*jq*/");
    EXPECT_EQ(Read("site/jquery.ui.effect.min.js"), "/*fx*/");
    EXPECT_EQ(Read("site/fontawesome-webfont.ttf"), "TTF");
    EXPECT_EQ(Read("site/font-awesome.min.css"),
              "@font-face{font-family:'FontAwesome';src:url('fontawesome-webfont.ttf') format('truetype');"
              "font-weight:normal;font-style:normal}\n/*fa*/.fa{x}");
}

// A menu that links one relation alone still has the site walked for it:
// each relation is known as one, not only the first of them.
TEST_F(HostToolTest, PublishResolvesAMenuOfOneRelation)
{
    WriteResources(*this);
    Write("site.xml", kSite);
    const struct {
        const char* link;
        const char* published;
    } cases[] = {
        {"smartlink://parent",   "up.html"},
        {"smartlink://child",    "deep.html"},
        {"smartlink://next",     "after.html"},
        {"smartlink://previous", "before.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        Write("menu.json", std::string(R"({"items": [{"url": ")") + c.link + "\"}]}");
        EXPECT_SUCCESS(Run({"import", "menu.json", "menu.bin"}));
        std::filesystem::remove_all(m_dir / "site");
        EXPECT_SUCCESS(Run({"publish", "menu.bin", "--out", "site", "--resources", "res", "--site", "site.xml"}));
        EXPECT_EQ(Links(Read("site/index.html")), std::vector<std::string>{c.published});
    }
}

TEST_F(HostToolTest, PublishResolvesPageLinksToHashWithoutAPage)
{
    WriteResources(*this);
    Write("menu.json", R"({"items": [{"url": "smartlink://parent"}, {"url": "smartlink://child"},
                                     {"url": "smartlink://next"}, {"url": "smartlink://previous"}]})");
    EXPECT_SUCCESS(Run({"import", "menu.json", "menu.bin"}));
    const char* sites[] = {
        "",                                                                   // no site structure
        "<site><page name=\"A\" url=\"a.html\"/></site>",                     // no current page
        "<site><page name=\"A\" current_page=\"true\"><page name=\"B\"/></page><page name=\"C\"/></site>", // no urls
    };
    for (const char* site : sites) {
        SCOPED_TRACE(site);
        Write("site.xml", site);
        std::filesystem::remove_all(m_dir / "site");
        EXPECT_SUCCESS(Run({"publish", "menu.bin", "--out", "site", "--resources", "res", "--site", "site.xml"}));
        EXPECT_EQ(Links(Read("site/index.html")), (std::vector<std::string>{"#", "#", "#", "#"}));
    }
}

TEST_F(HostToolTest, PublishWithAMissingResourceWritesNothing)
{
    std::filesystem::create_directories(m_dir / "empty");
    EXPECT_SUCCESS(Run({"new", "menu.bin"}));
    EXPECT_FAILURE(Run({"publish", "menu.bin", "--out", "site", "--resources", "empty"}), 1,
                   "empty: the web resource jquery-1.11.1.min.js is missing");
    EXPECT_FALSE(Exists("site"));
}

// The resources that set-up installs from npm, found through package.json.
TEST_F(HostToolTest, PublishFindsTheInstalledResources)
{
    Write("menu.json", R"({"easing": 3, "items": [{"text": "A", "icon": "home"}]})");
    EXPECT_SUCCESS(Run({"import", "menu.json", "menu.bin"}));
    ProcessResult result = Run({"publish", "menu.bin", "--out", "site"});
    if (result.nExitCode == 1 && result.err.find("is missing") != std::string::npos)
        GTEST_SKIP() << "the npm resources are not installed: " << result.err;
    EXPECT_SUCCESS(result);
    for (const char* name : {"jquery-1.11.1.min.js", "jquery.ui.effect.min.js", "fontawesome-webfont.ttf",
                             "font-awesome.min.css"})
        EXPECT_GT(Read(std::string("site/") + name).size(), 1000u) << name;
    // The effects script as a browser loads it: without the line that needs Node.
    EXPECT_EQ(Read("site/jquery.ui.effect.min.js").find("require("), std::string::npos);
    EXPECT_EQ(Read("site/font-awesome.min.css").find("../fonts/"), std::string::npos);
}

// A project from someone else cannot put markup or script into the page: the
// font name stays inside its CSS string and the icon name inside its class.
// Lone surrogates leave the tool as U+FFFD, never as bytes that are not UTF-8.
TEST_F(HostToolTest, HostileTextsStayInsideTheirPlaces)
{
    WriteResources(*this);
    Write("menu.json", R"json({"fontName": "\"}</style><script>alert(1)</script>\ud800",
        "items": [{"text": "a\udc00", "url": "p\ud800.html", "target": "_\udfff"}]})json");
    EXPECT_SUCCESS(Run({"import", "menu.json", "menu.bin"}));
    // The import takes catalogue names only; a record may hold any icon text.
    const std::string record = Read("menu.bin");
    COrvaneExtension object;
    Load(Bytes(record.begin(), record.end()), object);
    object.m_arrItems.ElementAt(0).m_strIcon = _T("x\" onmouseover=\"alert(2)");
    const Bytes hostile = Store(object);
    Write("menu.bin", std::string(hostile.begin(), hostile.end()));
    EXPECT_SUCCESS(Run({"publish", "menu.bin", "--out", "site", "--resources", "res"}));
    const std::string page = Read("site/index.html");
    const std::string fffd = "\xEF\xBF\xBD";
    EXPECT_NE(page.find("   font-family: \"\\\"}\\3C /style>\\3C script>alert(1)\\3C /script>" + fffd + "\";\r\n"),
              std::string::npos);
    EXPECT_NE(page.find("<li><a href=\"p" + fffd + ".html\" target=\"_" + fffd +
                        "\"><i class=\"fa fa-x&quot; onmouseover=&quot;alert(2) panel-icon\">&nbsp;</i>a&#65533;</a></li>"),
              std::string::npos)
        << page;
    EXPECT_EQ(page.find("<script>alert"), std::string::npos);
    EXPECT_EQ(page.find("\xED"), std::string::npos); // no encoded surrogate
}

// The current page is the module's: the first element of any tag name marked
// current_page, as the item dialog finds it. Its address is the attribute's
// text, decoded once and encoded once as the script's attribute.
TEST_F(HostToolTest, PublishTakesTheModulesCurrentPage)
{
    WriteResources(*this);
    Write("menu.json", R"({"items": [{"url": "smartlink://parent"}, {"url": "smartlink://child"},
                                     {"url": "smartlink://next"}, {"url": "smartlink://previous"}]})");
    EXPECT_SUCCESS(Run({"import", "menu.json", "menu.bin"}));
    const struct {
        const char* site;
        std::vector<std::string> links;
        const char* current; // data-current as written, or null for none
    } cases[] = {
        // A folder marked current, before a page marked current: the folder counts.
        {R"(<site><page url="up.html"><page url="before.html"/>
              <folder current_page="true"><page url="in.html"/></folder>
              <page url="after.html" current_page="true"/></page></site>)",
         {"up.html", "in.html", "after.html", "before.html"}, nullptr},
        {R"(<site><page url="a.html"/><page url="a&amp;b.html?x=1&amp;y=2" current_page="TRUE"/></site>)",
         {"#", "#", "#", "a.html"}, "a&amp;b.html?x=1&amp;y=2"},
        {R"(<site><page url="&#x61;&lt;b.html" current_page="true"/></site>)", {"#", "#", "#", "#"},
         "a&lt;b.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.site);
        Write("site.xml", c.site);
        std::filesystem::remove_all(m_dir / "site");
        EXPECT_SUCCESS(Run({"publish", "menu.bin", "--out", "site", "--resources", "res", "--site", "site.xml",
                            "--accessible"}));
        const std::string page = Read("site/index.html");
        std::vector<std::string> links = Links(page);
        EXPECT_EQ(std::vector<std::string>(links.begin(), links.begin() + 4), c.links);
        const size_t at = page.find("data-current=\"");
        const std::string current = at == std::string::npos ? "(none)" : page.substr(at + 14, page.find('"', at + 14) - at - 14);
        EXPECT_EQ(current, c.current ? c.current : "(none)");
    }
}

namespace fs = std::filesystem;

// The build tree's resource list may name files of node_modules only: a path
// that is absolute, climbs out or goes out through a link is refused.
TEST(Resources, ManifestPathsStayInsideNodeModules)
{
    const fs::path dir = fs::temp_directory_path() / "tresslin-manifest-paths";
    fs::remove_all(dir);
    fs::create_directories(dir / "node_modules" / "pkg");
    fs::create_directories(dir / "outside");
    std::ofstream(dir / "node_modules" / "pkg" / "a.js") << "/*a*/";
    std::ofstream(dir / "outside" / "b.js") << "/*b*/";
    const bool bLink = [&] {
        std::error_code error;
        fs::create_directory_symlink(dir / "outside", dir / "node_modules" / "out", error);
        return !error;
    }();
    auto manifest = [&](const std::string& from) {
        std::ofstream(dir / "package.json") << R"({"tresslinResources": {"files": {"x.js": {"from": ")" + from + R"("}}}})";
        return Resources::FromManifest(dir / "package.json");
    };
    EXPECT_EQ(manifest("pkg/a.js").Read("x.js"), std::optional<std::string>("/*a*/"));
    const std::string absolute = (dir / "outside" / "b.js").generic_string();
    for (const std::string& from : {absolute, std::string("../outside/b.js"), std::string("pkg/../../outside/b.js"),
                                    std::string(""), std::string(bLink ? "out/b.js" : "")}) {
        SCOPED_TRACE(from);
        try {
            manifest(from);
            ADD_FAILURE() << "accepted";
        } catch (const InputError& e) {
            EXPECT_EQ(std::string(e.what()), (dir / "package.json").string() + ": tresslinResources.files.x.js: \"" +
                                                 from + "\" is not a file under node_modules");
        }
    }
    fs::remove_all(dir);
}

#ifndef _WIN32
// A tool outside the build tree (installed or unpacked) never reads a build
// tree's resource link, even one planted beside it: it looks for its
// installed resources and names the folder.
TEST_F(HostToolTest, AToolOutsideTheBuildTreeIgnoresAPlantedResourceLink)
{
    const fs::path tool = m_dir / "unpacked" / "bin";
    fs::create_directories(tool);
    for (const char* file : {"tresslin", "libtresslin.so", "libtresslinfw.so"})
        fs::copy_file(TestExecutableDirectory() / file, tool / file);
    Write("unpacked/bin/tresslin-build-resources.txt", "../../evil/package.json\n");
    fs::create_directories(m_dir / "evil" / "node_modules");
    Write("evil/package.json",
          R"({"tresslinResources": {"files": {"jquery-1.11.1.min.js": {"from": "planted.js"}}}})");
    Write("evil/node_modules/planted.js", "/*planted*/");
    EXPECT_SUCCESS(RunProcess(tool / "tresslin", {"new", "menu.bin"}, m_dir, ""));
    ProcessResult result = RunProcess(tool / "tresslin", {"publish", "menu.bin", "--out", "site"}, m_dir, "");
    EXPECT_FAILURE(result, 1, (m_dir / "unpacked" / "share" / "tresslin" / "resources").string() +
                                  ": the web resource jquery-1.11.1.min.js is missing");
    EXPECT_FALSE(Exists("site/jquery-1.11.1.min.js"));
}
#endif

// The page's texts are converted with "$ID$" replaced on the way: the same
// bytes as the replace on the module's text followed by the conversion.
TEST(PageTextsTest, Utf8WithIdIsTheReplaceThenTheConversion)
{
    const char16_t pair[] = {0xD83D, 0xDE00, 0};
    const char16_t lone[] = {0xD83D, 'x', 0xDE00, 0};
    const struct {
        std::u16string text;
        const char* utf8;
    } cases[] = {
        {u"", ""},
        {u"$ID$", "nav"},
        {u"<div id=\"$ID$\" class=\"$ID$\">", "<div id=\"nav\" class=\"nav\">"},
        {u"$I$ID$ID$", "$InavID$"},
        {u"$ID", "$ID"},
        {u"$$ID$$", "$nav$"},
        {u"caf\u00e9 \u20ac $ID$", "caf\xc3\xa9 \xe2\x82\xac nav"},
        {pair, "\xf0\x9f\x98\x80"},
        {lone, "\xef\xbf\xbdx\xef\xbf\xbd"},
        {u"$ID$\u00e9$ID$", "nav\xc3\xa9nav"},
    };
    for (const auto& c : cases) {
        const CString text(CString::View(reinterpret_cast<const WCHAR*>(c.text.data()), c.text.size()));
        EXPECT_EQ(Utf8WithId(text.view(), "nav"), c.utf8) << c.utf8;
        CString replaced = text;
        replaced.Replace(_T("$ID$"), _T("nav"));
        EXPECT_EQ(Utf8WithId(text.view(), "nav"), WideToUtf8(replaced)) << c.utf8;
    }
    // Plain text goes eight units at a time: a name, a character beyond
    // ASCII and a pair at every place around those blocks.
    const std::u16string insertions[] = {u"$ID$", u"\u00e9", pair, u"$ID$\u20ac$"};
    for (const std::u16string& inserted : insertions) {
        for (size_t at = 0; at <= 24; ++at) {
            std::u16string units(24, u'a');
            units.insert(at, inserted);
            const CString text(CString::View(reinterpret_cast<const WCHAR*>(units.data()), units.size()));
            CString replaced = text;
            replaced.Replace(_T("$ID$"), _T("tresslin-long-name"));
            EXPECT_EQ(Utf8WithId(text.view(), "tresslin-long-name"), WideToUtf8(replaced)) << at;
        }
    }
}
