// Resource names for the host, and the copying of linked local files into the
// publish folder.
#include "OutputTestUtil.h"
#include "framework/base/FileSystem.h"
#include "output/FileLink.h"
#include "output/Publishing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

using namespace outtest;
namespace fs = std::filesystem;

namespace {

// Keeps the array's order, so comparing the result checks the sequence of the names as well as
// their presence.
std::vector<std::string> Names(const CStringArray& arr)
{
    std::vector<std::string> names;
    for (int i = 0; i < arr.GetSize(); ++i)
        names.push_back(Utf8(arr.GetAt(i)));
    return names;
}

// Starts from an empty array, so the result holds just what this one object adds.
// NamesAreAddedOnce passes its own array instead, to see how objects share it.
std::vector<std::string> ResourcesOf(COrvaneExtension& ext)
{
    CStringArray arr;
    ext.IncludeResource(arr);
    return Names(arr);
}

// A path is wide text on Windows and bytes elsewhere; the bytes are taken as UTF-8, the encoding
// the other helpers use.
CString PathText(const fs::path& p)
{
#ifdef _WIN32
    return CString(p.wstring().c_str());
#else
    return Utf8ToWide(p.string());
#endif
}

// The module joins paths with backslashes, which the framework's file layer
// takes as separators on every system.
CString Join(const fs::path& folder, const char* rest)
{
    // An empty rest leaves the folder with a trailing backslash, which is how SetUp forms m_site.
    return PathText(folder) + _T("\\") + W(rest);
}

// Binary mode keeps the bytes as given, without newline translation. The stream closes on return,
// so the contents are on file before the code under test opens it.
void WriteFile(const fs::path& p, const std::string& bytes)
{
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// A file that can't be opened reads as an empty string, so comparing with non-empty contents also
// proves that the file exists.
std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file and folder under root, as relative paths with slashes.
std::set<std::string> Tree(const fs::path& root)
{
    std::set<std::string> entries;
    // Folders get a trailing slash, so an empty folder made by the code under test shows up too,
    // and comparing whole sets catches entries nobody expected. The iterator does not descend into
    // folder links by default.
    for (const auto& entry : fs::recursive_directory_iterator(root))
        entries.insert(fs::relative(entry.path(), root).generic_string() + (entry.is_directory() ? "/" : ""));
    return entries;
}

// A scratch folder with a source folder "src" and a publish folder "site".
class PublishFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The test's own name goes into the folder name, so tests run in parallel processes don't
        // disturb each other. Clearing it first removes what an aborted run left behind, since
        // TearDown did not run then.
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        m_root = fs::temp_directory_path() / (std::string("tresslin-publish-") + info->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root / "site");
        fs::create_directories(m_root / "src");
        m_site = Join(m_root / "site", ""); // with its final separator, as the host gives it
    }
    void TearDown() override { fs::remove_all(m_root); }

    // Puts a backslash before the name even on POSIX, where the rest of the path has slashes, so
    // these links mix both separators there.
    std::string SourceLink(const char* name) { return "file://" + Utf8(Join(m_root / "src", name)); }

    fs::path m_root;
    CString m_site;
};

} // namespace

