// publish MENU --out DIR: the host's road into a page.
#include "HostTool.h"

#include <filesystem>

namespace {

// A stand-in for the web resources, under their published names.
void WriteResources(const HostTool& tool)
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

TEST_F(HostTool, PublishWritesACompletePage)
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
TEST_F(HostTool, PublishResolvesAMenuOfOneRelation)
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

TEST_F(HostTool, PublishResolvesPageLinksToHashWithoutAPage)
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

TEST_F(HostTool, PublishWithAMissingResourceWritesNothing)
{
    std::filesystem::create_directories(m_dir / "empty");
    EXPECT_SUCCESS(Run({"new", "menu.bin"}));
    EXPECT_FAILURE(Run({"publish", "menu.bin", "--out", "site", "--resources", "empty"}), 1,
                   "empty: the web resource jquery-1.11.1.min.js is missing");
    EXPECT_FALSE(Exists("site"));
}

// The resources that set-up installs from npm, found through package.json.
TEST_F(HostTool, PublishFindsTheInstalledResources)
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
TEST_F(HostTool, HostileTextsStayInsideTheirPlaces)
{
    WriteResources(*this);
    Write("menu.json", R"json({"fontName": "\"}</style><script>alert(1)</script>\ud800",
        "items": [{"text": "a\udc00", "icon": "x\" onmouseover=\"alert(2)", "url": "p\ud800.html",
                   "target": "_\udfff"}]})json");
    EXPECT_SUCCESS(Run({"import", "menu.json", "menu.bin"}));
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
TEST_F(HostTool, PublishTakesTheModulesCurrentPage)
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
