// A whole site changes at once: what a republish writes and keeps, the same
// bytes on any number of threads, a publish killed at any moment, and the
// memory a publish takes.
#include "HostTool.h"

#include "host/files/InputFiles.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#ifndef _WIN32
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

const char kMarkedPage[] = "<html><head><title>%</title></head><body><p>page %</p><!-- tresslin-menu --></body></html>";

// Every file under a folder with its bytes, "/" between the parts.
std::map<std::string, std::string> Contents(const fs::path& dir)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[entry.path().lexically_relative(dir).generic_string()] = bytes.str();
    }
    return files;
}

// The names that a killed or failed publish could leave: a staging folder
// beside the site, a temporary file in it.
std::vector<std::string> Leftovers(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(".tresslin-", 0) == 0)
            names.push_back(entry.path().lexically_relative(dir).generic_string());
    }
    return names;
}

// A site of count pages in ten folders, each page marked for the menu, with
// a style sheet beside them; the menu links the next page.
void WriteSite(const HostToolTest& tool, int count)
{
    fs::create_directories(tool.m_dir / "res");
    tool.Write("res/jquery-1.11.1.min.js", "/*jq*/");
    std::string site = "<site>";
    for (int i = 0; i < count; ++i) {
        const std::string folder = "f" + std::to_string(i % 10);
        const std::string path = folder + "/p" + std::to_string(i) + ".html";
        fs::create_directories(tool.m_dir / "pages" / folder);
        std::string page = kMarkedPage;
        for (size_t at; (at = page.find('%')) != std::string::npos;)
            page.replace(at, 1, std::to_string(i));
        tool.Write("pages/" + path, page);
        site += "<page name=\"P" + std::to_string(i) + "\" url=\"./" + path + "\"/>";
    }
    tool.Write("pages/style.css", "p { margin: 0 }");
    tool.Write("site.xml", site + "</site>");
}

// The menu file name with one item whose text tells the menus apart.
void WriteMenu(const HostToolTest& tool, const std::string& strName, const std::string& strText)
{
    tool.Write(strName + ".json", R"({"items": [{"text": ")" + strText +
                                      R"(", "url": "smartlink://next"}, {"text": "Home", "url": "./f0/p0.html"}]})");
    EXPECT_SUCCESS(tool.Run({"import", strName + ".json", strName + ".bin"}));
}

std::vector<std::string> PublishSite(const std::string& menu, const std::string& out, std::vector<std::string> more = {})
{
    std::vector<std::string> args = {"publish", menu, "--site", "site.xml", "--pages", "pages", "--out", out,
                                     "--resources", "res"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The last line of standard error, the summary, with its time as "T".
std::string Summary(const ProcessResult& result)
{
    const std::string& err = result.err;
    const size_t nBreak = err.size() < 2 ? std::string::npos : err.rfind('\n', err.size() - 2);
    std::string last = err.substr(nBreak == std::string::npos ? 0 : nBreak + 1);
    const size_t nIn = last.rfind(" in ");
    return nIn == std::string::npos ? last : last.substr(0, nIn) + " in T s";
}

struct Stamp {
    FileIdentity identity;
    fs::file_time_type time;
    bool operator==(const Stamp&) const = default;
};

// Which file, and when it was written, of every file under a folder.
std::map<std::string, Stamp> Stamps(const fs::path& dir)
{
    std::map<std::string, Stamp> stamps;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        Stamp stamp;
        if (entry.is_regular_file() && IdentifyFile(entry.path(), stamp.identity)) {
            stamp.time = fs::last_write_time(entry.path());
            stamps[entry.path().lexically_relative(dir).generic_string()] = stamp;
        }
    }
    return stamps;
}

} // namespace

