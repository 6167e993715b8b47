// publish MENU --site XML --pages SRC --out DIR: every page of the site, each
// its own current page.
#include "HostTool.h"

#include "framework/base/Convert.h"
#include "host/publish/PublishRoad.h"
#include "host/publish/SitePages.h"
#include "host/publish/SiteUrls.h"

#include <algorithm>
#include <filesystem>
#include <regex>

namespace {

namespace fs = std::filesystem;

void WriteResources(const HostTool& tool)
{
    fs::create_directories(tool.m_dir / "res");
    tool.Write("res/jquery-1.11.1.min.js", "/*jq*/");
}

const char kMarkedPage[] = "<html><head></head><body><!-- tresslin-menu --></body></html>";

// The names under a folder of the test, sorted, "/" between parts.
std::vector<std::string> Tree(const fs::path& dir)
{
    std::vector<std::string> names;
    if (!fs::exists(dir))
        return names;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        names.push_back(entry.path().lexically_relative(dir).generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

// A path with the platform's separators, as messages name files.
std::string Native(const std::string& path)
{
    return fs::path(path).make_preferred().string();
}

// A site publish's standard error ends with its summary, whose time varies:
// the notes before it, and the summary with its time as "T".
struct SiteErrors {
    std::string notes;
    std::string summary;
};
SiteErrors SplitSummary(const std::string& err)
{
    static const std::regex summary(R"(published \d+ pages \(\d+ unchanged, \d+ written\), copied \d+ files, skipped \d+ in (\d+\.\d) s\n$)");
    std::smatch match;
    if (err.size() < 2)
        return {err, ""};
    const size_t nBreak = err.rfind('\n', err.size() - 2);
    const std::string last = err.substr(nBreak == std::string::npos ? 0 : nBreak + 1);
    if (!std::regex_match(last, match, summary))
        return {err, ""};
    return {err.substr(0, err.size() - last.size()), last.substr(0, last.size() - match[1].length() - 3) + "T s"};
}

std::vector<std::string> Publish(const std::string& out = "site", const std::string& pages = "pages")
{
    return {"publish", "menu.bin", "--site", "site.xml", "--pages", pages, "--out", out, "--resources", "res"};
}

} // namespace

TEST(SitePages, PagePathsOfUrls)
{
    const struct {
        LPCWSTR url;
        const char* path; // empty: names no page
    } cases[] = {
        {_T("news.html"), "news.html"},
        {_T("./news.html"), "news.html"},
        {_T("./blog/post.html"), "blog/post.html"},
        {_T("blog//./post.html#top"), "blog/post.html"},
        {_T("post.html?x=1#y"), "post.html"},
        {_T("blog/../news.html"), "news.html"},
        {_T("blog/"), "blog/index.html"},
        {_T("a%20b.html"), "a b.html"},
        {_T("a&amp;b.html"), "a&b.html"},
        {_T("../news.html"), ""},
        {_T("blog/../../news.html"), ""},
        {_T("%2E%2E/news.html"), ""},
        {_T("a%2Fb.html"), ""},
        {_T("/news.html"), ""},
        {_T("\\news.html"), ""},
        {_T("https://example.com/news.html"), ""},
        {_T("mailto:a@example.com"), ""},
        {_T("#top"), ""},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(PagePath(CString(c.url), why), c.path) << WideToUtf8(CString(c.url));
        EXPECT_EQ(why.empty(), *c.path != 0) << WideToUtf8(CString(c.url));
    }
}

TEST(SitePages, LinksFromAFolderBelow)
{
    const struct {
        LPCWSTR link;
        int depth;
        LPCWSTR written;
    } cases[] = {
        {_T("./news.html"), 0, _T("./news.html")},
        {_T("./news.html"), 1, _T("../news.html")},
        {_T("news.html#top"), 2, _T("../../news.html#top")},
        {_T("./blog/post.html"), 1, _T("../blog/post.html")},
        {_T("./files/a.pdf"), 1, _T("../files/a.pdf")},
        {_T("https://example.com/"), 1, _T("https://example.com/")},
        {_T("javascript:history.back()"), 1, _T("javascript:history.back()")},
        {_T("mailto:a@example.com"), 1, _T("mailto:a@example.com")},
        {_T("/top.html"), 1, _T("/top.html")},
        {_T("#top"), 1, _T("#top")},
        {_T("?q=1"), 1, _T("?q=1")},
        {_T(""), 1, _T("")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinkFromFolder(CString(c.link), c.depth), CString(c.written)) << WideToUtf8(CString(c.link));
}

// Bad input changes nothing under the output folder; urls that name no page
// of the site are left out, each with one line.
TEST_F(HostTool, SitePublishErrors)
{
    WriteResources(*this);
    EXPECT_SUCCESS(Run({"new", "menu.bin"}));
    const struct {
        const char* name;
        const char* site;
        std::vector<std::pair<std::string, std::string>> files; // path, bytes
        std::vector<std::string> args;
        int status;
        std::string err;
        const char* out;
    } cases[] = {
        {"marker without </body>", R"(<site><page url="a.html"/><page url="b.html"/></site>)",
         {{"pages/a.html", kMarkedPage}, {"pages/b.html", "<head></head><!-- tresslin-menu -->"}}, Publish(), 1,
         Native("pages/b.html") + ": the page is marked for the menu but has no </body>\n", ""},
        {"marker without </head>", R"(<site><page url="a.html"/></site>)",
         {{"pages/a.html", "<body><!-- tresslin-menu --></body>"}}, Publish(), 1,
         Native("pages/a.html") + ": the page is marked for the menu but has no </head>\n", ""},
        {"output inside the pages", R"(<site><page url="a.html"/></site>)", {{"pages/a.html", kMarkedPage}},
         Publish("pages/site"), 2,
         "tresslin: --out: pages/site lies inside the pages folder pages (nothing under it is written)\n", ""},
        {"output is the pages", R"(<site><page url="a.html"/></site>)", {{"pages/a.html", kMarkedPage}}, Publish("pages"),
         2, "tresslin: --out: pages is the pages folder pages (nothing under it is written)\n", ""},
        {"pages inside the output", R"(<site><page url="a.html"/></site>)", {{"site/pages/a.html", kMarkedPage}},
         Publish("site", "site/pages"), 2,
         "tresslin: --out: site holds the pages folder site/pages (nothing under it is written)\n", ""},
        {"pages missing", R"(<site><page url="a.html"/></site>)", {}, Publish("site", "nowhere"), 1,
         "nowhere: cannot read the folder (it does not exist)\n", ""},
        {"url with ..", R"(<site><page name="Up" url="../up.html"/><page url="a.html"/></site>)",
         {{"pages/a.html", kMarkedPage}}, Publish(), 0,
         "pages: the url \"../up.html\" of the page \"Up\" climbs out of the site with \"..\"; it is not published\n",
         "a.html\n"},
        {"absolute urls",
         R"(<site><page name="W" url="https://example.com/a.html"/><page name="R" url="/a.html"/><page url="a.html"/></site>)",
         {{"pages/a.html", kMarkedPage}}, Publish(), 0,
         "pages: the url \"https://example.com/a.html\" of the page \"W\" is not a path inside the site (it has a "
         "scheme); it is not published\n"
         "pages: the url \"/a.html\" of the page \"R\" is not a path inside the site (it starts with a separator); "
         "it is not published\n",
         "a.html\n"},
        {"url named twice", R"(<site><page name="A" url="a.html"/><page name="Again" url="./a.html#x"/></site>)",
         {{"pages/a.html", kMarkedPage}}, Publish(), 0,
         "pages: the url \"./a.html#x\" of the page \"Again\" names a page published already; it is published once\n",
         "a.html\n"},
        {"page without the marker", R"(<site><page url="a.html"/></site>)", {{"pages/a.html", "<p>plain</p>"}}, Publish(),
         0, Native("pages/a.html") + ": no <!-- tresslin-menu --> marker; copied unchanged\n", "a.html\n"},
        {"pages without a site", "", {}, {"publish", "menu.bin", "--pages", "pages", "--out", "site"}, 2,
         "tresslin: --pages: only with --site XML\n", ""},
        {"--current with pages", "<site/>", {},
         {"publish", "menu.bin", "--site", "site.xml", "--pages", "pages", "--out", "site", "--accessible",
          "--current", "a.html"},
         2, "tresslin: --current: not with --pages (each page is its own current page)\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_dir / "pages");
        fs::remove_all(m_dir / "site");
        fs::create_directories(m_dir / "pages");
        fs::create_directories(m_dir / "site");
        fs::create_directories(m_dir / "site" / "pages");
        Write("site/old.txt", "old");
        Write("site.xml", c.site);
        for (const auto& [path, bytes] : c.files)
            Write(path, bytes);
        const std::vector<std::string> pagesBefore = Tree(m_dir / "pages");
        const std::vector<std::string> siteBefore = Tree(m_dir / "site");
        ProcessResult result = Run(c.args);
        EXPECT_EQ(result.nExitCode, c.status);
        const SiteErrors err = SplitSummary(result.err);
        EXPECT_EQ(err.notes, c.err);
        EXPECT_EQ(err.summary.empty(), c.status != 0) << result.err;
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(Tree(m_dir / "pages"), pagesBefore);
        if (c.status != 0)
            EXPECT_EQ(Tree(m_dir / "site"), siteBefore);
        else
            EXPECT_EQ(Read("site/a.html").find("<!-- tresslin-menu -->"), std::string::npos);
    }
}

// Each page is the current page of its own publish: its special links
// resolve against it, and every relative link reaches the same file from
// its folder.
TEST_F(HostTool, SitePagesAreEachTheirOwnCurrentPage)
{
    WriteResources(*this);
    Write("menu.json", R"({"items": [{"text": "Home", "url": "./index.html#top"},
        {"text": "Next", "url": "smartlink://next"}, {"text": "Previous", "url": "smartlink://previous"},
        {"text": "Parent", "url": "smartlink://parent"}, {"text": "Child", "url": "smartlink://child"},
        {"text": "Web", "url": "https://example.com/"}]})");
    EXPECT_SUCCESS(Run({"import", "menu.json", "menu.bin"}));
    Write("site.xml", R"(<site>
<page name="Home" url="./index.html"/>
<page name="Docs" url="./docs/index.html"><page name="Guide" url="./docs/guide.html"/></page>
<page name="Shop" url="shop.html" current_page="true"/>
</site>)");
    fs::create_directories(m_dir / "pages" / "docs");
    for (const char* page : {"index.html", "docs/index.html", "docs/guide.html"})
        Write(std::string("pages/") + page, kMarkedPage);
    ProcessResult result = Run(Publish());
    EXPECT_EQ(result.nExitCode, 0);
    EXPECT_EQ(SplitSummary(result.err).notes, "");
    EXPECT_EQ(SplitSummary(result.err).summary, "published 4 pages (0 unchanged, 4 written), copied 1 files, skipped 0 in T s");
    const std::string sep = fs::path("a/b").make_preferred().string().substr(1, 1);
    EXPECT_EQ(result.out, "index.html\ndocs" + sep + "index.html\ndocs" + sep + "guide.html\nshop.html\n");
    const struct {
        const char* page;
        std::vector<std::string> links;
    } pages[] = {
        {"index.html", {"./index.html#top", "./docs/index.html", "#", "#", "#", "https://example.com/"}},
        {"docs/index.html",
         {"../index.html#top", "../shop.html", "../index.html", "#", "../docs/guide.html", "https://example.com/"}},
        {"docs/guide.html", {"../index.html#top", "#", "#", "../docs/index.html", "#", "https://example.com/"}},
        {"shop.html", {"./index.html#top", "#", "./docs/index.html", "#", "#", "https://example.com/"}},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.page);
        const std::string text = Read(std::string("site/") + p.page);
        EXPECT_EQ(Links(text), p.links);
        const std::string up = std::string(p.page).find('/') == std::string::npos ? "" : "../";
        EXPECT_NE(text.find("<script src=\"" + up + "jquery-1.11.1.min.js\"></script>"), std::string::npos);
    }
    // The page the pages lack is a page of its own, titled with its name.
    EXPECT_NE(Read("site/shop.html").find("<title>Shop</title>"), std::string::npos);
}

// A linked file named like one of the page's own files would replace it:
// the publish is refused and writes nothing.
TEST_F(HostTool, LinkedFilesNamedLikeThePagesOwnFilesAreRefused)
{
    WriteResources(*this);
    fs::create_directories(m_dir / "linked");
    fs::create_directories(m_dir / "pages");
    Write("pages/news.html", kMarkedPage);
    Write("pages/style.css", "p{}");
    Write("site.xml", R"(<site><page name="News" url="news.html"/></site>)");
    const std::vector<std::string> single = {"publish", "menu.bin", "--out", "site", "--resources", "res",
                                             "--accessible"};
    const struct {
        const char* file;
        std::vector<std::string> args;
        const char* replaced;
    } cases[] = {
        {"index.html", single, "index.html"},
        {"jquery-1.11.1.min.js", single, "jquery-1.11.1.min.js"},
        {"tresslin-accessible.js", single, "tresslin-accessible.js"},
        {"news.html", Publish(), "news.html"},
        {"style.css", Publish(), "style.css"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        fs::remove_all(m_dir / "site");
        Write(std::string("linked/") + c.file, "linked");
        const std::string link = "file://" + (m_dir / "linked" / c.file).generic_string();
        Write("menu.json", R"({"items": [{"text": "d", "url": ")" + link + R"("}]})");
        EXPECT_SUCCESS(Run({"import", "menu.json", "menu.bin"}));
        EXPECT_FAILURE(Run(c.args), 1,
                       "menu.bin: the link \"" + link + "\" copies a file that would replace the page's own " +
                           c.replaced);
        EXPECT_FALSE(Exists("site"));
    }
    // In a sub-folder of the table the same name is no clash.
    Write("folders.txt", "css|files\n");
    EXPECT_SUCCESS(Run({"publish", "menu.bin", "--out", "site", "--resources", "res", "--folders", "folders.txt"}));
    EXPECT_EQ(Read("site/files/style.css"), "linked");
}
