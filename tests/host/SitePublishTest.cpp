// publish MENU --site XML --pages SRC --out DIR: every page of the site, each
// its own current page.
#include "HostTool.h"

#include "framework/base/Convert.h"
#include "host/publish/PublishRoad.h"
#include "host/publish/SitePages.h"
#include "host/publish/SiteUrls.h"

#include <algorithm>
#include <filesystem>
#ifndef _WIN32
#include <sys/stat.h>
#endif
#include <fstream>
#include <iterator>
#include <regex>

namespace {

namespace fs = std::filesystem;

// Makes the folder that Publish() names with --resources, holding one jquery file with placeholder
// bytes. The tests look for its name in the written pages and never run it, so the content does
// not matter.
void WriteResources(const HostToolTest& tool)
{
    fs::create_directories(tool.m_dir / "res");
    tool.Write("res/jquery-1.11.1.min.js", "/*jq*/");
}

// The smallest page that takes the menu: it has the marker and both end tags. The first two cases
// of SitePublishErrors drop "</body>" or "</head>" from it, and each is refused with status 1.
const char kMarkedPage[] = "<html><head></head><body><!-- tresslin-menu --></body></html>";

// The names under a folder of the test, sorted, "/" between parts.
std::vector<std::string> Tree(const fs::path& dir)
{
    std::vector<std::string> names;
    // The directory iterator throws on a folder that does not exist, so a missing folder gives an
    // empty list here. A missing and an empty folder therefore look the same to Snapshot; tests
    // that care use Exists instead.
    if (!fs::exists(dir))
        return names;
    // By default the iterator lists a link to a folder but does not go into it, so what lies
    // behind such a link is not part of the result. Names are made relative to dir, such as
    // "blog/b.html".
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        names.push_back(entry.path().lexically_relative(dir).generic_string());
    // The iterator promises no order, so without the sort two listings of the same folder could
    // compare as different.
    std::sort(names.begin(), names.end());
    return names;
}

// Every name under a folder of the test with its bytes (a folder's empty),
// so that a refusal is seen to change nothing.
std::vector<std::pair<std::string, std::string>> Snapshot(const fs::path& dir)
{
    // Entries follow the sorted order of Tree, so two snapshots can be compared with ==. Names and
    // bytes are held, but not permissions or times: a change of those alone is not seen.
    std::vector<std::pair<std::string, std::string>> entries;
    for (const std::string& name : Tree(dir)) {
        const fs::path path = dir / name;
        std::string bytes;
        // symlink_status looks at the entry itself and not at a link's target. Links, folders and
        // FIFOs keep their name with empty bytes; opening a FIFO that nobody writes to would hang
        // the test.
        if (fs::is_regular_file(fs::symlink_status(path))) {
            // Binary mode keeps "\r\n" as it stands on Windows, so a change of line ends alone
            // would show up as a difference.
            std::ifstream in(path, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        entries.emplace_back(name, bytes);
    }
    return entries;
}

// A path with the platform's separators, as messages name files.
std::string Native(const std::string& path)
{
    // On Windows "pages/a.html" becomes "pages\a.html"; elsewhere the path stays as it is.
    // Expected messages pass file paths through here, while folders given as options are quoted as
    // they were typed.
    return fs::path(path).make_preferred().string();
}

// A site publish's standard error ends with its summary, whose time varies:
// the notes before it, and the summary with its time as "T".
struct SiteErrors {
    // Holds the whole of standard error when it does not end with a summary, so an unexpected last
    // line shows up in a comparison of the notes.
    std::string notes;
    // Empty when no summary was found, otherwise the line without its line break, ready to compare
    // with a text ending in "T s".
    std::string summary;
};
SiteErrors SplitSummary(const std::string& err)
{
    // Static, so the pattern is compiled once for all calls. Its one group is the time in seconds,
    // with one decimal, which is the part replaced by "T". The line break is part of the pattern,
    // so an unfinished last line is no summary.
    static const std::regex summary(R"(published \d+ pages \(\d+ unchanged, \d+ written\), copied \d+ files, skipped \d+ in (\d+\.\d) s\n$)");
    std::smatch match;
    // The search below starts at size() - 2, which would wrap around for an empty text or a single
    // character. Neither can hold a summary, so the text goes back as notes.
    if (err.size() < 2)
        return {err, ""};
    // The search starts before the final line break, so it finds the one that ends the line
    // before. For "a\nb\n", of size 4, it starts at 2 and finds 1, which makes the last line
    // "b\n".
    const size_t nBreak = err.rfind('\n', err.size() - 2);
    // Without an earlier break the text is one line, and that whole line is tried as the summary;
    // the notes are then empty.
    const std::string last = err.substr(nBreak == std::string::npos ? 0 : nBreak + 1);
    if (!std::regex_match(last, match, summary))
        return {err, ""};
    // The 3 counts the " s\n" after the time. From "... in 0.1 s\n" the six characters "0.1 s\n"
    // are cut and "T s" is put in their place, so the result has no line break.
    return {err.substr(0, err.size() - last.size()), last.substr(0, last.size() - match[1].length() - 3) + "T s"};
}

// The usual command line of a site publish, without --quiet, --accessible or --folders. Each call
// returns a new vector, so a test can append options without touching another test's run. The
// folder names are relative and come back word for word in the messages that SitePublishErrors
// expects.
std::vector<std::string> Publish(const std::string& out = "site", const std::string& pages = "pages")
{
    return {"publish", "menu.bin", "--site", "site.xml", "--pages", pages, "--out", out, "--resources", "res"};
}

} // namespace

TEST(SitePagesTest, PagePathsOfUrls)
{
    // Escapes are resolved before the path is judged: "%2E%2E/news.html" is refused like
    // "../news.html", and an escaped slash as in "a%2Fb.html" is refused rather than taken as a
    // separator. A ".." is fine while it stays inside: "blog/../news.html" goes down one and up
    // one, but "blog/../../news.html" ends above the site. Query and fragment are dropped, and a
    // path ending in "/" means its index.html.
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
        // Declared inside the loop, so a reason given for one url cannot be taken for the reason
        // of the next.
        std::string why;
        EXPECT_EQ(PagePath(CString(c.url), why), c.path) << WideToUtf8(CString(c.url));
        // The path and the reason go together: a url that names a page must leave the reason
        // empty, and a refused one must give a reason, which the publish can then print.
        EXPECT_EQ(why.empty(), *c.path != 0) << WideToUtf8(CString(c.url));
    }
}

TEST(SitePagesTest, LinksFromAFolderBelow)
{
    // The depth is the number of folders between the page and the site's root. Each one adds a
    // "../" in place of a leading "./": "news.html#top" at depth 2 becomes "../../news.html#top",
    // and at depth 0 "./news.html" stays. Links that do not start from the page's folder stay as
    // they are at depth 1: those with a scheme, a leading "/", "#" or "?", and the empty link.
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
TEST_F(HostToolTest, SitePublishErrors)
{
    WriteResources(*this);
    // One menu serves all the cases, since the clean-up in the loop leaves menu.bin alone.
    EXPECT_SUCCESS(Run({"new", "menu.bin"}));
    // With ".html" the name is 301 characters long, past the 255 that the expected message gives
    // as the limit.
    const std::string longName(296, 'n');
    const struct {
        const char* name;
        std::string site;
        std::vector<std::pair<std::string, std::string>> files; // path, bytes
        std::vector<std::string> args;
        // In this table 0 is a finished publish, possibly with notes, 1 is input that was refused,
        // and 2 is options that do not go together, such as --pages without --site.
        int status;
        // The exact text before the summary. A refused publish prints no summary, so for those
        // cases this is the whole of standard error.
        std::string err;
        // The list of published pages on standard output. It stays empty for a refused publish,
        // even when some of its pages were in order.
        const char* out;
        // Runs after the files are written and before the snapshots are taken, so what it makes
        // counts as the state to keep. It is a plain function pointer, so a lambda given here can
        // capture nothing and gets the test as its argument.
        void (*prepare)(const HostToolTest&) = nullptr; // what the files alone cannot make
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
        {"url through a copied file", R"(<site><page url="a.html"/><page url="style.css/x.html"/></site>)",
         {{"pages/a.html", kMarkedPage}, {"pages/style.css", "p{}"}}, Publish(), 1,
         Native("site/style.css") + ": the file stands where the folder of style.css/x.html goes\n", ""},
        {"a file of DIR in a folder's way", R"(<site><page url="a.html"/><page url="blog/b.html"/></site>)",
         {{"pages/a.html", kMarkedPage}, {"site/blog", "old"}}, Publish(), 1,
         Native("site/blog") + ": a file stands where the folder of blog/b.html goes\n", ""},
        {"a folder of DIR in a file's way", R"(<site><page url="a.html"/><page url="b.html"/></site>)",
         {{"pages/a.html", kMarkedPage}}, Publish(), 1,
         Native("site/b.html") + ": a folder stands where the file b.html goes\n", "",
         [](const HostToolTest& tool) { fs::create_directories(tool.m_dir / "site/b.html/x"); }},
        {"name too long", R"(<site><page url="a.html"/><page url=")" + longName + R"(.html"/></site>)",
         {{"pages/a.html", kMarkedPage}}, Publish(), 1,
         Native("site/" + longName + ".html") + ": cannot write the file (the name \"" + longName +
             ".html\" is longer than 255, File name too long)\n", ""},
#ifdef _WIN32
        {"case twins", R"(<site><page url="News.html"/><page url="news.html"/></site>)", {}, Publish(), 1,
         "site: News.html and news.html name one file here (the file system folds letter case)\n", ""},
        {"device name", R"(<site><page url="a.html"/><page url="CON .html"/></site>)", {{"pages/a.html", kMarkedPage}},
         Publish(), 1, Native("site/CON .html") + ": cannot write the file (\"CON .html\" is a device name)\n", ""},
        {"device name in a folder", R"(<site><page url="a.html"/><page url="sub/nul.txt"/></site>)",
         {{"pages/a.html", kMarkedPage}}, Publish(), 1,
         Native("site/sub/nul.txt") + ": cannot write the file (\"nul.txt\" is a device name)\n", ""},
#else
        {"page through a folder link", R"(<site><page url="a.html"/><page url="root/x.html"/></site>)",
         {{"pages/a.html", kMarkedPage}, {"outside/x.html", kMarkedPage}}, Publish(), 1,
         Native("pages/root") + ": a link to a folder stands in the way of the page root/x.html; pages are not read "
         "through one, as no file is copied through one\n", "",
         [](const HostToolTest& tool) { fs::create_directory_symlink(tool.m_dir / "outside", tool.m_dir / "pages/root"); }},
        {"page that is a FIFO", R"(<site><page url="a.html"/><page url="f.html"/></site>)",
         {{"pages/a.html", kMarkedPage}}, Publish(), 1, Native("pages/f.html") + ": cannot read the page (it is a FIFO)\n", "",
         [](const HostToolTest& tool) { ASSERT_EQ(::mkfifo((tool.m_dir / "pages/f.html").c_str(), 0644), 0); }},
#endif
        {"read-only target", R"(<site><page url="a.html"/><page url="b.html"/></site>)",
         {{"pages/a.html", kMarkedPage}, {"pages/b.html", kMarkedPage}, {"site/b.html", "old"}}, Publish(), 1,
         Native("site/b.html") + ": cannot replace the file (it is read-only)\n", "",
         [](const HostToolTest& tool) { fs::permissions(tool.m_dir / "site/b.html", fs::perms::owner_read | fs::perms::group_read); }},
        {"page named like a resource", R"(<site><page url="a.html"/><page url="jquery-1.11.1.min.js"/></site>)",
         {{"pages/a.html", kMarkedPage}, {"pages/jquery-1.11.1.min.js", "mine"}}, Publish(), 1,
         Native("pages/jquery-1.11.1.min.js") + ": is named like the page's own jquery-1.11.1.min.js, which the publish "
         "writes in its place\n", ""},
        {"file named like the accessible script", R"(<site><page url="a.html"/></site>)",
         {{"pages/a.html", kMarkedPage}, {"pages/tresslin-accessible.js", "mine"}},
         {"publish", "menu.bin", "--site", "site.xml", "--pages", "pages", "--out", "site", "--resources", "res", "--accessible"}, 1,
         Native("pages/tresslin-accessible.js") + ": is named like the page's own tresslin-accessible.js, which the "
         "publish writes in its place\n", ""},
        {"site names no page", "<site><pgae url=\"a.html\"/></site>", {{"pages/a.html", kMarkedPage}}, Publish(), 1,
         "site.xml: the site structure names no page\n", ""},
        {"site is not XML", "not XML at all", {{"pages/a.html", kMarkedPage}}, Publish(), 1,
         "site.xml: the site structure names no page\n", ""},
        {"empty site", "<site/>", {{"pages/a.html", kMarkedPage}}, Publish(), 1,
         "site.xml: the site structure names no page\n", ""},
        {"pages without a site", "", {}, {"publish", "menu.bin", "--pages", "pages", "--out", "site"}, 2,
         "tresslin: --pages: only with --site XML\n", ""},
        {"--current with pages", "<site/>", {},
         {"publish", "menu.bin", "--site", "site.xml", "--pages", "pages", "--out", "site", "--accessible",
          "--current", "a.html"},
         2, "tresslin: --current: not with --pages (each page is its own current page)\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Windows removes no read-only file.
        std::error_code error;
        // The read-only case leaves site/b.html behind without write permission, which is given
        // back here before the folder is removed. In most rounds there is no such file; the
        // overload with an error code then does not throw, and the error is of no interest.
        fs::permissions(m_dir / "site/b.html", fs::perms::owner_write, fs::perm_options::add, error);
        // remove_all deletes a link and not what it points to, so the folder behind pages/root has
        // to be removed by its own call below.
        fs::remove_all(m_dir / "pages");
        fs::remove_all(m_dir / "site");
        fs::remove_all(m_dir / "outside");
        fs::create_directories(m_dir / "pages");
        fs::create_directories(m_dir / "site");
        // Needed by the case whose pages lie inside the output; in the others it is just an empty
        // folder that a refused publish has to leave in place.
        fs::create_directories(m_dir / "site" / "pages");
        // Gives the output folder something to lose: with this file the comparison after a refusal
        // covers existing content, not just the absence of new files.
        Write("site/old.txt", "old");
        Write("site.xml", c.site);
        for (const auto& [path, bytes] : c.files)
            Write(path, bytes);
        if (c.prepare)
            c.prepare(*this);
        // Both snapshots have to come after prepare and right before the run, or the test's own
        // changes would be taken for changes made by the publish.
        const auto pagesBefore = Snapshot(m_dir / "pages");
        const auto siteBefore = Snapshot(m_dir / "site");
        ProcessResult result = Run(c.args);
        EXPECT_EQ(result.nExitCode, c.status);
        const SiteErrors err = SplitSummary(result.err);
        EXPECT_EQ(err.notes, c.err);
        // The summary must be there exactly when the publish succeeds: a refusal that still
        // printed one would fail here, and so would a success without one.
        EXPECT_EQ(err.summary.empty(), c.status != 0) << result.err;
        EXPECT_EQ(result.out, c.out);
        // Checked for every case, successes too: the pages folder is input and must keep its names
        // and bytes whatever the outcome.
        EXPECT_EQ(Snapshot(m_dir / "pages"), pagesBefore);
        // A refusal must leave the output folder as it was, even when the bad page comes after a
        // good one, so problems have to be found before the first write. After a success it is
        // enough that a.html holds no marker, which is also true of the page that never had one.
        if (c.status != 0)
            EXPECT_EQ(Snapshot(m_dir / "site"), siteBefore);
        else
            EXPECT_EQ(Read("site/a.html").find("<!-- tresslin-menu -->"), std::string::npos);
    }
}

// A marker, "</head>" or "</body>" where a browser reads no markup does not
// count: a page whose only marker is there is copied as it is, and the
// menu's parts go where the page's real ends are, the hidden text kept.
TEST_F(HostToolTest, SitePagesTakeTheMenuOnlyInMarkup)
{
    WriteResources(*this);
    EXPECT_SUCCESS(Run({"new", "menu.bin"}));
    Write("site.xml", R"(<site><page name="A" url="a.html"/></site>)");
    const struct {
        const char* page;
        const char* hidden; // kept as it stands
        const char* part;   // what the publish puts in, after the hidden text; empty: the page is not marked
    } cases[] = {
        {"<html><head><!-- keep the snippet before </head> --></head><body><!-- tresslin-menu --></body></html>",
         "<!-- keep the snippet before </head> -->", "<script src=\"jquery-1.11.1.min.js\">"},
        {"<html><head><script>var s = \"</head>\";</script></head><body><!-- tresslin-menu --></body></html>",
         "<script>var s = \"</head>\";</script>", "<script src=\"jquery-1.11.1.min.js\">"},
        {"<html><head></head><body><script>x=\"</body>\"</script><!-- tresslin-menu --></body></html>",
         "<script>x=\"</body>\"</script>", "$(document).ready"},
        {"<html><head></head><body><script>var s=\"<!-- tresslin-menu -->\";</script></body></html>", "", ""},
        {"<html><head></head><body><div title=\"<!-- tresslin-menu -->\">x</div></body></html>", "", ""},
        {"<html><head></head><body><textarea><!-- tresslin-menu --></textarea></body></html>", "", ""},
        {"<html><head></head><body><!-- old <!-- tresslin-menu --> --></body></html>", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        // Without this, a page written by the round before could be read as the result of this
        // one.
        fs::remove_all(m_dir / "site");
        fs::create_directories(m_dir / "pages");
        Write("pages/a.html", c.page);
        ProcessResult result = Run(Publish());
        EXPECT_EQ(result.nExitCode, 0);
        const std::string out = Read("site/a.html");
        if (!*c.part) {
            // rfind with position 0 can match at the very start only, so the note has to come
            // first in standard error; the summary with its varying time may follow.
            EXPECT_EQ(result.err.rfind(Native("pages/a.html") + ": no <!-- tresslin-menu --> marker; copied unchanged\n", 0), 0u);
            EXPECT_EQ(out, c.page);
            continue;
        }
        // The hidden text has to come out in one piece. Had the publish taken the "</head>" or
        // "</body>" inside it for the real one, the inserted part would split the text and this
        // search would fail.
        const size_t hidden = out.find(c.hidden);
        ASSERT_NE(hidden, std::string::npos);
        EXPECT_GT(out.find(c.part), hidden);
        EXPECT_EQ(out.find("<!-- tresslin-menu -->"), std::string::npos);
    }
    // Two markers in markup: the first takes the menu, and the page is named.
    Write("pages/a.html", "<head></head><body><!-- tresslin-menu --><!--tresslin-menu--></body>");
    // The second marker is written without spaces, so this run also shows that the spaces inside
    // the comment are optional.
    ProcessResult result = Run(Publish());
    EXPECT_EQ(result.nExitCode, 0);
    EXPECT_NE(result.err.find(Native("pages/a.html") + ": more than one <!-- tresslin-menu --> marker; the menu goes at the first\n"),
              std::string::npos);
    // The menu's last "</div>" is followed directly by the second marker, which stays in the page
    // as a plain comment, and then by the script placed before "</body>".
    EXPECT_NE(Read("site/a.html").find("</div>\r\n<!--tresslin-menu--><script>"), std::string::npos);
}

// Each page is the current page of its own publish: its special links
// resolve against it, and every relative link reaches the same file from
// its folder.
TEST_F(HostToolTest, SitePagesAreEachTheirOwnCurrentPage)
{
    WriteResources(*this);
    // One item for each kind of special link, between a relative and an absolute one. The order
    // matters: the lists of expected links below follow it item by item.
    Write("menu.json", R"({"items": [{"text": "Home", "url": "./index.html#top"},
        {"text": "Next", "url": "smartlink://next"}, {"text": "Previous", "url": "smartlink://previous"},
        {"text": "Parent", "url": "smartlink://parent"}, {"text": "Child", "url": "smartlink://child"},
        {"text": "Web", "url": "https://example.com/"}]})");
    EXPECT_SUCCESS(Run({"import", "menu.json", "menu.bin"}));
    // Shop is marked as the current page, yet the expected links differ from page to page: in a
    // site publish the mark does not decide, each page stands for itself. Guide is a child of
    // Docs, which gives the parent and child links something to find.
    Write("site.xml", R"(<site>
<page name="Home" url="./index.html"/>
<page name="Docs" url="./docs/index.html"><page name="Guide" url="./docs/guide.html"/></page>
<page name="Shop" url="shop.html" current_page="true"/>
</site>)");
    fs::create_directories(m_dir / "pages" / "docs");
    // shop.html is not written, so the publish has to make that page itself; its title is checked
    // at the end.
    for (const char* page : {"index.html", "docs/index.html", "docs/guide.html"})
        Write(std::string("pages/") + page, kMarkedPage);
    ProcessResult result = Run(Publish());
    EXPECT_EQ(result.nExitCode, 0);
    EXPECT_EQ(SplitSummary(result.err).notes, "");
    // Four pages count as published: the three read from the pages folder and the one made for
    // Shop. None is unchanged, because the output folder is new.
    EXPECT_EQ(SplitSummary(result.err).summary, "published 4 pages (0 unchanged, 4 written), copied 1 files, skipped 0 in T s");
    // Takes the character between "a" and "b" after the conversion, which is "\" on Windows and
    // "/" elsewhere. The page list uses the platform's separator, while the links in the pages
    // always have "/".
    const std::string sep = fs::path("a/b").make_preferred().string().substr(1, 1);
    // The pages are listed in the order of site.xml, a child right after its parent, and not by
    // name: index.html comes before docs.
    EXPECT_EQ(result.out, "index.html\ndocs" + sep + "index.html\ndocs" + sep + "guide.html\nshop.html\n");
    const struct {
        const char* page;
        // In the order of the menu: Home, Next, Previous, Parent, Child, Web. "#" stands where the
        // page has no such neighbour. For docs/index.html next is shop.html, previous is
        // index.html, there is no parent, and the child is guide.html, each with "../" in front
        // because the page lies one folder down.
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
        // No page here lies deeper than one folder, so a single "../" is enough to reach the
        // script in the site's root.
        const std::string up = std::string(p.page).find('/') == std::string::npos ? "" : "../";
        EXPECT_NE(text.find("<script src=\"" + up + "jquery-1.11.1.min.js\"></script>"), std::string::npos);
    }
    // The page the pages lack is a page of its own, titled with its name.
    EXPECT_NE(Read("site/shop.html").find("<title>Shop</title>"), std::string::npos);
}

// A page of its own speaks the site's language: the lang its other pages
// agree on, else English, with or without --accessible.
TEST_F(HostToolTest, SitePagesOfTheirOwnTakeTheSitesLanguage)
{
    WriteResources(*this);
    EXPECT_SUCCESS(Run({"new", "menu.bin"}));
    // own.html is never written to the pages folder, so it is the page the publish makes itself;
    // a.html and b.html are the ones whose languages count.
    Write("site.xml", R"(<site><page url="a.html"/><page url="b.html"/><page name="Own" url="own.html"/></site>)");
    // Tag and attribute match in any letter case, and the value may lack quotes. A page without a
    // lang counts as disagreeing: "pt-BR" beside a bare "<html>" gives "en". A tag inside a
    // comment is not read, and a value holding an escaped quote is not taken over even when both
    // pages agree on it.
    const struct {
        const char* a;
        const char* b;
        const char* html; // the page of its own's html element
    } cases[] = {
        {"<html lang=\"fr\">", "<HTML LANG=fr class=x>", "<html lang=\"fr\">"},
        {"<html lang=\"fr\">", "<html lang=\"de\">", "<html lang=\"en\">"},
        {"<html lang=\"pt-BR\">", "<html>", "<html lang=\"en\">"},
        {"<html>", "<html>", "<html lang=\"en\">"},
        {"<!-- <html lang=\"de\"> --><html lang=\"ja\">", "<html lang=ja>", "<html lang=\"ja\">"},
        {"<html lang=\"x&quot;y\">", "<html lang=\"x&quot;y\">", "<html lang=\"en\">"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a + std::string(" ") + c.b);
        fs::create_directories(m_dir / "pages");
        Write("pages/a.html", c.a + std::string("<head></head><body><!-- tresslin-menu --></body></html>"));
        Write("pages/b.html", c.b + std::string("<head></head><body><!-- tresslin-menu --></body></html>"));
        for (bool bAccessible : {false, true}) {
            std::vector<std::string> args = Publish();
            args.push_back("--quiet");
            if (bAccessible)
                args.push_back("--accessible");
            EXPECT_SUCCESS(Run(args));
            // The site folder is not cleared between rounds, so own.html has to be replaced when
            // the language changes, from "fr" to "en" and later to "ja". The match at position 0
            // ties the html element to the line right after the doctype.
            EXPECT_EQ(Read("site/own.html").rfind(std::string("<!DOCTYPE html>\r\n") + c.html + "\r\n", 0), 0u);
        }
    }
}

// A menu link to a path of the site that is neither a page nor a file of it
// is named once; the publish goes on.
TEST_F(HostToolTest, SiteLinksToMissingPagesAreNamed)
{
    WriteResources(*this);
    // Just "Gone" is to be reported. "docs/" means docs/index.html, a page of the site, and
    // style.css is a file copied with it; the others lead to another site, into the page itself,
    // or are special links.
    Write("menu.json", R"({"items": [{"text": "Home", "url": "./index.html#top"},
        {"text": "Docs", "url": "docs/", "children": [{"text": "Gone", "url": "./nopage.html"}]},
        {"text": "Style", "url": "style.css"}, {"text": "Web", "url": "https://example.com/x.html"},
        {"text": "Top", "url": "#top"}, {"text": "Back", "url": "smartlink://back"}]})");
    EXPECT_SUCCESS(Run({"import", "menu.json", "menu.bin"}));
    Write("site.xml", R"(<site><page name="Home" url="index.html"/><page name="Docs" url="docs/index.html"/></site>)");
    fs::create_directories(m_dir / "pages");
    // docs/index.html is left out of the pages folder, yet the link to it is not reported: being
    // named in site.xml is enough, as the publish makes the page.
    Write("pages/index.html", kMarkedPage);
    Write("pages/style.css", "p{}");
    ProcessResult result = Run(Publish());
    EXPECT_EQ(result.nExitCode, 0);
    // Compared as a whole, so the line must appear once although both pages carry the menu, and no
    // other link may be named.
    EXPECT_EQ(SplitSummary(result.err).notes, "menu.bin: \"Gone\" links ./nopage.html, which the site does not have\n");
}