// A republish with nothing changed writes no file; one changed source page
// rewrites that page alone. A file of the site's folder that the publish does
// not write is kept.
TEST_F(HostToolTest, SiteRepublishWritesOnlyWhatChanged)
{
    WriteSite(*this, 30);
    WriteMenu(*this, "menu", "Next");
    ProcessResult first = Run(PublishSite("menu.bin", "site"));
    ASSERT_EQ(first.nExitCode, 0) << first.err;
    EXPECT_EQ(Summary(first), "published 30 pages (0 unchanged, 30 written), copied 2 files, skipped 0 in T s");
    Write("site/notes.txt", "the user's own");
    const std::map<std::string, Stamp> before = Stamps(m_dir / "site");
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // a new write would show another time

    ProcessResult again = Run(PublishSite("menu.bin", "site"));
    ASSERT_EQ(again.nExitCode, 0) << again.err;
    EXPECT_EQ(again.out, first.out);
    EXPECT_EQ(Summary(again), "published 30 pages (30 unchanged, 0 written), copied 2 files, skipped 0 in T s");
    EXPECT_EQ(Stamps(m_dir / "site"), before);
    EXPECT_EQ(Read("site/notes.txt"), "the user's own");

    std::string page = Read("pages/f3/p13.html");
    page.replace(page.find("<p>"), 3, "<p>changed ");
    Write("pages/f3/p13.html", page);
    ProcessResult changed = Run(PublishSite("menu.bin", "site"));
    ASSERT_EQ(changed.nExitCode, 0) << changed.err;
    EXPECT_EQ(Summary(changed), "published 30 pages (29 unchanged, 1 written), copied 2 files, skipped 0 in T s");
    auto after = Stamps(m_dir / "site");
    EXPECT_FALSE(after["f3/p13.html"] == before.at("f3/p13.html"));
    EXPECT_NE(Read("site/f3/p13.html").find("<p>changed page 13"), std::string::npos);
    after.erase("f3/p13.html");
    auto expected = before;
    expected.erase("f3/p13.html");
    EXPECT_EQ(after, expected);
    EXPECT_EQ(Leftovers(m_dir), std::vector<std::string>());
}

#ifndef _WIN32
// A planted hard link in the site is never kept in place of a page, even
// with the page's bytes: the new site shares no inode with a file outside it.
// (Wine reports one link for every file, so the cross build cannot see it.)
TEST_F(HostToolTest, SiteRepublishReplacesAPlantedHardLink)
{
    WriteSite(*this, 3);
    WriteMenu(*this, "menu", "Next");
    ASSERT_EQ(Run(PublishSite("menu.bin", "site")).nExitCode, 0);
    fs::copy_file(m_dir / "site/f1/p1.html", m_dir / "outside.html");
    fs::remove(m_dir / "site/f1/p1.html");
    fs::create_hard_link(m_dir / "outside.html", m_dir / "site/f1/p1.html");
    ProcessResult result = Run(PublishSite("menu.bin", "site"));
    ASSERT_EQ(result.nExitCode, 0) << result.err;
    EXPECT_EQ(Summary(result), "published 3 pages (2 unchanged, 1 written), copied 2 files, skipped 0 in T s");
    EXPECT_EQ(fs::hard_link_count(m_dir / "outside.html"), 1u);
    EXPECT_EQ(Read("site/f1/p1.html"), Read("outside.html"));
}
#endif

// The pages' bytes, and their lines, do not hang on the number of threads.
TEST_F(HostToolTest, SitePublishIsTheSameOnAnyNumberOfThreads)
{
    WriteSite(*this, 60);
    WriteMenu(*this, "menu", "Next");
    ProcessResult one = Run(PublishSite("menu.bin", "one", {"--jobs", "1", "--accessible"}));
    ProcessResult four = Run(PublishSite("menu.bin", "four", {"--jobs", "4", "--accessible"}));
    ASSERT_EQ(one.nExitCode, 0) << one.err;
    ASSERT_EQ(four.nExitCode, 0) << four.err;
    EXPECT_EQ(four.out, one.out);
    const auto written = Contents(m_dir / "one");
    EXPECT_EQ(written.size(), 60u + 3u);
    EXPECT_TRUE(Contents(m_dir / "four") == written);

    ProcessResult quiet = Run(PublishSite("menu.bin", "quiet", {"--quiet", "--jobs", "3"}));
    EXPECT_SUCCESS(quiet);
    EXPECT_EQ(quiet.out, "");
    EXPECT_FAILURE(Run(PublishSite("menu.bin", "x", {"--jobs", "0"})), 2, "tresslin: --jobs: N must be 1 or more");
    EXPECT_FAILURE(Run({"publish", "menu.bin", "--out", "x", "--jobs", "2"}), 2,
                   "tresslin: --jobs: only with --pages SRC");
}

