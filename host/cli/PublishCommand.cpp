// publish MENU --out DIR and publish MENU --site XML --pages SRC --out DIR:
// the command line of the publishing road.
#include "framework/base/Convert.h"
#include "host/cli/Commands.h"
#include "host/files/FileIO.h"
#include "host/files/HostError.h"
#include "host/module/MenuFile.h"
#include "host/publish/PublishRoad.h"
#include "host/publish/SitePages.h"

#include <cstdio>

namespace {

// A line for standard error on success: what the publish left out or took
// as it is.
void ReportNote(const std::string& strLine)
{
    const std::string line = strLine + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

std::vector<std::pair<int32_t, int32_t>> ParseBreakpoints(const std::string& strList)
{
    std::vector<std::pair<int32_t, int32_t>> breakpoints;
    size_t start = 0;
    for (;;) {
        size_t comma = strList.find(',', start);
        std::string entry = strList.substr(start, comma - start);
        size_t colon = entry.find(':');
        if (colon == std::string::npos)
            throw UsageError("--breakpoints: \"" + entry + "\" is not ID:MAXWIDTH");
        int32_t id = ParseInt32(entry.substr(0, colon), "--breakpoints: the ID");
        int32_t width = ParseInt32(entry.substr(colon + 1), "--breakpoints: MAXWIDTH");
        if (width < 0)
            throw UsageError("--breakpoints: MAXWIDTH must not be negative");
        breakpoints.emplace_back(id, width);
        if (comma == std::string::npos)
            return breakpoints;
        start = comma + 1;
    }
}

// The name becomes an element id and a CSS selector.
bool IsValidName(const std::string& strName)
{
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (strName.empty() || !letter(strName[0]))
        return false;
    for (char c : strName) {
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '_' && c != '-')
            return false;
    }
    return true;
}

void RunPublish(const Invocation& invocation, std::string& strStdout)
{
    const std::string* pOut = invocation.Find("--out");
    if (!pOut)
        throw UsageError("publish: missing --out DIR");
    const std::string* pPages = invocation.Find("--pages");
    if (pPages && !invocation.Has("--site"))
        throw UsageError("--pages: only with --site XML");
    const std::string* pName = invocation.Find("--name");
    std::string name = pName ? *pName : "tresslin1";
    if (!IsValidName(name))
        throw UsageError("--name: \"" + name + "\" is not a letter followed by letters, digits, _ and -");
    const std::string* pBreakpoints = invocation.Find("--breakpoints");
    auto breakpoints = pBreakpoints ? ParseBreakpoints(*pBreakpoints) : std::vector<std::pair<int32_t, int32_t>>();
    CheckHostOptions(invocation);

    AccessibleSettings accessible{invocation.Has("--accessible"), pName ? name : "Menu", ""};
    if (const std::string* pCurrent = invocation.Find("--current")) {
        if (!accessible.bOn)
            throw UsageError("--current: only with --accessible");
        if (pPages)
            throw UsageError("--current: not with --pages (each page is its own current page)");
        accessible.strCurrent = *pCurrent;
    }

    const std::string* pResources = invocation.Find("--resources");
    PublishSettings settings{
        PathFromUtf8(*pOut), name, breakpoints,
        pResources ? Resources::FromFolder(PathFromUtf8(*pResources)) : Resources::Default(), accessible,
    };
    settings.strMenuName = SourceName(invocation.positionals[0]);
    settings.bLean = invocation.Has("--lean");
    std::optional<SiteFolders> folders;
    if (pPages)
        folders = CheckSiteFolders(PathFromUtf8(*pPages), settings.outFolder);
    std::unique_ptr<Module> module = LoadModule(invocation);
    LoadedMenu menu = LoadMenuFile(*module, invocation.positionals[0]);
    ApplyHostOptions(*menu.object, invocation);
    if (!folders) {
        strStdout += PathToUtf8(Publish(*module, *menu.object, settings)) + "\n";
        return;
    }
    // The site structure, parsed once when it was handed over, is walked once.
    const SiteMap map(*module, menu.object->m_docSiteStructure.m_root, nullptr);
    std::vector<std::string> notes;
    const PublishPlan plan = PlanSite(map, *folders, notes);
    PublishPages(*module, *menu.object, settings, plan);
    for (const PagePlan& page : plan.pages)
        strStdout += PathToUtf8(PathFromUtf8(page.strPath).make_preferred()) + "\n";
    for (const std::string& note : notes)
        ReportNote(note);
}

std::vector<OptionInfo> PublishOptions()
{
    std::vector<OptionInfo> options = {
        {"--out", "DIR", "the folder to publish into (created when missing); required"},
        {"--pages", "SRC", "with --site: publishes the whole site from the pages under SRC, each page its own "
                           "current page, the menu at each page's <!-- tresslin-menu --> marker"},
        {"--name", "NAME", "replaces \"$ID$\" (default tresslin1)"},
        {"--breakpoints", "ID:MAXWIDTH,...", "one GetBreakPointCSS rule per breakpoint, inside a media query of that maximum width"},
        {"--resources", "DIR", "a folder holding the web resources under their published names (default: "
                               "the installed resources folder; in the build tree, the folder the build "
                               "writes from node_modules as the source tree's package.json maps it)"},
        {"--accessible", nullptr, "adds the keyboard map, ARIA state and focus ring of the tool's own script, "
                                  "and a language, main landmark and heading to the page"},
        {"--current", "URL", "with --accessible: the page being published, marked and opened in the menu "
                             "(default: the site structure's current page)"},
        {"--lean", nullptr, "publishes the page without jQuery: the tool's own small script slides the menu"},
    };
    std::vector<OptionInfo> shared = HostOptions();
    options.insert(options.end(), shared.begin(), shared.end());
    return options;
}

} // namespace

extern const CommandInfo kPublishCommand = {
    "publish", "MENU --out DIR", "publishes the menu as a page, DIR/index.html, and prints its path",
    "The host's road: SetPublishFolders, SetSiteStructure and SetID as the options\n"
    "say; IncludeResource and IncludeFonts, copying the named files into DIR;\n"
    "CopyFiles(DIR + separator, \"\"); every link read with GetURL and written back\n"
    "with SetURL, smartlink:// links resolved against the site's current page;\n"
    "GetHtml, GetCSS, GetDocumentReadyScript and the breakpoint rules, with every\n"
    "\"$ID$\" replaced by the name.\n"
    "With --site XML --pages SRC the road is taken once per page of the site, each\n"
    "page its own current page and its links written for its folder; every other\n"
    "file of SRC is copied, and one line per page written is printed.",
    1, 1, PublishOptions(), RunPublish,
};
