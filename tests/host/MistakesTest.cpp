// The mistakes a new user makes on the command line, each with the one line
// the tool answers and its exit status: the table is the contract of the
// tool's messages.
#include "HostTool.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

struct Mistake {
    std::vector<std::string> args;
    int nStatus;
    const char* pszErr;
};

} // namespace

TEST_F(HostTool, MistakesAndTheirMessages)
{
    EXPECT_SUCCESS(Run({"new", "menu.bin"}));
    EXPECT_SUCCESS(Run({"export", "menu.bin"}));
    Write("my.json", Run({"export", "menu.bin"}).out);
    Write("site.xml", R"(<site><page name="Home" url="./index.html"/></site>)");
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
        std::string line;
        for (const std::string& arg : m.args)
            line += arg + " ";
        SCOPED_TRACE(line);
        EXPECT_FAILURE(Run(m.args), m.nStatus, m.pszErr);
    }
    EXPECT_FALSE(Exists("out"));
    EXPECT_FALSE(Exists("out.bin"));
}

// The conventions of other tools: help COMMAND, -V, short options, the
// global --module before the command.
TEST_F(HostTool, CommandLineConventions)
{
    EXPECT_EQ(Run({"help"}).out, Run({"--help"}).out);
    EXPECT_EQ(Run({"help", "publish"}).out, Run({"publish", "--help"}).out);
    EXPECT_EQ(Run({"-V"}).out, "tresslin " TRESSLIN_VERSION "\n");
    // --module before the command is the same option as after it (no menu
    // is read before the module is loaded).
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--module", "fake.so", "export", "menu.bin"},
                                                 {"--module=fake.so", "export", "menu.bin"},
                                                 {"export", "menu.bin", "--module", "fake.so"}}) {
        ProcessResult fake = Run(args);
        EXPECT_EQ(fake.nExitCode, 1);
        EXPECT_EQ(fake.err.rfind("fake.so: cannot load the module (", 0), 0u) << fake.err;
    }
    EXPECT_SUCCESS(Run({"new", "menu.bin"}));
    fs::create_directories(m_dir / "res");
    Write("res/jquery-1.11.1.min.js", "/*jq*/");
    EXPECT_SUCCESS(Run({"publish", "menu.bin", "-o", "site", "--resources", "res"}));
    EXPECT_TRUE(Exists("site/index.html"));
    // --quiet (-q) silences a site publish's page list.
    Write("site.xml", R"(<site><page name="Home" url="./index.html"/></site>)");
    fs::create_directories(m_dir / "pages");
    Write("pages/index.html", "<html><head></head><body><!-- tresslin-menu --></body></html>");
    const std::vector<std::string> site = {"publish", "menu.bin", "--site", "site.xml", "--pages", "pages",
                                           "-o", "whole", "--resources", "res"};
    EXPECT_EQ(Run(site).out, "index.html\n");
    std::vector<std::string> quiet = site;
    quiet.push_back("-q");
    ProcessResult silent = Run(quiet);
    EXPECT_SUCCESS(silent);
    EXPECT_EQ(silent.out, "");
}