#ifndef _WIN32
// Where the folder cannot be exchanged (here: it is a link), its files are
// replaced one by one, the link stays, and one note says so.
TEST_F(HostToolTest, SitePublishThroughALinkReplacesFilesOneByOne)
{
    WriteSite(*this, 3);
    WriteMenu(*this, "menu", "Next");
    fs::create_directories(m_dir / "real");
    fs::create_directory_symlink("real", m_dir / "site");
    ProcessResult result = Run(PublishSite("menu.bin", "site"));
    ASSERT_EQ(result.nExitCode, 0) << result.err;
    EXPECT_EQ(result.err.substr(0, result.err.find('\n') + 1),
              "site: the folder cannot be replaced at once (it is a link); its files are replaced one by one\n");
    EXPECT_EQ(Summary(result), "published 3 pages (0 unchanged, 3 written), copied 2 files, skipped 0 in T s");
    EXPECT_TRUE(fs::is_symlink(m_dir / "site"));
    EXPECT_NE(Read("real/f2/p2.html").find("Next"), std::string::npos);
    result = Run(PublishSite("menu.bin", "site"));
    EXPECT_EQ(Summary(result), "published 3 pages (3 unchanged, 0 written), copied 2 files, skipped 0 in T s");
}

// What a killed run leaves is removed by the next, and nothing else: only
// names of the tool's own pattern, for this folder, and never through a link.
TEST_F(HostToolTest, SitePublishRemovesOnlyItsOwnLeftovers)
{
    WriteSite(*this, 3);
    WriteMenu(*this, "menu", "Next");
    ASSERT_EQ(Run(PublishSite("menu.bin", "site")).nExitCode, 0);
    // The staging folders of "site" carry the FNV-1a hash of its name.
    uint32_t hash = 2166136261u;
    for (unsigned char c : std::string("site"))
        hash = (hash ^ c) * 16777619u;
    char mark[9];
    std::snprintf(mark, sizeof mark, "%08x", hash);
    const std::string hex(32, 'a');
    const std::string stale = ".tresslin-stage-" + std::string(mark) + "-" + hex;
    const std::string other = ".tresslin-stage-00000000-" + hex;
    const std::string linked = ".tresslin-stage-" + std::string(mark) + "-" + std::string(32, 'b');
    fs::create_directories(m_dir / stale / "f1");
    Write(stale + "/f1/p1.html", "half a site");
    fs::create_directories(m_dir / other);
    fs::create_directories(m_dir / "kept");
    Write("kept/file.txt", "kept");
    fs::create_directory_symlink("kept", m_dir / linked);
    Write("site/f1/.tresslin-" + hex + ".tmp", "half a page");
    Write("site/f1/.tresslin-notes.tmp", "the user's");

    ASSERT_EQ(Run(PublishSite("menu.bin", "site")).nExitCode, 0);
    EXPECT_FALSE(Exists(stale));
    EXPECT_FALSE(Exists("site/f1/.tresslin-" + hex + ".tmp"));
    EXPECT_TRUE(Exists(other));
    EXPECT_TRUE(fs::is_symlink(m_dir / linked));
    EXPECT_EQ(Read("kept/file.txt"), "kept");
    EXPECT_EQ(Read("site/f1/.tresslin-notes.tmp"), "the user's");
}

namespace {

// Starts the tool in the test's folder with its output thrown away.
pid_t StartTool(const HostToolTest& tool, const std::vector<std::string>& args)
{
    const std::string program = (TestExecutableDirectory() / "tresslin").string();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const std::string dir = tool.m_dir.string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(dir.c_str()) == 0 && std::freopen("/dev/null", "w", stdout) && std::freopen("/dev/null", "w", stderr))
            ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    return pid;
}

} // namespace