// A file link to a file that does not exist is bad input of a site publish,
// found before anything is written.
TEST_F(HostToolTest, SiteLinkToAMissingFileIsRefused)
{
    WriteResources(*this);
    // generic_string writes "/" on every platform, so the path can go into the JSON text below
    // without escaping backslashes.
    const std::string link = "file://" + (m_dir / "nowhere" / "guide.pdf").generic_string();
    Write("menu.json", R"({"items": [{"text": "Guide", "url": ")" + link + R"("}]})");
    EXPECT_SUCCESS(Run({"import", "menu.json", "menu.bin"}));
    Write("site.xml", R"(<site><page name="A" url="a.html"/></site>)");
    fs::create_directories(m_dir / "pages");
    Write("pages/a.html", kMarkedPage);
    EXPECT_FAILURE(Run(Publish()), 1,
                   "menu.bin: the link \"" + link + "\" names the file " +
                       link.substr(7) + ", which does not exist");
    // The output folder did not exist before the run, so this shows that the refusal came before
    // even the folder was made.
    EXPECT_FALSE(Exists("site"));
}

// A linked file named like one of the page's own files would replace it:
// the publish is refused and writes nothing.
TEST_F(HostToolTest, LinkedFilesNamedLikeThePagesOwnFilesAreRefused)
{
    WriteResources(*this);
    fs::create_directories(m_dir / "linked");
    fs::create_directories(m_dir / "pages");
    Write("pages/news.html", kMarkedPage);
    Write("pages/style.css", "p{}");
    Write("site.xml", R"(<site><page name="News" url="news.html"/></site>)");
    // A publish without --site writes a single page, index.html. With --accessible the script
    // tresslin-accessible.js is one of its own files too, so the table can test a clash with it.
    const std::vector<std::string> single = {"publish", "menu.bin", "--out", "site", "--resources", "res",
                                             "--accessible"};
    // The first three cases clash with files of a single-page publish. The last two clash with
    // files of a site: news.html is one of its pages, and style.css is a file copied from the
    // pages folder.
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
        // Exists("site") at the end of the round has to speak of this run alone, so nothing may be
        // left from before.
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
    // menu.bin is still the one imported in the last round, so it links linked/style.css. The
    // table sends the extension css to the folder files, and the copy ends up beside none of the
    // page's own files.
    EXPECT_SUCCESS(Run({"publish", "menu.bin", "--out", "site", "--resources", "res", "--folders", "folders.txt"}));
    EXPECT_EQ(Read("site/files/style.css"), "linked");
}

