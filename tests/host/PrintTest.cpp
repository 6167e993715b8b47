// print MENU WHAT [ARG] and the host options.
#include "HostTool.h"
#include "TestUtil.h"

#include "extension/OrvaneExtension.h"

namespace {

// Both rules are compared byte for byte, CR LF and the unreplaced $ID$ included. 13px is expected
// for -1 and for 1024, which kLinksJson has no entry for; its entry 768 with the value 14 gives
// 19px.
const char kBreakpointRule13[] = "#$ID$\r\n{\r\n   font-size: 13px;\r\n}\r\n";
const char kBreakpointRule19[] = "#$ID$\r\n{\r\n   font-size: 19px;\r\n}\r\n";

// The raw string leaves the doubled backslashes to the JSON reader. Three items, one nested and
// the last without a url, give the urls listing below its indexes 0, 1 and 2.
const char kLinksJson[] = R"({"items": [
  {"text": "A & B", "url": "http://a.example/", "children": [{"text": "Guide", "url": "file://C:\\Docs\\Guide.pdf"}]},
  {"text": "C", "icon": "home"}
], "breakpoints": {"768": "14"}})";

} // namespace

// The values -1 and -5 must be taken as arguments, not as options, and options may stand before or
// after the operands.
TEST_F(HostToolTest, PrintBreakpoint)
{
    EXPECT_SUCCESS(Run({"new", "new.bin"}));
    Write("links.json", kLinksJson);
    EXPECT_SUCCESS(Run({"import", "links.json", "links.bin"}));
    const struct {
        std::vector<std::string> args;
        const char* pszOut;
    } cases[] = {
        {{"print", "new.bin", "breakpoint", "-1"}, kBreakpointRule13},
        {{"print", "links.bin", "breakpoint", "768"}, kBreakpointRule19},
        {{"print", "links.bin", "breakpoint", "1024"}, kBreakpointRule13},
        // LoadBreakpointData switches the font size that the fallback uses.
        {{"print", "--load-breakpoint", "768", "links.bin", "breakpoint", "1024"}, kBreakpointRule19},
        {{"print", "links.bin", "breakpoint", "1024", "--load-breakpoint=768", "--id", "-5"}, kBreakpointRule19},
        {{"print", "--", "links.bin", "breakpoint", "-1"}, kBreakpointRule13},
    };
    for (const auto& c : cases) {
        // A row needs at least four arguments, since the trace reads indexes 1 and 3. They are the
        // menu and the ID only where no option or "--" comes first.
        SCOPED_TRACE(c.args[1] + " " + c.args[3]);
        ProcessResult result = Run(c.args);
        EXPECT_SUCCESS(result);
        // The whole output is compared, so the tool may add no line end after the rule's own last
        // CR LF.
        EXPECT_EQ(result.out, c.pszOut);
    }
}

