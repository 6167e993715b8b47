// edit MENU: the property sheet where the module has one, the browser editor
// elsewhere or with --web.
#include "host/cli/EditCommand.h"
#include "host/cli/edit-web/EditWeb.h"
#include "host/files/HostError.h"

namespace {

void RunEdit(const Invocation& invocation, std::string& strStdout)
{
    // Decided first, so that where there is no property sheet the browser options work without
    // --web. The browser editor is not handed strStdout, whose text is written out only once a
    // command has succeeded.
    if (invocation.Has("--web") || !HasPropertySheet())
        return RunWebEdit(invocation);
    // Reached only when the property sheet will run. These options would have no effect there, so
    // they are refused instead of ignored: "edit menu.bin --port 8090" is a usage error here, but
    // accepted with --web. A new browser option belongs in this list as well as in EditOptions.
    for (const char* pszOption : {"--port", "--no-open", "--accessible", "--lean"}) {
        if (invocation.Has(pszOption))
            throw UsageError(std::string(pszOption) + ": only with the browser editor (--web)");
    }
    RunSheetEdit(invocation, strStdout);
}

std::vector<OptionInfo> EditOptions()
{
    std::vector<OptionInfo> options = {
        {"--web", nullptr, "the editor in the browser, also where the property sheet runs"},
        {"--port", "N", "the browser editor's port (default: a free one)"},
        {"--no-open", nullptr, "prints the browser editor's address without opening a browser"},
        {"--accessible", nullptr, "the browser editor's preview as publish --accessible writes it"},
        {"--lean", nullptr, "the browser editor's preview as publish --lean writes it"},
    };
    // The host options follow the command's own; --module and --help are left out because
    // OptionsOf adds them.
    std::vector<OptionInfo> shared = HostOptions();
    options.insert(options.end(), shared.begin(), shared.end());
    return options;
}

} // namespace

// EditOptions runs while globals are being initialised, so it must not depend on another file's
// globals being ready.
extern const CommandInfo kEditCommand = {
    "edit", "MENU", "edits a menu: the builder's dialog (Windows) or the browser",
    "On Windows: opens the menu's property sheet, as the page builder does; OK\n"
    "writes the menu file back when something changed. With - the menu read from\n"
    "standard input goes to standard output, edited or not.\n"
    "On Linux, or with --web: serves an editor for the menu on 127.0.0.1, prints\n"
    "its address and opens it in your browser. It has the sheet's General and\n"
    "Style pages and a live preview of the published menu; Save writes the file.\n"
    "The tool runs until the page is closed or you press Ctrl+C.\n"
    "With --site XML the item dialog offers the site's pages and bookmarks.\n"
    "\n"
    "Examples:\n"
    "  tresslin edit menu.bin --site site.xml\n"
    "  tresslin edit menu.bin --no-open --port 8090",
    1, 1, EditOptions(), RunEdit,
};