// A folder of the table that holds "#", "%" or "?" is written into the link
// as a name is, so the link reaches the folder the copy goes to.
TEST_F(HostToolTest, LinkedFileFoldersAreEncodedLikeNames)
{
    WriteResources(*this);
    fs::create_directories(m_dir / "linked");
    Write("linked/guide.pdf", "pdf");
    const std::string link = "file://" + (m_dir / "linked" / "guide.pdf").generic_string();
    Write("menu.json", R"({"items": [{"text": "Guide", "url": ")" + link + R"("}]})");
    EXPECT_SUCCESS(Run({"import", "menu.json", "menu.bin"}));
    // Each line of the table has an extension, a bar and a folder. This folder name holds three
    // characters with a meaning in a url: "#" would start the fragment, "?" the query, and "%" an
    // escape.
    Write("folders.txt", "pdf|docs#1 100%?\n");
    fs::create_directories(m_dir / "pages/blog");
    Write("pages/blog/post.html", kMarkedPage);
    Write("site.xml", R"(<site><page name="Post" url="blog/post.html"/></site>)");
    std::vector<std::string> args = Publish();
    args.insert(args.end(), {"--folders", "folders.txt", "--quiet"});
    EXPECT_SUCCESS(Run(args));
    // On disk the folder keeps its name as the table gives it; the encoding belongs to the link
    // alone.
    EXPECT_EQ(Read("site/docs#1 100%?/guide.pdf"), "pdf");
    // "#" becomes %23, "%" becomes %25 and "?" becomes %3F, while the space stays. The "../" is
    // there because post.html lies in blog and the copied file's folder in the site's root.
    EXPECT_NE(Read("site/blog/post.html").find("href=\"../docs%231 100%25%3F/guide.pdf\""), std::string::npos);
}

