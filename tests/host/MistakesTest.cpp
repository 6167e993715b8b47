// The mistakes a new user makes on the command line, each with the one line
// the tool answers and its exit status: the table is the contract of the
// tool's messages.
#include "HostTool.h"

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// One row of the table: the arguments handed to Run, the exit status and the error text that must
// come back. Status 2 goes with a command line that cannot be understood, status 1 with a command
// that was understood but was given a file of the wrong kind.
struct Mistake {
    std::vector<std::string> args;
    int nStatus;
    // The rows with status 2 begin with the tool's name, those with status 1 with the name of the
    // file at fault.
    const char* pszErr;
};

} // namespace

// Three good files are made first, a menu, its JSON and a site structure, so that the rows about
// wrong kinds fail on what a file holds and not because it is missing. Each row is then run
// against the same directory.
TEST_F(HostToolTest, MistakesAndTheirMessages)
{
    // This has to come first, since the export below and many rows of the table read menu.bin.
    EXPECT_SUCCESS(Run({"new", "menu.bin"}));
    EXPECT_SUCCESS(Run({"export", "menu.bin"}));
    // The JSON is the tool's own export, taken from standard output because no output file is
    // named, so the row for "my.json" meets a real menu in JSON form.
    Write("my.json", Run({"export", "menu.bin"}).out);
    Write("site.xml", R"(<site><page name="Home" url="./index.html"/></site>)");
    // A suggestion appears only where a known word is near: "pubish" lacks a letter, "exprot"
    // swaps two, "Export" differs only in case and "--acc" is the start of "--accessible", while
    // "frobnicate" gets no guess. An option is reported by its long name, so "-o" given to export
    // is answered as --out. The hint at the end names the command's own help once the command is
    // known, and the general help otherwise.
    const Mistake mistakes[] = {
        // Commands and options, with the nearest known word.
        {{"pubish", "menu.bin"}, 2, R"(tresslin: unknown command "pubish"; did you mean "publish"? (see tresslin --help))"},
        {{"exprot", "menu.bin"}, 2, R"(tresslin: unknown command "exprot"; did you mean "export"? (see tresslin --help))"},
        {{"Export", "menu.bin"}, 2, R"(tresslin: unknown command "Export"; did you mean "export"? (see tresslin --help))"},
        {{"frobnicate"}, 2, R"(tresslin: unknown command "frobnicate" (see tresslin --help))"},
        {{"help", "pubish"}, 2, R"(tresslin: unknown command "pubish"; did you mean "publish"? (see tresslin --help))"},
        {{"help", "publish", "now"}, 2, R"(tresslin: help: unexpected argument "now" (usage: tresslin help [COMMAND]))"},
        {{"-V", "x"}, 2, R"(tresslin: -V: unexpected argument "x" (usage: tresslin --version))"},
        {{"publish", "menu.bin", "-o", "out", "--accesible"}, 2,
         "tresslin: unknown option --accesible; did you mean --accessible? (see tresslin publish --help)"},
        {{"publish", "menu.bin", "-o", "out", "--acc"}, 2,
         "tresslin: unknown option --acc; did you mean --accessible? (see tresslin publish --help)"},
        {{"export", "menu.bin", "-o", "x"}, 2, "tresslin: unknown option --out (see tresslin export --help)"},
        {{"--module"}, 2, "tresslin: the option --module needs a value PATH (see tresslin --help)"},
        {{"--module", "x.so"}, 2, "tresslin: no command (see tresslin --help)"},
        // Files of the wrong kind, named with the command that takes them.
        {{"export", "my.json"}, 1, "my.json: this is JSON; use tresslin import"},
        {{"print", "site.xml", "html"}, 1, "site.xml: this is XML; a site structure goes with --site"},
        {{"import", "menu.bin", "out.bin"}, 1, "menu.bin: this is a menu file; use tresslin export"},
        {{"site", "menu.bin"}, 1, "menu.bin: this is a menu file; use tresslin export"},
        {{"site", "my.json"}, 1, "my.json: this is JSON; use tresslin import"},
        {{"publish", "menu.bin", "-o", "out", "--site", "menu.bin"}, 1, "menu.bin: this is a menu file; use tresslin export"},
    };
    for (const Mistake& m : mistakes) {
        // The arguments joined with blanks, used only to label a failure with the command line
        // that caused it.
        std::string line;
        for (const std::string& arg : m.args)
            line += arg + " ";
        // The trace lasts until the end of this pass of the loop, so each failure shows its own
        // row and no earlier one.
        SCOPED_TRACE(line);
        EXPECT_FAILURE(Run(m.args), m.nStatus, m.pszErr);
    }
    // Several rows name "out" or "out.bin" as their target, among them the publish whose --site
    // file is a menu and which fails only after its options were accepted. None of them may leave
    // output behind, and one check after the loop covers them all.
    EXPECT_FALSE(Exists("out"));
    EXPECT_FALSE(Exists("out.bin"));
}