// A republish with a changed menu, killed at random moments: after each
// kill the site is the whole old one or the whole new one, every page as
// one of the two publishes writes it, and the pages folder is untouched. The
// run after the last leaves nothing of the killed runs behind.
TEST_F(HostToolTest, SitePublishKilledAtAnyMomentLeavesTheOldSiteOrTheNew)
{
    constexpr int kPages = 2000;
    WriteSite(*this, kPages);
    WriteMenu(*this, "old", "Old next");
    WriteMenu(*this, "new", "New next");
    const auto pages = Contents(m_dir / "pages");
    const auto startRef = std::chrono::steady_clock::now();
    ASSERT_EQ(Run(PublishSite("old.bin", "ref-old", {"--quiet"})).nExitCode, 0);
    const auto nFull = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - startRef);
    ASSERT_EQ(Run(PublishSite("new.bin", "ref-new", {"--quiet"})).nExitCode, 0);
    const std::map<std::string, std::string> sites[] = {Contents(m_dir / "ref-old"), Contents(m_dir / "ref-new")};
    ASSERT_NE(sites[0], sites[1]);
    ASSERT_EQ(sites[0].size(), kPages + 2u);
    ASSERT_EQ(Run(PublishSite("old.bin", "site", {"--quiet"})).nExitCode, 0);

    std::random_device device;
    const unsigned seed = device();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Up to a little past a whole run, so that some kills come after the end.
    std::uniform_int_distribution<long> delay(0, nFull.count() * 5 / 4);
    int nSite = 0; // which site the folder holds
    int nNew = 0;
    for (int kill = 0; kill < 20; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const pid_t pid = StartTool(*this, PublishSite(nSite == 0 ? "new.bin" : "old.bin", "site", {"--quiet"}));
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        const auto site = Contents(m_dir / "site");
        const bool bOld = site == sites[0];
        ASSERT_TRUE(bOld || site == sites[1]) << "a mixed site after the kill";
        nNew += (bOld ? 0 : 1) != nSite;
        nSite = bOld ? 0 : 1;
        ASSERT_TRUE(Contents(m_dir / "pages") == pages);
    }
    std::printf("%d of 20 killed publishes had put the new site in place\n", nNew);
    ASSERT_EQ(Run(PublishSite(nSite == 0 ? "new.bin" : "old.bin", "site", {"--quiet"})).nExitCode, 0);
    EXPECT_TRUE(Contents(m_dir / "site") == sites[1 - nSite]);
    EXPECT_EQ(Leftovers(m_dir), std::vector<std::string>());
}

// The memory a site publish takes follows its largest page, not the site:
// at most 64 MB beside four times the largest page.
TEST_F(HostToolTest, SitePublishMemoryFollowsTheLargestPage)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's own memory hides the tool's";
#endif
    const struct {
        const char* name;
        int count;
        size_t nPageBytes;
    } cases[] = {
        {"many pages", 3000, 20 << 10},
        {"a few large pages", 4, 16 << 20},
    };
    WriteMenu(*this, "menu", "Next");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_dir / "pages");
        fs::remove_all(m_dir / "site");
        WriteSite(*this, c.count);
        const std::string filler = "<p>" + std::string(c.nPageBytes, 'x') + "</p>";
        for (int i = 0; i < c.count; ++i) {
            const std::string path = "pages/f" + std::to_string(i % 10) + "/p" + std::to_string(i) + ".html";
            std::string page = Read(path);
            page.insert(page.find("<!--"), filler);
            Write(path, page);
        }
        ProcessResult result = Run(PublishSite("menu.bin", "site", {"--quiet", "--jobs", "8"}));
        ASSERT_EQ(result.nExitCode, 0) << result.err;
        const long nLimitKilobytes = (64l << 10) + 4 * static_cast<long>(c.nPageBytes >> 10);
        EXPECT_LE(result.nPeakKilobytes, nLimitKilobytes);
        std::printf("%s: peak %ld KB (limit %ld KB)\n", c.name, result.nPeakKilobytes, nLimitKilobytes);
    }
}
#endif