// The record that the tool imported is loaded again inside the test, and the tool's print of it
// must equal what the module's getters return here.
TEST_F(HostToolTest, PrintPassesTheModuleTextsThrough)
{
    Write("links.json", kLinksJson);
    EXPECT_SUCCESS(Run({"import", "links.json", "links.bin"}));
    std::string record = Read("links.bin");
    COrvaneExtension object;
    Load(Bytes(record.begin(), record.end()), object);

    const struct {
        const char* pszWhat;
        std::string expected;
    } cases[] = {
        {"html", WideToUtf8(object.GetHtml(_T("")))},
        {"css", WideToUtf8(object.GetCSS())},
        {"script", WideToUtf8(object.GetDocumentReadyScript())},
        {"resources", "jquery-1.11.1.min.js\nfontawesome-webfont.ttf\n"},
        {"fonts", "Arial\n"},
        {"urls", "0\thttp://a.example/\n1\tfile://C:\\Docs\\Guide.pdf\n2\t\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        ProcessResult result = Run({"print", "links.bin", c.pszWhat});
        EXPECT_SUCCESS(result);
        EXPECT_EQ(result.out, c.expected);
    }
    // The module's line ends and placeholders are kept.
    EXPECT_EQ(Run({"print", "links.bin", "html"}).out.rfind("<div id=\"$ID$\" class=\"$ID$\">\r\n", 0), 0u);
}

// The link comes from the command line, so a fresh menu is enough. The table's pdf|files turns
// C:\Docs\Guide.pdf into ./files/Guide.pdf; without a table it becomes ./Guide.pdf. A mailto link
// passes unchanged, and an empty link gives an empty line.
TEST_F(HostToolTest, PrintRealUrlWithTheFolderTable)
{
    EXPECT_SUCCESS(Run({"new", "menu.bin"}));
    // CR LF and LF line ends, an empty line skipped.
    Write("folders.txt", "js|scripts\r\n\r\npdf|files\n");
    const struct {
        std::vector<std::string> args;
        const char* pszOut;
    } cases[] = {
        {{"print", "menu.bin", "real-url", "file://C:\\Docs\\Guide.pdf", "--folders", "folders.txt"}, "./files/Guide.pdf\n"},
        {{"print", "menu.bin", "real-url", "file://C:\\Docs\\Guide.pdf"}, "./Guide.pdf\n"},
        {{"print", "menu.bin", "real-url", "mailto:x@example.com"}, "mailto:x@example.com\n"},
        {{"print", "menu.bin", "real-url", ""}, "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[3]);
        ProcessResult result = Run(c.args);
        EXPECT_SUCCESS(result);
        EXPECT_EQ(result.out, c.pszOut);
    }
}

TEST_F(HostToolTest, UsageErrors)
{
    // The menu exists, so a row that names menu.bin cannot fail merely because the file is
    // missing.
    EXPECT_SUCCESS(Run({"new", "menu.bin"}));
    // The ID "x" fails as a number, while 2147483648 is one above the largest int, so form and
    // range are both covered. Likewise 768 lacks the colon of ID:MAXWIDTH, and 768:-1 has it but
    // fails for its value.
    const struct {
        std::vector<std::string> args;
        const char* pszErr;
    } cases[] = {
        {{}, "tresslin: no command (see tresslin --help)"},
        {{"--version", "extra"}, "tresslin: --version: unexpected argument \"extra\" (usage: tresslin --version)"},
        {{"frob"}, "tresslin: unknown command \"frob\" (see tresslin --help)"},
        {{"--id", "5", "print"}, "tresslin: the command comes first, not the option --id (see tresslin --help)"},
        {{"export"}, "tresslin: export: missing arguments (usage: tresslin export MENU)"},
        {{"export", "menu.bin", "more"}, "tresslin: export: unexpected argument \"more\" (usage: tresslin export MENU)"},
        {{"export", "menu.bin", "--id", "5"}, "tresslin: unknown option --id (see tresslin export --help)"},
        {{"print", "menu.bin"}, "tresslin: print: missing arguments (usage: tresslin print MENU WHAT [ARG])"},
        {{"print", "menu.bin", "pdf"}, "tresslin: print: unknown WHAT \"pdf\" (see tresslin print --help)"},
        {{"print", "menu.bin", "breakpoint"}, "tresslin: print breakpoint: missing ID"},
        {{"print", "menu.bin", "real-url"}, "tresslin: print real-url: missing LINK"},
        {{"print", "menu.bin", "html", "extra"}, "tresslin: print html: unexpected argument \"extra\""},
        {{"print", "menu.bin", "breakpoint", "x"},
         "tresslin: the breakpoint ID must be a whole number from -2147483648 to 2147483647, not \"x\""},
        {{"print", "menu.bin", "breakpoint", "2147483648"},
         "tresslin: the breakpoint ID must be a whole number from -2147483648 to 2147483647, not \"2147483648\""},
        {{"print", "menu.bin", "html", "--id"}, "tresslin: the option --id needs a value N (see tresslin print --help)"},
        {{"print", "menu.bin", "html", "--id", "5x"},
         "tresslin: --id must be a whole number from -2147483648 to 2147483647, not \"5x\""},
        {{"print", "menu.bin", "html", "--id", "1", "--id", "2"},
         "tresslin: the option --id is given twice (see tresslin print --help)"},
        {{"print", "menu.bin", "html", "--help=yes"}, "tresslin: the option --help takes no value (see tresslin print --help)"},
        {{"print", "menu.bin", "html", "--bogus"}, "tresslin: unknown option --bogus (see tresslin print --help)"},
        {{"publish", "menu.bin"}, "tresslin: publish: missing --out DIR"},
        {{"publish", "menu.bin", "--out", "site", "--breakpoints", "768"},
         "tresslin: --breakpoints: \"768\" is not ID:MAXWIDTH"},
        {{"publish", "menu.bin", "--out", "site", "--breakpoints", "768:-1"},
         "tresslin: --breakpoints: MAXWIDTH must not be negative"},
        {{"publish", "menu.bin", "--out", "site", "--name", "my menu"},
         "tresslin: --name: \"my menu\" is not a letter followed by letters, digits, _ and -"},
#ifndef _WIN32
        // On Windows edit runs the sheet (tests/win/HostEditTest.cpp); the
        // browser editor's server is tested from the browser tests.
        {{"edit", "-"}, "tresslin: edit: the browser editor saves into a file; name one instead of \"-\""},
        {{"edit", "menu.bin", "--port", "0"}, "tresslin: --port: 0 is not a port from 1 to 65535"},
#endif
    };
    for (const auto& c : cases) {
        std::string line;
        // The arguments are joined instead of picked by index as in the tests above, because the
        // first row has none and an index would read past its end.
        for (const std::string& arg : c.args)
            line += arg + " ";
        SCOPED_TRACE(line);
        EXPECT_FAILURE(Run(c.args), 2, c.pszErr);
    }
    // Checked once after all rows: those with --out site must be refused before the folder is
    // made.
    EXPECT_FALSE(Exists("site"));
}

// Help and version need no menu file, and print --help works without the MENU and WHAT that print
// otherwise demands.
TEST_F(HostToolTest, HelpAndVersion)
{
    ProcessResult help = Run({"--help"});
    EXPECT_SUCCESS(help);
    // With position 0, rfind can match only at the very start, so the result 0 means that the text
    // begins with this line.
    EXPECT_EQ(help.out.rfind("Usage: tresslin COMMAND [ARGUMENTS] [OPTIONS]\n", 0), 0u);
    EXPECT_NE(help.out.find("\n  publish MENU --out DIR\n  publish MENU --site XML --pages SRC --out DIR\n" +
                            std::string(30, ' ') + "publishes the menu as a page, or into a site\n"), std::string::npos);

    ProcessResult print = Run({"print", "--help"});
    EXPECT_SUCCESS(print);
    EXPECT_EQ(print.out.rfind("Usage: tresslin print MENU WHAT [ARG] [OPTIONS]\n", 0), 0u);
    EXPECT_NE(print.out.find("\n  --load-breakpoint ID    "), std::string::npos);

    ProcessResult version = Run({"--version"});
    EXPECT_SUCCESS(version);
    EXPECT_EQ(version.out, "tresslin " TRESSLIN_VERSION "\n");
}