// The conventions of other tools: help COMMAND, -V, short options, the
// global --module before the command.
TEST_F(HostToolTest, CommandLineConventions)
{
    // The two spellings are compared with each other and not with a fixed text, so the help can be
    // reworded without touching this test.
    EXPECT_EQ(Run({"help"}).out, Run({"--help"}).out);
    EXPECT_EQ(Run({"help", "publish"}).out, Run({"publish", "--help"}).out);
    // TRESSLIN_VERSION must be a macro for a string literal, because it is joined to its
    // neighbours at compile time.
    EXPECT_EQ(Run({"-V"}).out, "tresslin " TRESSLIN_VERSION "\n");
    // --module before the command is the same option as after it (no menu
    // is read before the module is loaded).
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--module", "fake.so", "export", "menu.bin"},
                                                 {"--module=fake.so", "export", "menu.bin"},
                                                 {"export", "menu.bin", "--module", "fake.so"}}) {
        // Neither fake.so nor menu.bin has been written by this test yet. If the menu were read
        // first, the error would be about menu.bin and the check of the message's start would
        // fail.
        ProcessResult fake = Run(args);
        EXPECT_EQ(fake.nExitCode, 1);
        // Searching backwards from position 0 can match only at the start, so this is a test for a
        // prefix. What follows the bracket is left open, and the whole error text is printed on
        // failure.
        EXPECT_EQ(fake.err.rfind("fake.so: cannot load the module (", 0), 0u) << fake.err;
    }
    // The menu is made only now, after the loop that relies on its absence.
    EXPECT_SUCCESS(Run({"new", "menu.bin"}));
    fs::create_directories(m_dir / "res");
    // A stub with nothing but a comment is enough for the publish below to take its resources from
    // "res".
    Write("res/jquery-1.11.1.min.js", "/*jq*/");
    EXPECT_SUCCESS(Run({"publish", "menu.bin", "-o", "site", "--resources", "res"}));
    EXPECT_TRUE(Exists("site/index.html"));
    // --quiet (-q) silences a site publish's page list.
    Write("site.xml", R"(<site><page name="Home" url="./index.html"/></site>)");
    fs::create_directories(m_dir / "pages");
    // The marker in the body is the place where the page takes the menu.
    Write("pages/index.html", "<html><head></head><body><!-- tresslin-menu --></body></html>");
    // The second run copies this list and adds "-q", so the two differ in that option alone. Both
    // write to "whole", which means the quiet run publishes over the first one's result.
    const std::vector<std::string> site = {"publish", "menu.bin", "--site", "site.xml", "--pages", "pages",
                                           "-o", "whole", "--resources", "res"};
    EXPECT_EQ(Run(site).out, "index.html\n");
    std::vector<std::string> quiet = site;
    quiet.push_back("-q");
    ProcessResult silent = Run(quiet);
    EXPECT_SUCCESS(silent);
    EXPECT_EQ(silent.out, "");
}

