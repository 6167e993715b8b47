// What the tool does with files that someone else prepared: links planted in
// its way, inputs too large or never ending, and interruptions mid-write.
#include "HostTool.h"

#include "host/FileIO.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#ifndef _WIN32
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

// Names in the folder (and one level below) that a write left behind.
std::vector<std::string> TemporaryFiles(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.path().filename().string().find(".tresslin-") != std::string::npos)
            names.push_back(entry.path().string());
    }
    return names;
}

} // namespace

#ifndef _WIN32

namespace {

void WriteResources(const HostTool& tool)
{
    fs::create_directories(tool.m_dir / "res");
    tool.Write("res/jquery-1.11.1.min.js", "/*jq*/");
}

// Each command that writes a file named on its command line, and the file.
struct Writer {
    const char* name;
    std::vector<std::string> args; // "TARGET" stands for the file
    std::string target;
};

std::vector<Writer> Writers()
{
    return {
        {"new", {"new", "TARGET"}, "out.bin"},
        {"import", {"import", "menu.json", "TARGET"}, "out.bin"},
        {"draw", {"draw", "menu.bin", "--png", "TARGET"}, "out.png"},
    };
}

std::vector<std::string> WithTarget(std::vector<std::string> args, const std::string& target)
{
    for (std::string& arg : args) {
        if (arg == "TARGET")
            arg = target;
    }
    return args;
}


mode_t Mode(const fs::path& path)
{
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

} // namespace

TEST_F(HostTool, WritesKeepPermissionsAndWriteThroughLinks)
{
    WriteResources(*this);
    EXPECT_SUCCESS(Run({"new", "menu.bin"}));
    Write("menu.json", R"({"items": [{"text": "x"}]})");
    fs::create_directories(m_dir / "site");
    std::vector<Writer> writers = Writers();
    // A page replaced in a publish folder keeps its mode too.
    writers.push_back({"publish", {"publish", "menu.bin", "--out", "site", "--resources", "res"}, "site/index.html"});
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        // A file of the user's own mode is replaced and keeps the mode.
        Write(w.target, "old");
        fs::permissions(m_dir / w.target, fs::perms(0600));
        EXPECT_SUCCESS(Run(WithTarget(w.args, w.target)));
        EXPECT_NE(Read(w.target), "old");
        EXPECT_EQ(Mode(m_dir / w.target), 0600u);
        fs::remove(m_dir / w.target);
    }
    for (const Writer& w : Writers()) {
        SCOPED_TRACE(w.name);
        // A link in the target's place stays a link; the file it names gets
        // the bytes and keeps its mode.
        Write("real", "old");
        fs::permissions(m_dir / "real", fs::perms(0640));
        fs::create_symlink(fs::relative(m_dir / "real", (m_dir / w.target).parent_path()), m_dir / w.target);
        EXPECT_SUCCESS(Run(WithTarget(w.args, w.target)));
        EXPECT_TRUE(fs::is_symlink(m_dir / w.target));
        EXPECT_NE(Read("real"), "old");
        EXPECT_EQ(Read("real"), Read(w.target));
        EXPECT_EQ(Mode(m_dir / "real"), 0640u);
        fs::remove(m_dir / w.target);
        fs::remove(m_dir / "real");
        EXPECT_EQ(TemporaryFiles(m_dir), std::vector<std::string>());
    }
}

