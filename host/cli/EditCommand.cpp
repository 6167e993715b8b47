// edit MENU: the property sheet where the module has one, the browser editor
// elsewhere or with --web.
#include "host/cli/EditCommand.h"
#include "host/cli/edit-web/EditWeb.h"
#include "host/files/HostError.h"

namespace {

void RunEdit(const Invocation& invocation, std::string& strStdout)
{
    if (invocation.Has("--web") || !HasPropertySheet())
        return RunWebEdit(invocation);
    for (const char* pszOption : {"--port", "--no-open", "--accessible"}) {
        if (invocation.Has(pszOption))
            throw UsageError(std::string(pszOption) + ": only with the browser editor (--web)");
    }
    RunSheetEdit(invocation, strStdout);
}

std::vector<OptionInfo> EditOptions()
{
    std::vector<OptionInfo> options = {
        {"--web", nullptr, "the browser editor, also where the property sheet runs"},
        {"--port", "N", "browser editor: the port to listen on (default: a free one)"},
        {"--no-open", nullptr, "browser editor: prints its address without opening a browser"},
        {"--accessible", nullptr, "browser editor: the preview as publish --accessible writes it"},
    };
    std::vector<OptionInfo> shared = HostOptions();
    options.insert(options.end(), shared.begin(), shared.end());
    return options;
}

} // namespace

extern const CommandInfo kEditCommand = {
    "edit", "MENU", "edits the menu: the property sheet on Windows, the browser editor elsewhere",
    "Windows: the property sheet; on OK the record is written back when the menu,\n"
    "a setting or the current breakpoint's font size changed; with \"-\" the\n"
    "record read from standard input goes to standard output, edited or not.\n"
    "Elsewhere, or with --web: a local web server for this menu on 127.0.0.1; its\n"
    "address is printed and opened in the browser. The editor's Save writes the\n"
    "file; the tool runs until the page is closed or it is stopped (Ctrl+C).",
    1, 1, EditOptions(), RunEdit,
};