// The JSON form's mistakes: keys and names with the nearest known one, and
// values that the menu cannot mean, each named with what is allowed.
TEST_F(HostToolTest, JsonMistakesAndTheirMessages)
{
    // The full list as the message for 33 must print it; 32 is the last value allowed. The name
    // "swing" stands for both 1 and 2, and the row that gives it as a string expects the lower
    // number, 1.
    const std::string easings =
        "0 linear, 1 swing, 2 swing, 3 easeInQuad, 4 easeOutQuad, 5 easeInOutQuad, 6 easeInCubic, 7 easeOutCubic, "
        "8 easeInOutCubic, 9 easeInQuart, 10 easeOutQuart, 11 easeInOutQuart, 12 easeInQuint, 13 easeOutQuint, "
        "14 easeInOutQuint, 15 easeInSine, 16 easeOutSine, 17 easeInOutSine, 18 easeInExpo, 19 easeOutExpo, "
        "20 easeInOutExpo, 21 easeInCirc, 22 easeOutCirc, 23 easeInOutCirc, 24 easeInElastic, 25 easeOutElastic, "
        "26 easeInOutElastic, 27 easeInBack, 28 easeOutBack, 29 easeInOutBack, 30 easeInBounce, 31 easeOutBounce, "
        "32 easeInOutBounce";
    // The sizes have gaps, which is why the row for 17 matters: it lies between 16 and 18, so a
    // check of the smallest and largest size alone would let it through.
    const std::string sizes = "6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 20, 22, 24, 26, 28, 32, 36, 40, 48, 56, 64, 72, 80, 96";
    const struct {
        const char* pszJson;
        // A std::string and not a pointer, because some rows build their text from the lists
        // above. The leading "menu.json: " is left out here and added in the loop.
        std::string err;
    } mistakes[] = {
        {R"({"items": [{"txt": "a"}]})", R"(items[0].txt: unknown key; did you mean "text"?)"},
        {R"({"colorTxt": "#FFFFFF"})", R"(colorTxt: unknown key; did you mean "colorText"?)"},
        {R"({"schema": "x"})", R"(schema: unknown key; did you mean "$schema"?)"},
        {R"({"$schema": 5})", "$schema: expected a string, found a number"},
        {R"({"items": [{"icon": "fa-envelope"}]})",
         R"(items[0].icon: "fa-envelope" is not an icon name; did you mean "envelope"? (tresslin icons lists them))"},
        {R"({"items": [{"icon": "envelop"}]})",
         R"(items[0].icon: "envelop" is not an icon name; did you mean "envelope"? (tresslin icons lists them))"},
        {R"({"items": [{"icon": "qqqqqqqq"}]})", R"(items[0].icon: "qqqqqqqq" is not an icon name (tresslin icons lists them))"},
        {R"({"duration": -100})", "duration: -100 is not allowed (milliseconds from 0 to 60000)"},
        {R"({"duration": 60001})", "duration: 60001 is not allowed (milliseconds from 0 to 60000)"},
        {R"({"easing": 33})", "easing: 33 is not allowed (" + easings + ")"},
        {R"({"easing": "easeInOutQaud"})",
         R"(easing: expected an integer, found a string; did you mean "easeInOutQuad"? "easeInOutQuad" is 5)"},
        {R"({"easing": "swing"})", R"(easing: expected an integer, found a string; "swing" is 1)"},
        {R"({"fontStyle": 4})", "fontStyle: 4 is not allowed (0 normal, 1 italic, 2 bold, 3 bold italic)"},
        {R"({"animation": -1})", "animation: -1 is not allowed (0 none, 1 slide)"},
        {R"({"fontSize": 17})", "fontSize: 17 is not allowed (the font sizes " + sizes + ")"},
    };
    for (const auto& m : mistakes) {
        SCOPED_TRACE(m.pszJson);
        // Each row overwrites the same file, so the import sees only this row's JSON.
        Write("menu.json", m.pszJson);
        EXPECT_FAILURE(Run({"import", "menu.json", "menu.bin"}), 1, "menu.json: " + m.err);
    }
    // This must stand before the successful import below, which writes the same file. A menu.bin
    // found here would mean that some rejected row had still produced a menu.
    EXPECT_FALSE(Exists("menu.bin"));
    // The edges of each range, an icon of the catalogue and a "$schema" pass.
    Write("menu.json", R"({"$schema": "tresslin-menu.schema.json", "duration": 60000, "easing": 32, "fontStyle": 3,
        "animation": 0, "fontSize": 6, "items": [{"icon": "envelope"}, {"icon": ""}]})");
    EXPECT_SUCCESS(Run({"import", "menu.json", "menu.bin"}));
}