// The effect script depends on easing being non-zero, negative values included. The font depends
// on an icon in the first two levels of items: star on a child of b adds it, star one level deeper
// does not. Several icons still add the font once.
TEST(ResourcesTest, EasingAndIconsDecideTheList)
{
    struct Case {
        int easing;
        std::initializer_list<ItemShape> items;
        std::vector<std::string> names;
    };
    // The names are expected in this order, whichever of the last two are present.
    const std::string jq = "jquery-1.11.1.min.js", fx = "jquery.ui.effect.min.js", font = "fontawesome-webfont.ttf";
    const Case cases[] = {
        {0,  {{"a"}, {"b", "", "", "", {{"c"}}}},              {jq}},
        {1,  {{"a"}},                                          {jq, fx}},
        {2,  {{"a"}},                                          {jq, fx}},
        {32, {{"a"}},                                          {jq, fx}},
        {-1, {{"a"}},                                          {jq, fx}},
        {0,  {{"a", "", "", "home"}},                          {jq, font}},
        {0,  {{"a"}, {"b", "", "", "", {{"c", "", "", "star"}}}}, {jq, font}},
        {0,  {{"a", "", "", "", {{"b", "", "", "", {{"c", "", "", "star"}}}}}}, {jq}},
        {5,  {{"a", "", "", "", {{"b", "", "", "x"}, {"c", "", "", "y"}}}, {"d", "", "", "z"}}, {jq, fx, font}},
        {0,  {},                                               {jq}},
    };
    for (const Case& c : cases) {
        auto ext = NewObject();
        ext->m_nEasing = c.easing;
        SetItems(*ext, c.items);
        EXPECT_EQ(ResourcesOf(*ext), c.names) << "easing " << c.easing;
    }
}

// Two objects fill one array, as when several share a page. The first adds jQuery and the effect
// script, and its second call adds nothing; the second object finds jQuery there and adds just the
// font. The entry that was there before stays in front.
TEST(ResourcesTest, NamesAreAddedOnce)
{
    auto first = NewObject();
    auto second = NewObject();
    first->m_nEasing = 3;
    SetItems(*second, {{"a", "", "", "home"}});
    CStringArray arr;
    arr.Add(CString(_T("other.js")));
    first->IncludeResource(arr);
    first->IncludeResource(arr);
    second->IncludeResource(arr);
    EXPECT_EQ(Names(arr), (std::vector<std::string>{"other.js", "jquery-1.11.1.min.js", "jquery.ui.effect.min.js",
                                                    "fontawesome-webfont.ttf"}));
}

// Unlike a match that ignores case, arial does not stand in for Arial, so the list ends up with
// both.
TEST(ResourcesTest, FontsCompareWithCase)
{
    auto ext = NewObject();
    CStringArray fonts;
    ext->IncludeFonts(fonts);
    ext->IncludeFonts(fonts);
    EXPECT_EQ(Names(fonts), (std::vector<std::string>{"Arial"}));
    CStringArray lower;
    lower.Add(CString(_T("arial")));
    ext->IncludeFonts(lower);
    EXPECT_EQ(Names(lower), (std::vector<std::string>{"arial", "Arial"}));
}

// The answer is an empty name for every index tried, including negative ones and both ends of the
// 32-bit range.
TEST(ResourcesTest, NoAssetsOfItsOwn)
{
    auto ext = NewObject();
    for (int n : {0, 1, -1, 1000000, INT32_MIN, INT32_MAX})
        EXPECT_EQ(Utf8(ext->GetAssetFileName(n)), "") << n;
}