#ifndef _WIN32
// File names of the site reach the terminal in the page list and the notes:
// their control characters are escaped as they are in errors.
TEST_F(HostToolTest, PageListAndNotesEscapeControlCharacters)
{
    WriteResources(*this);
    EXPECT_SUCCESS(Run({"new", "menu.bin"}));
    // The name holds an escape and a bell character, which a terminal would act on rather than
    // show. Windows allows no control characters in file names, so the test is built for the other
    // platforms only.
    Write("site.xml", "<site><page name=\"T\" url=\"./t\x1b]0;x\x07.html\"/></site>");
    fs::create_directories(m_dir / "pages" / "real");
    Write("pages/t\x1b]0;x\x07.html", kMarkedPage);
    // The target "real" is relative to the folder that holds the link, so it means pages/real. No
    // page of the site lies behind the link, so it is skipped with a note instead of failing the
    // publish.
    fs::create_directory_symlink("real", m_dir / "pages" / "l\x1b[2J");
    ProcessResult result = Run(Publish());
    EXPECT_EQ(result.nExitCode, 0) << result.err;
    EXPECT_EQ(result.out, "t\\u001b]0;x\\u0007.html\n");
    EXPECT_NE(result.err.find("l\\u001b[2J: a link to a folder; not copied\n"), std::string::npos) << result.err;
    // Covers all of standard error, the summary included, and not just the line about the link.
    EXPECT_EQ(result.err.find('\x1b'), std::string::npos);
}
#endif
