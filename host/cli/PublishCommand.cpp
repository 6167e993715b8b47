// publish MENU --out DIR and publish MENU --site XML --pages SRC --out DIR:
// the command line of the publishing road.
#include "framework/base/Convert.h"
#include "host/cli/Commands.h"
#include "host/files/FileIO.h"
#include "host/files/HostError.h"
#include "host/module/MenuFile.h"
#include "host/publish/PublishRoad.h"
#include "host/publish/SitePages.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

// A line for standard error on success: what the publish left out or took
// as it is. It names files of the site, whose names may hold anything.
void ReportNote(const std::string& strLine)
{
    const std::string line = EscapeControls(strLine) + "\n";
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

// --jobs N, or as many threads as the machine has cores, at most 8.
int Jobs(const Invocation& invocation)
{
    if (const std::string* pJobs = invocation.Find("--jobs")) {
        const int32_t n = ParseInt32(*pJobs, "--jobs");
        if (n < 1)
            throw UsageError("--jobs: N must be 1 or more");
        return n;
    }
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

// publish --site --pages: the site planned, then published page by page, each
// page's line printed as it is written and a summary at the end.
void PublishSite(const Invocation& invocation, const Module& module, COrvaneExtension& object,
                 const PublishSettings& settings, SiteFolders& folders)
{
    // The site structure, parsed once when it was handed over, is walked once.
    const auto start = std::chrono::steady_clock::now();
    const SiteMap map(module, object.m_docSiteStructure.m_root, nullptr);
    folders.strSiteName = *invocation.Find("--site");
    std::vector<std::string> notes;
    const PublishPlan plan = PlanSite(map, folders, notes);
    NoteLinksToMissingPages(object, plan, settings.strMenuName, notes);
    const bool bQuiet = invocation.Has("--quiet");
    PublishRun run;
    run.bAtOnce = true;
    run.nJobs = Jobs(invocation);
    // The further threads' objects get everything but the site structure:
    // the tool resolves the site's links itself and hands them over with
    // SetURL, and a site of many pages parsed once per thread would make
    // memory follow the threads.
    Invocation withoutSite = invocation;
    withoutSite.options.erase("--site");
    const HostState hostState = ReadHostOptions(withoutSite); // read once for every thread
    run.makeObject = [&] {
        LoadedMenu more = LoadMenuFile(module, invocation.positionals[0]);
        ApplyHostState(*more.object, hostState);
        return std::move(more.object);
    };
    // Each page's line goes out as its page is written, so that a long
    // publish shows how far it got.
    if (!bQuiet)
        run.pageWritten = [](const PagePlan& page) {
            const std::string line = EscapeControls(PathToUtf8(PathFromUtf8(page.strPath).make_preferred())) + "\n";
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fflush(stdout);
        };
    const PublishOutcome outcome = PublishPages(module, object, settings, plan, run);
    if (!outcome.strNote.empty())
        ReportNote(outcome.strNote);
    for (const std::string& note : notes)
        ReportNote(note);
    if (bQuiet)
        return;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    char summary[200];
    std::snprintf(summary, sizeof summary, "published %zu pages (%zu unchanged, %zu written), copied %zu files, skipped %zu in %.1f s",
                  plan.pages.size(), outcome.nUnchanged, outcome.nWritten, outcome.nCopied, plan.nSkipped, seconds);
    ReportNote(summary);
}

void RunPublish(const Invocation& invocation, std::string& strStdout)
{
    const std::string* pOut = invocation.Find("--out");
    if (!pOut)
        throw UsageError("publish: missing --out DIR");
    const std::string* pPages = invocation.Find("--pages");
    if (pPages && !invocation.Has("--site"))
        throw UsageError("--pages: only with --site XML");
    for (const char* pszOption : {"--jobs", "--quiet"}) {
        if (!pPages && invocation.Has(pszOption))
            throw UsageError(std::string(pszOption) + ": only with --pages SRC");
    }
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
        strStdout += EscapeControls(PathToUtf8(Publish(*module, *menu.object, settings))) + "\n";
        return;
    }
    PublishSite(invocation, *module, *menu.object, settings, *folders);
}

std::vector<OptionInfo> PublishOptions()
{
    std::vector<OptionInfo> options = {
        {"--out", "DIR", "the folder to publish into (made when missing); required"},
        {"--pages", "SRC", "with --site: the site's own pages; each gets the menu where it holds "
                           "<!-- tresslin-menu -->"},
        {"--name", "NAME", "the menu's name in the page's markup (default tresslin1)"},
        {"--breakpoints", "ID:MAXWIDTH,...", "the font size of breakpoint ID for screens up to MAXWIDTH pixels"},
        {"--resources", "DIR", "where the web files the page links are (default: those installed with the tool)"},
        {"--accessible", nullptr, "adds keyboard use, screen-reader state and a focus ring to the menu"},
        {"--jobs", "N", "with --pages: composes and writes pages on N threads (default: the cores, at most 8)"},
        {"--quiet", nullptr, "with --pages: prints neither the pages nor the summary (errors and notes still print)"},
        {"--current", "URL", "with --accessible: the page's own url, marked and opened in the menu "
                             "(default: the site structure's current page)"},
        {"--lean", nullptr, "publishes the page without jQuery: the tool's own small script slides the menu"},
    };
    std::vector<OptionInfo> shared = HostOptions();
    options.insert(options.end(), shared.begin(), shared.end());
    return options;
}

} // namespace

extern const CommandInfo kPublishCommand = {
    "publish", "MENU --out DIR\nMENU --site XML --pages SRC --out DIR",
    "publishes the menu as a page, or into a site",
    "With --out alone: DIR/index.html, a page that holds the menu, and the web\n"
    "files it links, which work offline; the path of the page is printed.\n"
    "With --site XML --pages SRC: every page of the site structure is read from\n"
    "SRC, gets the menu where it holds <!-- tresslin-menu -->, its links made\n"
    "for its own folder and itself as the current page, and is written to DIR\n"
    "with every other file of SRC; one line per page is printed. Links to\n"
    "files (file://) are copied as --folders says. Nothing under SRC changes.\n"
    "\n"
    "Examples:\n"
    "  tresslin publish menu.bin -o preview --accessible\n"
    "  tresslin publish menu.bin --site site.xml --pages src -o public",
    1, 1, PublishOptions(), RunPublish,
};