// Every file a publish writes into its folder replaces a link planted at its
// name, a symbolic or a hard one, dangling or not: the file the link reaches
// keeps its bytes, and nothing is made where a dangling link points.
TEST_F(HostTool, PublishFolderFilesReplacePlantedLinks)
{
    WriteResources(*this);
    fs::create_directories(m_dir / "src");
    Write("src/doc.pdf", "PDF");
    Write("menu.json", R"({"items": [{"text": "d", "url": "file://)" + (m_dir / "src" / "doc.pdf").string() + R"("}]})");
    EXPECT_SUCCESS(Run({"import", "menu.json", "menu.bin"}));
    fs::create_directories(m_dir / "pages");
    Write("pages/news.html", "<html><head></head><body><!-- tresslin-menu --></body></html>");
    Write("pages/style.css", "p{}");
    Write("site.xml", R"(<site><page name="News" url="news.html"/></site>)");
    const std::vector<std::string> single = {"publish", "menu.bin", "--out", "site", "--resources", "res", "--accessible"};
    std::vector<std::string> whole = single;
    whole.insert(whole.end(), {"--site", "site.xml", "--pages", "pages"});
    const struct {
        const char* file;
        const std::vector<std::string>* args;
    } files[] = {
        {"index.html", &single},           {"jquery-1.11.1.min.js", &single}, {"tresslin-accessible.js", &single},
        {"doc.pdf", &single},              {"news.html", &whole},             {"style.css", &whole},
    };
    enum Kind { symbolic, hard, dangling };
    for (const auto& f : files) {
        for (Kind kind : {symbolic, hard, dangling}) {
            SCOPED_TRACE(std::string(f.file) + " " + std::to_string(kind));
            fs::remove_all(m_dir / "site");
            fs::remove(m_dir / "victim.txt");
            fs::create_directories(m_dir / "site");
            const fs::path at = m_dir / "site" / f.file;
            if (kind != dangling)
                Write("victim.txt", "keep");
            if (kind == hard)
                fs::create_hard_link(m_dir / "victim.txt", at);
            else
                fs::create_symlink("../victim.txt", at);
            ProcessResult result = Run(*f.args);
            EXPECT_EQ(result.nExitCode, 0) << result.err;
            EXPECT_FALSE(fs::is_symlink(fs::symlink_status(at)));
            EXPECT_EQ(fs::hard_link_count(at), 1u);
            EXPECT_NE(Read(std::string("site/") + f.file), "keep");
            if (kind == dangling)
                EXPECT_FALSE(Exists("victim.txt"));
            else
                EXPECT_EQ(Read("victim.txt"), "keep");
            EXPECT_EQ(TemporaryFiles(m_dir), std::vector<std::string>());
        }
    }
}

// The temporary file goes with the signal that ends the tool mid-write, and
// the target keeps its old bytes.
TEST(PendingFile, InterruptRemovesTheTemporaryFile)
{
    const fs::path dir = fs::temp_directory_path() / ("tresslin-pending-" + std::to_string(getpid()));
    fs::create_directories(dir);
    for (int nSignal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(nSignal);
        const fs::path target = dir / "menu.bin";
        {
            std::ofstream(target, std::ios::binary) << "old";
        }
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PendingFile file(target, "menu.bin");
            file.Write("partial");
            std::raise(nSignal);
            _exit(0); // not reached: the signal ends the child
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WIFSIGNALED(status) ? WTERMSIG(status) : 0, nSignal);
        EXPECT_EQ(TemporaryFiles(dir), std::vector<std::string>());
        std::ifstream in(target, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    }
    fs::remove_all(dir);
}

// A folder link planted in the publish folder where a page of the site goes
// refuses the publish before anything is written.
TEST_F(HostTool, SitePagesAreNotWrittenThroughAPlantedFolderLink)
{
    WriteResources(*this);
    EXPECT_SUCCESS(Run({"new", "menu.bin"}));
    fs::create_directories(m_dir / "pages" / "blog");
    fs::create_directories(m_dir / "elsewhere");
    fs::create_directories(m_dir / "site");
    Write("pages/blog/post.html", "<head></head><body><!-- tresslin-menu --></body>");
    Write("site.xml", R"(<site><page url="blog/post.html"/></site>)");
    fs::create_directory_symlink("../elsewhere", m_dir / "site" / "blog");
    EXPECT_FAILURE(Run({"publish", "menu.bin", "--site", "site.xml", "--pages", "pages", "--out", "site",
                        "--resources", "res"}),
                   1, "site/blog: a link stands where the folder of blog/post.html goes; nothing is written through it");
    EXPECT_TRUE(fs::is_empty(m_dir / "elsewhere"));
    EXPECT_FALSE(Exists("site/jquery-1.11.1.min.js"));
}

TEST_F(HostTool, DevicesAreNotRead)
{
    EXPECT_FAILURE(Run({"export", "/dev/zero"}), 1, "/dev/zero: cannot read the file (it is a device)");
    EXPECT_FAILURE(Run({"site", "/dev/zero"}), 1, "/dev/zero: cannot read the file (it is a device)");
}

// The memory a site text takes stays in proportion to it: 5 MB of ">" make
// one element each, which the element tree holds in at most 60 bytes. The
// publish reads the text and walks the tree, and prints nothing of it.
TEST_F(HostTool, SiteTextOfAngleBracketsHasBoundedMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's own memory hides the tool's";
#endif
    const size_t kBrackets = 5u << 20;
    const std::string brackets(kBrackets, '>');
    const struct {
        const char* name;
        std::string text;
        long nElements;
    } shapes[] = {
        {"text only", brackets, 1},
        {"inside an element", "<site>" + brackets + "</site>", static_cast<long>(kBrackets)},
    };
    EXPECT_SUCCESS(Run({"new", "menu.bin"}));
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.name);
        Write("site.xml", shape.text);
        ProcessResult result = Run({"publish", "menu.bin", "--out", "out", "--site", "site.xml"});
        EXPECT_SUCCESS(result);
        EXPECT_GT(result.nPeakKilobytes, 0);
        // The tree, the text in two forms and the tool itself.
        EXPECT_LT(result.nPeakKilobytes, (60 * shape.nElements + (48l << 20)) / 1024);
    }
}

// Memory running out while a file is worked on names the file.
TEST_F(HostTool, OutOfMemoryNamesTheFile)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer reserves more address space than the limit";
#endif
    // 200 MB as a string once read, and as much again as text.
    {
        std::ofstream out(m_dir / "big.json", std::ios::binary);
        out << "[\"";
        const std::string block(1u << 20, 'a');
        for (int i = 0; i < 200; ++i)
            out << block;
        out << "\"]";
    }
    const std::string tool = (TestExecutableDirectory() / "tresslin").string();
    ProcessResult result = RunProcess("/bin/sh", {"-c", "ulimit -v 350000; exec '" + tool + "' import big.json x.bin"},
                                      m_dir, "");
    EXPECT_EQ(result.nExitCode, 1);
    EXPECT_EQ(result.err.rfind("big.json: out of memory", 0), 0u) << result.err;
    EXPECT_FALSE(Exists("x.bin"));
}

