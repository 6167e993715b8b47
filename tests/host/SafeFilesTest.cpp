// What the tool does with files that someone else prepared: links planted in
// its way, inputs too large or never ending, and interruptions mid-write.
#include "HostTool.h"

#include "host/files/FileIO.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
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

void WriteResources(const HostToolTest& tool)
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

// The writers, and publish writing a page into its folder: a link planted
// there is replaced rather than written through, but the page keeps what a
// replaced file keeps, and is refused where any output would be.
std::vector<Writer> WritersWithPublish()
{
    std::vector<Writer> writers = Writers();
    writers.push_back({"publish", {"publish", "menu.bin", "--out", "site", "--resources", "res"}, "site/index.html"});
    return writers;
}

// The inputs that the writers read, and the folder publish writes into.
void PrepareWriters(const HostToolTest& tool)
{
    WriteResources(tool);
    EXPECT_SUCCESS(tool.Run({"new", "menu.bin"}));
    tool.Write("menu.json", R"({"items": [{"text": "x"}]})");
    fs::create_directories(tool.m_dir / "site");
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

TEST_F(HostToolTest, WritesKeepPermissionsAndWriteThroughLinks)
{
    PrepareWriters(*this);
    for (const Writer& w : WritersWithPublish()) {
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

// An output that is not a file: a character device (a copy of /dev/null's
// node, which only root may make) and a FIFO are written into and stay what
// they are; a block device, a socket and a folder are refused and kept.
TEST_F(HostToolTest, OutputsThatAreNotFilesAreWrittenIntoOrRefused)
{
    PrepareWriters(*this);
    const fs::path device = m_dir / "null";
    const bool bRoot = ::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    for (const Writer& w : Writers()) {
        SCOPED_TRACE(w.name);
        if (bRoot) {
            EXPECT_SUCCESS(Run(WithTarget(w.args, "null")));
            EXPECT_EQ(fs::symlink_status(device).type(), fs::file_type::character);
        }
        // The test holds the FIFO open itself, so that the tool's open does
        // not wait and a FIFO replaced by a file cannot hang the test; the
        // outputs fit the pipe's buffer.
        ASSERT_EQ(::mkfifo((m_dir / "fifo").c_str(), 0600), 0);
        const int reader = ::open((m_dir / "fifo").c_str(), O_RDWR | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        EXPECT_SUCCESS(Run(WithTarget(w.args, "fifo")));
        std::string received;
        char buffer[4096];
        for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;)
            received.append(buffer, static_cast<size_t>(n));
        ::close(reader);
        EXPECT_EQ(fs::symlink_status(m_dir / "fifo").type(), fs::file_type::fifo);
        EXPECT_GT(received.size(), 8u);
        fs::remove(m_dir / "fifo");
    }
    if (!bRoot)
        std::printf("not root: the device case was left out\n");

    // A block node of a device that does not exist, so that nothing could
    // reach a disk even if it were opened.
    if (bRoot) {
        ASSERT_EQ(::mknod((m_dir / "block").c_str(), S_IFBLK | 0600, makedev(7, 250)), 0);
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (m_dir / "socket").string();
    ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    fs::create_directories(m_dir / "folder");
    const struct {
        const char* name;
        fs::file_type type;
        const char* kind;
    } refused[] = {
        {"block", fs::file_type::block, "a block device"},
        {"socket", fs::file_type::socket, "a socket"},
        {"folder", fs::file_type::directory, "a folder"},
    };
    for (const Writer& w : Writers()) {
        for (const auto& r : refused) {
            if (!bRoot && r.type == fs::file_type::block)
                continue;
            SCOPED_TRACE(std::string(w.name) + " " + r.name);
            EXPECT_FAILURE(Run(WithTarget(w.args, r.name)), 1,
                           std::string(r.name) + ": cannot write the file (it is " + r.kind + ")");
            EXPECT_EQ(fs::symlink_status(m_dir / r.name).type(), r.type);
        }
    }
    ::close(fd);
    EXPECT_EQ(TemporaryFiles(m_dir), std::vector<std::string>());
}

// Every file a publish writes into its folder replaces a link planted at its
// name, a symbolic or a hard one, dangling or not: the file the link reaches
// keeps its bytes, and nothing is made where a dangling link points.
TEST_F(HostToolTest, PublishFolderFilesReplacePlantedLinks)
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

// Run by root, as the writers are here, a replaced file keeps the owner and
// the group it had, as well as its mode.
TEST_F(HostToolTest, WritesKeepOwnerAndGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    PrepareWriters(*this);
    for (const Writer& w : WritersWithPublish()) {
        SCOPED_TRACE(w.name);
        Write(w.target, "old");
        const fs::path target = m_dir / w.target;
        ASSERT_EQ(::chown(target.c_str(), 4321, 4322), 0);
        fs::permissions(target, fs::perms(0600));
        EXPECT_SUCCESS(Run(WithTarget(w.args, w.target)));
        struct stat info {};
        ASSERT_EQ(::stat(target.c_str(), &info), 0);
        EXPECT_NE(Read(w.target), "old");
        EXPECT_EQ(info.st_uid, 4321u);
        EXPECT_EQ(info.st_gid, 4322u);
        EXPECT_EQ(info.st_mode & 07777, 0600u);
        fs::remove(target);
    }
}

// A target without write permission is refused, as cp refuses it, by every
// writer; so is a target that the command reads, under any name.
TEST_F(HostToolTest, ReadOnlyTargetsAndInputsAreNotReplaced)
{
    PrepareWriters(*this);
    for (const Writer& w : WritersWithPublish()) {
        SCOPED_TRACE(w.name);
        Write(w.target, "old");
        fs::permissions(m_dir / w.target, fs::perms(0444));
        EXPECT_FAILURE(Run(WithTarget(w.args, w.target)), 1, w.target + ": cannot replace the file (it is read-only)");
        EXPECT_EQ(Read(w.target), "old");
        fs::remove(m_dir / w.target);
    }

    const std::string menu = Read("menu.bin");
    const std::string json = Read("menu.json");
    fs::create_hard_link(m_dir / "menu.json", m_dir / "hard.json");
    fs::create_symlink("menu.bin", m_dir / "soft.bin");
    Write("index.html", menu);
    const struct {
        std::vector<std::string> args;
        const char* pszTarget;
    } cases[] = {
        {{"import", "menu.json", "menu.json"}, "menu.json"},
        {{"import", "menu.json", "hard.json"}, "hard.json"},
        {{"draw", "menu.bin", "--png", "soft.bin"}, "soft.bin"},
        {{"draw", "menu.bin", "--png", "menu.bin"}, "menu.bin"},
        {{"publish", "index.html", "--out", ".", "--resources", "res"}, "./index.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        EXPECT_FAILURE(Run(c.args), 1, std::string(c.pszTarget) + ": cannot replace the file (it is an input of the command)");
    }
    EXPECT_EQ(Read("menu.bin"), menu);
    EXPECT_EQ(Read("menu.json"), json);
    EXPECT_EQ(Read("index.html"), menu);
    // Refused before anything is written: the page's resources are not left
    // beside the menu.
    EXPECT_FALSE(Exists("jquery-1.11.1.min.js"));
    EXPECT_EQ(TemporaryFiles(m_dir), std::vector<std::string>());
}

// The temporary name does not grow with the target's: names up to the
// longest a folder takes are written.
TEST_F(HostToolTest, LongestFileNamesAreWritten)
{
    for (size_t length : {210u, 230u, 255u}) {
        const std::string name = std::string(length - 4, 'm') + ".bin";
        EXPECT_SUCCESS(Run({"new", name}));
        EXPECT_TRUE(Exists(name)) << length;
        EXPECT_SUCCESS(Run({"new", name}));
        fs::remove(m_dir / name);
    }
    EXPECT_EQ(TemporaryFiles(m_dir), std::vector<std::string>());
}

// The temporary file goes with the signal that ends the tool mid-write, and
// the target keeps its old bytes.
TEST(PendingFileTest, InterruptRemovesTheTemporaryFile)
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
TEST_F(HostToolTest, SitePagesAreNotWrittenThroughAPlantedFolderLink)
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

TEST_F(HostToolTest, DevicesAreNotRead)
{
    EXPECT_FAILURE(Run({"export", "/dev/zero"}), 1, "/dev/zero: cannot read the file (it is a device)");
    EXPECT_FAILURE(Run({"site", "/dev/zero"}), 1, "/dev/zero: cannot read the file (it is a device)");
}

// The memory a site text takes stays within 16 times the text and 64 MB:
// 5 MB of ">" inside an element would make an element of each, which the
// tool refuses; texts of one element per 20 bytes, the most it reads, of the
// shapes that cost the most are read. The publish reads the text and walks
// the tree, and prints nothing of it.
TEST_F(HostToolTest, SiteTextOfAngleBracketsHasBoundedMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's own memory hides the tool's";
#endif
    const size_t kBytes = 5u << 20;
    // The text of n - 1 pieces of 20 bytes in a root, padded to kBytes.
    auto atLimit = [&](const std::string& piece) {
        std::string text = "<site>";
        for (size_t i = 2; i < kBytes / 20; ++i)
            text += piece;
        return text + std::string(kBytes - text.size(), ' ');
    };
    const struct {
        const char* name;
        std::string text;
        int nExitCode;
    } shapes[] = {
        {"text only", std::string(kBytes, '>'), 0},
        {"inside an element", "<site>" + std::string(kBytes, '>'), 1},
        {"nested, no content", atLimit(">" + std::string(19, ' ')), 0},
        {"nested, with content", atLimit("<a>" + std::string(17, 'x')), 0},
        {"pages with attributes", atLimit("<page a=\"b\">" + std::string(8, 'x')), 0},
    };
    EXPECT_SUCCESS(Run({"new", "menu.bin"}));
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.name);
        Write("site.xml", shape.text);
        ProcessResult result = Run({"publish", "menu.bin", "--out", "out", "--site", "site.xml"});
        EXPECT_EQ(result.nExitCode, shape.nExitCode) << result.err;
        EXPECT_GT(result.nPeakKilobytes, 0);
        EXPECT_LT(result.nPeakKilobytes, static_cast<long>((16 * shape.text.size() + (64u << 20)) / 1024));
    }
}

// Memory running out while a file is worked on names the file.
TEST_F(HostToolTest, OutOfMemoryNamesTheFile)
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

    // A picture of 64 million pixels takes its memory for the picture's sake.
    EXPECT_SUCCESS(Run({"new", "menu.bin"}));
    result = RunProcess("/bin/sh", {"-c", "ulimit -v 350000; exec '" + tool +
                                              "' draw menu.bin --png big.png --width 16384 --height 4096"},
                        m_dir, "");
    EXPECT_EQ(result.nExitCode, 1);
    EXPECT_EQ(result.err, "big.png: out of memory\n");
    EXPECT_FALSE(Exists("big.png"));
}

#endif

// On every system: a read-only target (the read-only attribute on Windows)
// and an output that is the input are refused, and left as they were.
TEST_F(HostToolTest, ReadOnlyTargetAndOutputThatIsTheInputAreRefused)
{
    Write("menu.bin", "old");
    fs::permissions(m_dir / "menu.bin", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_FAILURE(Run({"new", "menu.bin"}), 1, "menu.bin: cannot replace the file (it is read-only)");
    EXPECT_EQ(Read("menu.bin"), "old");
    Write("menu.json", R"({"id": 5})");
    EXPECT_FAILURE(Run({"import", "menu.json", "menu.json"}), 1,
                   "menu.json: cannot replace the file (it is an input of the command)");
    EXPECT_EQ(Read("menu.json"), R"({"id": 5})");
    EXPECT_EQ(TemporaryFiles(m_dir), std::vector<std::string>());
    fs::permissions(m_dir / "menu.bin", fs::perms::owner_write, fs::perm_options::add);
}

// A failed write leaves neither the target changed nor a temporary file.
TEST_F(HostToolTest, FailedWriteLeavesNoTemporaryFile)
{
    fs::create_directories(m_dir / "menu.bin");
    ProcessResult result = Run({"new", "menu.bin"});
    EXPECT_EQ(result.nExitCode, 1);
    EXPECT_EQ(result.err, "menu.bin: cannot write the file (it is a folder)\n");
    EXPECT_TRUE(fs::is_directory(m_dir / "menu.bin"));
    EXPECT_EQ(TemporaryFiles(m_dir), std::vector<std::string>());
}

// Each write makes a temporary file of its own beside the target, so no name
// can be known, and so planted, in advance.
TEST(PendingFileTest, TemporaryNamesAreFreshBesideTheTarget)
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

TEST_F(HostToolTest, InputsOver256MegabytesAreRefusedUnread)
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
TEST_F(HostToolTest, NulCharactersInTextFilesAreRefused)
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
        {std::string("jpg|images\r\npdf|fi\0les\n", 24), "f.txt", {"print", "menu.bin", "html", "--folders", "f.txt"},
         "f.txt: line 2: a NUL character"},
        {std::string("{\0}\0", 4), "m.json", {"import", "m.json", "x.bin"}, "m.json: UTF-16 text needs a byte-order mark"},
        {std::string("\0{\0}", 4), "m.json", {"import", "m.json", "x.bin"}, "m.json: UTF-16 text needs a byte-order mark"},
        {std::string("<\0s\0>\0", 6), "s.xml", {"site", "s.xml"}, "s.xml: UTF-16 text needs a byte-order mark"},
    };
    EXPECT_SUCCESS(Run({"new", "menu.bin"}));
    for (const auto& c : cases) {
        Write(c.file, c.bytes);
        EXPECT_FAILURE(Run(c.args), 1, c.error);
    }
    EXPECT_FALSE(Exists("x.bin"));
}

// A folder of the table must lie inside the publish folder.
TEST_F(HostToolTest, FolderTableEntriesOutsideThePublishFolderAreUsageErrors)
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