// The copy's name is what follows the last separator of either kind, so a path that climbs with
// slashes still ends as plain x.js. An empty result means there is nothing to copy: the path ends
// in a separator, or its last part is a single or double dot. Three dots and a leading dot are
// kept as names.
TEST(PublishHelpersTest, FileNameParts)
{
    struct Case {
        const char* path;
        const char* copyName;
    };
    const Case cases[] = {
        {"C:\\Docs\\Guide.pdf",          "Guide.pdf"},
        {"Guide.pdf",                    "Guide.pdf"},
        {"C:\\Docs\\",                   ""},
        {"",                             ""},
        {"../../elsewhere/x.js",         "x.js"},
        {"C:\\Docs\\sub/../../x.js",     "x.js"},
        {"C:\\Docs\\..",                 ""},
        {"C:\\Docs\\.",                  ""},
        {"C:\\Docs\\a/..",               ""},
        {"C:\\Docs\\a/",                 ""},
        {"..",                           ""},
        {"C:\\Docs\\...",                "..."},
        {"C:\\Docs\\.hidden",            ".hidden"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8(GetLinkedFileCopyName(W(c.path))), c.copyName) << c.path;
}

// The comparison minds case: the second b is dropped, B is added, and the first occurrence fixes
// the position.
TEST(PublishHelpersTest, AddUniqueAppendsAtTheEnd)
{
    CStringArray arr;
    AddUnique(arr, _T("b"));
    AddUnique(arr, _T("a"));
    AddUnique(arr, _T("b"));
    AddUnique(arr, _T("B"));
    EXPECT_EQ(Names(arr), (std::vector<std::string>{"b", "a", "B"}));
}

// Missing parents are made on the way, which FwCreateDirectory alone refuses to do, as
// FileLayerCopyRules shows.
TEST_F(PublishFolderTest, CreateDirectoryPathMakesEveryLevel)
{
    CreateDirectoryPath(Join(m_root / "site", "a\\b\\c"));
    CreateDirectoryPath(Join(m_root / "site", "a\\b\\c")); // existing: nothing happens
    EXPECT_EQ(Tree(m_root / "site"), (std::set<std::string>{"a/", "a/b/", "a/b/c/"}));
}

// The returned part is relative to the site and ends in a backslash, ready to stand before a file
// name. It takes the lower-cased folder from the table lookup. A path without a matching entry
// gives an empty string, and no folder is made for it.
TEST_F(PublishFolderTest, PrepareImagesFolderCreatesTheSubFolder)
{
    auto ext = NewObject();
    SetFolders(*ext, {"pdf|Files"});
    EXPECT_EQ(Utf8(ext->PrepareImagesFolder(m_site, _T("C:\\Docs\\Guide.PDF"))), "files\\");
    EXPECT_EQ(Utf8(ext->PrepareImagesFolder(m_site, _T("C:\\Docs\\page.html"))), "");
    EXPECT_EQ(Tree(m_root / "site"), (std::set<std::string>{"files/"}));
}

TEST_F(PublishFolderTest, CopyFilesCopiesEveryLinkedFile)
{
    // Each file has different contents, so a copy that landed under the wrong name would show.
    WriteFile(m_root / "src" / "Guide.pdf", "guide bytes");
    WriteFile(m_root / "src" / "notes.txt", "notes");
    WriteFile(m_root / "src" / "deep.pdf", "deep");
    WriteFile(m_root / "src" / "app.js", "script");
    auto ext = NewObject();
    SetFolders(*ext, {"pdf|Files", "js|scripts"});
    const std::string guide = SourceLink("Guide.pdf"), notes = SourceLink("notes.txt"), deep = SourceLink("deep.pdf"),
                      app = SourceLink("app.js");
    SetItems(*ext, {
        {"G", guide.c_str()},
        {"P", "page.html", "", "", {
            {"N", notes.c_str()},
            {"Q", "", "", "", {{"D", deep.c_str()}, {"A", ("see " + app).c_str()}}},
        }},
        {"Missing", SourceLink("missing.pdf").c_str()},
    });
    // The result is 1 although missing.pdf does not exist; a failed copy neither changes the
    // result nor stops the other files.
    EXPECT_EQ(ext->CopyFiles(m_site, _T("unused")), 1);
    // Folder names are lower-cased but file names keep their case, hence files/Guide.pdf. With no
    // entry for txt, notes.txt goes into the site folder itself.
    EXPECT_EQ(Tree(m_root / "site"), (std::set<std::string>{"files/", "files/Guide.pdf", "files/deep.pdf", "notes.txt",
                                                            "scripts/", "scripts/app.js"}));
    EXPECT_EQ(ReadFile(m_root / "site" / "files" / "Guide.pdf"), "guide bytes");
    EXPECT_EQ(ReadFile(m_root / "site" / "notes.txt"), "notes");
    EXPECT_EQ(ReadFile(m_root / "site" / "scripts" / "app.js"), "script");
    // The markup points where the copies went.
    const std::string html = Utf8(ext->GetHtml(_T("")));
    EXPECT_NE(html.find("<a href=\"./files/Guide.pdf\">G</a>"), std::string::npos);
    EXPECT_NE(html.find("<a href=\"./notes.txt\">N</a>"), std::string::npos);
    EXPECT_NE(html.find("<a href=\"see ./scripts/app.js\">A</a>"), std::string::npos);
}

// An entry for js is enough for its folder to be made, even when the object has no items. With an
// empty table nothing is made, and the result is 1 in both cases.
TEST_F(PublishFolderTest, ScriptFolderIsMadeWithoutLinks)
{
    auto ext = NewObject();
    SetFolders(*ext, {"js|scripts"});
    EXPECT_EQ(ext->CopyFiles(m_site, _T("")), 1);
    EXPECT_EQ(Tree(m_root / "site"), (std::set<std::string>{"scripts/"}));
    SetFolders(*ext, {});
    // The first run's folder must go, or the last check would find it and fail.
    fs::remove_all(m_root / "site" / "scripts");
    EXPECT_EQ(ext->CopyFiles(m_site, _T("")), 1);
    EXPECT_TRUE(Tree(m_root / "site").empty());
}

TEST_F(PublishFolderTest, AnExistingCopyIsOverwritten)
{
    WriteFile(m_root / "src" / "a.txt", "new contents");
    // The old contents are longer on purpose: if the file were overwritten without being cut to
    // length, their tail would remain.
    WriteFile(m_root / "site" / "a.txt", "old contents that are longer");
    auto ext = NewObject();
    SetItems(*ext, {{"A", SourceLink("a.txt").c_str()}});
    ext->CopyFiles(m_site, _T(""));
    EXPECT_EQ(ReadFile(m_root / "site" / "a.txt"), "new contents");
}

TEST_F(PublishFolderTest, LinkedNamesStayInsideTheTargetFolder)
{
    // A link whose file part climbs with slashes is copied under its last
    // name only; one that names no file is not copied.
    WriteFile(m_root / "src" / "x.js", "x");
    // Lies one level above the site folder, where a name that climbed out of it would arrive.
    WriteFile(m_root / "outside.txt", "must stay");
    const std::string src = Utf8(PathText(m_root / "src"));
    auto ext = NewObject();
    // Up and Slashes both come down to x.js, so they share one copy. The other three yield no file
    // name and leave nothing behind.
    SetItems(*ext, {
        {"Up", ("file://" + src + "\\sub/../../src/x.js").c_str()},
        {"Slashes", ("file://" + src + "/x.js").c_str()},
        {"Dots", ("file://" + src + "\\..").c_str()},
        {"Dot", ("file://" + src + "\\.").c_str()},
        {"Folder", ("file://" + src + "\\").c_str()},
    });
    ext->CopyFiles(m_site, _T(""));
    EXPECT_EQ(Tree(m_root / "site"), (std::set<std::string>{"x.js"}));
    EXPECT_EQ(ReadFile(m_root / "site" / "x.js"), "x");
    EXPECT_EQ(ReadFile(m_root / "outside.txt"), "must stay");
    // Compares the whole scratch folder, so a file written beside the site folder would be noticed
    // as well.
    EXPECT_EQ(Tree(m_root), (std::set<std::string>{"outside.txt", "site/", "site/x.js", "src/", "src/x.js"}));
}

// Copying a file onto itself fails and leaves it whole: CopyFileW's rule,
// which the POSIX layer keeps by comparing the files' identities. (Under
// Wine the Windows build would test Wine's copy, not ours.)
#ifndef _WIN32
TEST_F(PublishFolderTest, AFileLinkedFromThePublishFolderItselfIsKept)
{
    WriteFile(m_root / "site" / "self.txt", "keep me");
    auto ext = NewObject();
    // Without a folder table the target is the site folder itself, so source and target are the
    // same file.
    SetItems(*ext, {{"Self", ("file://" + Utf8(Join(m_root / "site", "self.txt"))).c_str()}});
    ext->CopyFiles(m_site, _T(""));
    EXPECT_EQ(ReadFile(m_root / "site" / "self.txt"), "keep me");
}
#endif

// A folder link planted in the publish folder would take the copies, and the
// folders made for them, wherever it points: nothing is made through it.
#ifndef _WIN32
TEST_F(PublishFolderTest, NothingIsCopiedThroughAFolderLinkInThePublishFolder)
{
    WriteFile(m_root / "src" / "doc.pdf", "pdf");
    WriteFile(m_root / "src" / "pic.png", "png");
    fs::create_directories(m_root / "elsewhere");
    // A relative link target is resolved from the folder holding the link, here site, so both
    // links lead to the elsewhere folder beside it.
    fs::create_directory_symlink("../elsewhere", m_root / "site" / "files");
    fs::create_directory_symlink("../elsewhere", m_root / "site" / "deep");
    auto ext = NewObject();
    // The second entry has two levels: deep is the link and images would be made beneath it, so
    // the check has to cover the parents of the target folder too.
    SetFolders(*ext, {"pdf|files", "png|deep\\images"});
    SetItems(*ext, {{"Doc", SourceLink("doc.pdf").c_str()}, {"Pic", SourceLink("pic.png").c_str()}});
    ext->CopyFiles(m_site, _T(""));
    // Empty means that neither a copy nor the images folder got through.
    EXPECT_TRUE(fs::is_empty(m_root / "elsewhere"));
    EXPECT_TRUE(fs::is_symlink(m_root / "site" / "files"));

    // The first name does not exist and merely begins like the link files, which must not count as
    // a match. The others hold a link in some part of the path, whether it ends in a separator,
    // uses a slash, or goes on to a folder that doesn't exist.
    EXPECT_FALSE(FwHasLinkBelow(m_site, _T("files2\\x")));
    EXPECT_TRUE(FwHasLinkBelow(m_site, _T("files")));
    EXPECT_TRUE(FwHasLinkBelow(m_site, _T("files\\")));
    EXPECT_TRUE(FwHasLinkBelow(m_site, _T("deep/images")));
}
#endif

TEST_F(PublishFolderTest, FileLayerCopyRules)
{
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end. Three control bytes, six letters and the last byte make 10.
    WriteFile(m_root / "src" / "a.bin", std::string("\0\1\2binary\xFF", 10));
    const CString source = Join(m_root / "src", "a.bin");
    const CString target = Join(m_root / "site", "b.bin");
    EXPECT_TRUE(FwCopyFile(source, target, FALSE));
    EXPECT_EQ(ReadFile(m_root / "site" / "b.bin"), std::string("\0\1\2binary\xFF", 10));
    // TRUE means fail if the target exists, and the copy above has just created it.
    EXPECT_FALSE(FwCopyFile(source, target, TRUE));
    EXPECT_FALSE(FwCopyFile(Join(m_root / "src", "none"), target, FALSE));
#ifndef _WIN32
    EXPECT_FALSE(FwCopyFile(source, source, FALSE));
#endif
    // A folder is not accepted as the source of a file copy.
    EXPECT_FALSE(FwCopyFile(PathText(m_root / "src"), target, FALSE));
    // The refused copies, the one onto itself among them, must leave the source as it was.
    EXPECT_EQ(ReadFile(m_root / "src" / "a.bin"), std::string("\0\1\2binary\xFF", 10));
    // One level at a time: making the same folder again fails, and so does making one whose parent
    // is missing.
    EXPECT_TRUE(FwCreateDirectory(Join(m_root / "site", "d")));
    EXPECT_FALSE(FwCreateDirectory(Join(m_root / "site", "d")));
    EXPECT_FALSE(FwCreateDirectory(Join(m_root / "site", "missing\\d")));
}

// The copy's name and the link's published form take the file name after the
// same separator, whichever kind the link uses.
TEST_F(PublishFolderTest, CopyAndLinkAgreeForEitherSeparator)
{
    const std::string src = Utf8(PathText(m_root / "src"));
    const struct {
        const char* name;
        std::string link;
    } cases[] = {
        {"back.pdf", "file://" + src + "\\back.pdf"},
        {"slash.pdf", "file://" + src + "/slash.pdf"},
        {"mixed.pdf", "file://" + src + "\\sub/../mixed.pdf"},
        {"mixed2.pdf", "file://" + src + "/sub\\..\\mixed2.pdf"},
    };
    fs::create_directories(m_root / "src" / "sub"); // for the ".." to step out of
    for (const auto& c : cases) {
        // The file's contents are its own name, so each copy can be told from the others that
        // gather in the same folder.
        WriteFile(m_root / "src" / c.name, c.name);
        auto ext = NewObject();
        SetFolders(*ext, {"pdf|files"});
        SetItems(*ext, {{"L", c.link.c_str()}});
        ext->CopyFiles(m_site, _T(""));
        EXPECT_EQ(ReadFile(m_root / "site" / "files" / c.name), c.name) << c.link;
        // The link in the markup must carry the very name the copy was read back under, or the
        // published page would point at nothing.
        const std::string html = Utf8(ext->GetHtml(_T("")));
        EXPECT_NE(html.find("<a href=\"./files/" + std::string(c.name) + "\">L</a>"), std::string::npos) << html;
    }
}

// On Windows a colon opens a stream of another file and a device name the
// device: such names are neither copied nor rewritten. Elsewhere they are
// ordinary names.
TEST_F(PublishFolderTest, DeviceAndStreamNamesOnWindows)
{
    // The device name is judged up to the first dot, without regard to case or to spaces before
    // the dot, so aux.tar.gz and nul  .txt both count. A colon anywhere in the name is enough by
    // itself.
    const char* const special[] = {"CON", "con.pdf", "NUL.txt", "Prn", "aux.tar.gz", "COM1.pdf", "lpt9",
                                   "a:b.pdf", "doc.pdf:stream", "CON .pdf", "nul  .txt", "CONIN$", "conout$.log",
                                   "COM\xC2\xB9.pdf", "lpt\xC2\xB2", "COM\xC2\xB3 .txt"};
    // Near misses that must pass everywhere: a longer word, a number with two digits or zero, no
    // number at all, or a space in front.
    const char* const ordinary[] = {"COM0.pdf", "CONSOLE.pdf", "com10.pdf", "LPT.pdf", "nul_x.txt", "xcon",
                                    " CON.pdf", "CONIN.pdf", "CONERR$", "COM\xE2\x81\xB4.pdf", "LPT\xC2\xB9\xC2\xB9"};
#ifdef _WIN32
    const bool refused = true;
#else
    const bool refused = false;
#endif
    for (const char* name : special) {
        // The three checks go together: a refused name gives an empty copy name, so nothing is
        // copied, and GetRealURL returns the link unchanged. Otherwise the link becomes ./ and the
        // name, with no sub-folder because the object has no table.
        EXPECT_EQ(IsDeviceOrStreamName(W(name)), refused) << name;
        EXPECT_EQ(GetLinkedFileCopyName(W((std::string("C:\\Docs\\") + name).c_str())).IsEmpty(), refused) << name;
        auto ext = NewObject();
        const std::string link = std::string("file://C:\\Docs\\") + name;
        EXPECT_EQ(Utf8(ext->GetRealURL(W(link.c_str()))), refused ? link : "./" + std::string(name)) << name;
    }
    for (const char* name : ordinary) {
        EXPECT_FALSE(IsDeviceOrStreamName(W(name))) << name;
        EXPECT_EQ(Utf8(GetLinkedFileCopyName(W(name))), name);
    }
}