#endif

// A failed write leaves neither the target changed nor a temporary file.
TEST_F(HostTool, FailedWriteLeavesNoTemporaryFile)
{
    fs::create_directories(m_dir / "menu.bin");
    ProcessResult result = Run({"new", "menu.bin"});
    EXPECT_EQ(result.nExitCode, 1);
    EXPECT_EQ(result.err.rfind("menu.bin: cannot replace the file (", 0), 0u) << result.err;
    EXPECT_TRUE(fs::is_directory(m_dir / "menu.bin"));
    EXPECT_EQ(TemporaryFiles(m_dir), std::vector<std::string>());
}

// Each write makes a temporary file of its own beside the target, so no name
// can be known, and so planted, in advance.
TEST(PendingFile, TemporaryNamesAreFreshBesideTheTarget)
{
    const fs::path dir = fs::temp_directory_path() / "tresslin-pending-names";
    fs::create_directories(dir);
    {
        PendingFile a(dir / "menu.bin", "menu.bin");
        PendingFile b(dir / "menu.bin", "menu.bin");
        EXPECT_NE(a.TemporaryPath(), b.TemporaryPath());
        for (const PendingFile* p : {&a, &b}) {
            EXPECT_EQ(p->TemporaryPath().parent_path(), dir);
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(p->TemporaryPath())));
        }
    }
    EXPECT_EQ(TemporaryFiles(dir), std::vector<std::string>());
    EXPECT_FALSE(fs::exists(dir / "menu.bin"));
    fs::remove_all(dir);
}

TEST_F(HostTool, InputsOver256MegabytesAreRefusedUnread)
{
    const struct {
        const char* file;
        std::vector<std::string> args;
    } cases[] = {
        {"big.bin", {"export", "big.bin"}},
        {"big.json", {"import", "big.json", "x.bin"}},
        {"big.xml", {"site", "big.xml"}},
        {"big.xml", {"print", "menu.bin", "html", "--site", "big.xml"}},
    };
    EXPECT_SUCCESS(Run({"new", "menu.bin"}));
    for (const auto& c : cases) {
        Write(c.file, "");
        fs::resize_file(m_dir / c.file, (256u << 20) + 1); // sparse: nothing is written
        EXPECT_FAILURE(Run(c.args), 1, std::string(c.file) + ": the file is larger than 256 MB");
        fs::remove(m_dir / c.file);
    }
}

// A NUL would end the text where the module reads it; the tool refuses it.
TEST_F(HostTool, NulCharactersInTextFilesAreRefused)
{
    static const char kSite[] = "<site><page name=\"a\"/>\0<page name=\"b\"/></site>";
    const std::string site(kSite, sizeof kSite - 1);
    std::string siteUtf16 = "\xFF\xFE";
    for (char c : site)
        siteUtf16 += std::string{c, '\0'};
    const struct {
        std::string bytes;
        const char* file;
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {site, "s.xml", {"site", "s.xml"}, "s.xml: a NUL character at byte 22"},
        {siteUtf16, "s.xml", {"site", "s.xml"}, "s.xml: a NUL character at byte 46"},
        {site, "s.xml", {"print", "menu.bin", "html", "--site", "s.xml"}, "s.xml: a NUL character at byte 22"},
        {std::string("{\"id\": 1}\0{\"id\": 2}", 19), "m.json", {"import", "m.json", "x.bin"},
         "m.json: a NUL character at byte 9"},
    };
    EXPECT_SUCCESS(Run({"new", "menu.bin"}));
    for (const auto& c : cases) {
        Write(c.file, c.bytes);
        EXPECT_FAILURE(Run(c.args), 1, c.error);
    }
    EXPECT_FALSE(Exists("x.bin"));
}

// A folder of the table must lie inside the publish folder.
TEST_F(HostTool, FolderTableEntriesOutsideThePublishFolderAreUsageErrors)
{
    EXPECT_SUCCESS(Run({"new", "menu.bin"}));
    const char* const refused[] = {
        "pdf|..", "pdf|../up", "pdf|files/../../up", "pdf|files\\..\\..\\up", "pdf|/etc",
        "pdf|\\Windows", "pdf|C:\\Windows", "pdf|c:files", "p:df|files",
    };
    for (const char* entry : refused) {
        Write("folders.txt", std::string("jpg|images\n") + entry + "\n");
        EXPECT_FAILURE(Run({"print", "menu.bin", "html", "--folders", "folders.txt"}), 2,
                       std::string("tresslin: --folders: \"") + entry + "\" names a folder outside the publish folder");
    }
    for (const char* entry : {"pdf|files", "pdf|a..b/c", "pdf|docs/pdf", "pdf|..files"}) {
        Write("folders.txt", std::string(entry) + "\n");
        EXPECT_SUCCESS(Run({"print", "menu.bin", "html", "--folders", "folders.txt"}));
    }
}