// Export writes a colour of three bytes as "#RRGGBB" and one with its top
// byte set as its number; both come back as they were.
TEST_F(HostToolTest, ColoursExportAsHexWhereTheyCan)
{
    // The lowest byte of a colour is red: 255 comes back as "#FF0000", and "#0a0B0c" is 0x0C0B0A.
    // The number 16777216 is 0x01000000, the smallest with its top byte set, and 4294967295 is the
    // largest that 32 bits hold.
    Write("menu.json", R"({"colorText": "#0a0B0c", "colorTextHover": 4294967295, "colorBackground": 16777216,
        "colorBackgroundHover": 255})");
    EXPECT_SUCCESS(Run({"import", "menu.json", "menu.bin"}));
    ProcessResult exported = Run({"export", "menu.bin"});
    EXPECT_SUCCESS(exported);
    EXPECT_EQ(exported.out.rfind("{\n  \"$schema\": \"tresslin-menu.schema.json\",\n  \"version\": 101,\n", 0), 0u);
    // Hex digits come back in capitals whatever case was read. The comma is part of each search
    // text, so a number cannot match as the start of a longer one.
    for (const char* line : {"\"colorText\": \"#0A0B0C\",", "\"colorTextHover\": 4294967295,",
                             "\"colorBackground\": 16777216,", "\"colorBackgroundHover\": \"#FF0000\","})
        EXPECT_NE(exported.out.find(line), std::string::npos) << line;
    Write("again.json", exported.out);
    EXPECT_SUCCESS(Run({"import", "again.json", "again.bin"}));
    // Comparing the two binary files whole shows that the trip through JSON loses nothing the menu
    // stores, not just the four colours.
    EXPECT_EQ(Read("again.bin"), Read("menu.bin"));
}

// Both lists are checked in their two forms, plain lines for scripts and --json, over the same
// data.
TEST_F(HostToolTest, IconsAndPagesList)
{
    ProcessResult icons = Run({"icons"});
    EXPECT_SUCCESS(icons);
    // Every name ends with a line break, the last one too, so the breaks count the icons. Adding
    // an icon to the catalogue changes this number.
    EXPECT_EQ(std::count(icons.out.begin(), icons.out.end(), '\n'), 636);
    EXPECT_EQ(icons.out.rfind("500px\nadjust\nadn\n", 0), 0u);
    // The line breaks on both sides make this match the whole name and not a part of a longer one.
    EXPECT_NE(icons.out.find("\nenvelope\n"), std::string::npos);
    ProcessResult json = Run({"icons", "--json"});
    EXPECT_SUCCESS(json);
    EXPECT_EQ(json.out.rfind("[\n  {\"name\": \"500px\", \"glyph\": \"U+F26E\"},\n  {\"name\": \"adjust\", \"glyph\": \"U+F042\"},\n", 0), 0u);

    // The structure holds the awkward cases: a page inside a page, nested folders, an element of
    // another name around a page, an escaped ampersand and a real tab inside a url.
    Write("site.xml", "<site>\n"
                      "  <page name=\"Home\" url=\"./index.html\" current_page=\"true\"><bookmark name=\"top\"/>"
                      "<bookmark name=\"a&amp;b\"/></page>\n"
                      "  <folder name=\"Blog\"><folder name=\"2026\"><page name=\"First\" url=\"./blog/first.html\">"
                      "<page name=\"Inner\" url=\"in\tner.html\"/></page></folder></folder>\n"
                      "  <other><page name=\"Deep\" url=\"deep.html\"/></other>\n"
                      "</site>");
    ProcessResult pages = Run({"pages", "site.xml"});
    EXPECT_SUCCESS(pages);
    EXPECT_EQ(pages.out, "./index.html\t\ttop,a&b\n"
                         "./blog/first.html\tBlog/2026\t\n"
                         "in\\u0009ner.html\tBlog/2026\t\n"
                         "deep.html\t\t\n");
    ProcessResult list = Run({"pages", "site.xml", "--json"});
    EXPECT_SUCCESS(list);
    // The same pages in the same order; here the tab takes JSON's short escape and a page without
    // bookmarks gets an empty array.
    EXPECT_EQ(list.out, "[\n"
                        "  {\"url\": \"./index.html\", \"folder\": \"\", \"bookmarks\": [\"top\", \"a&b\"]},\n"
                        "  {\"url\": \"./blog/first.html\", \"folder\": \"Blog/2026\", \"bookmarks\": []},\n"
                        "  {\"url\": \"in\\tner.html\", \"folder\": \"Blog/2026\", \"bookmarks\": []},\n"
                        "  {\"url\": \"deep.html\", \"folder\": \"\", \"bookmarks\": []}\n"
                        "]\n");
}
