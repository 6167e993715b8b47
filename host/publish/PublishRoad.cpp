#include "host/publish/PublishRoad.h"

#include "framework/base/Array.h"
#include "framework/base/Convert.h"
#include "host/files/FileIO.h"
#include "host/files/HostError.h"
#include "host/files/StagedFolder.h"
#include "host/publish/PlanChecks.h"
#include "host/module/FontSubset.h"
#include "host/publish/AccessibleStyle.h"
#include "host/publish/PublishPaths.h"
#include "host/publish/SiteUrls.h"
#include "model/Links.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

namespace {

namespace fs = std::filesystem;

bool EndsWith(const std::string& text, const char* pszEnd)
{
    std::string end(pszEnd);
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A name that can only mean a file inside the publish folder.
bool IsPlainFileName(const std::string& strName)
{
    return !strName.empty() && strName != "." && strName != ".." && strName.find_first_of("/\\:") == std::string::npos;
}

std::vector<std::string> Names(const CStringArray& names)
{
    std::vector<std::string> out;
    for (int i = 0; i < names.GetSize(); ++i)
        out.push_back(WideToUtf8(names.GetAt(i)));
    return out;
}

fs::path InFolder(const fs::path& folder, const std::string& strPath)
{
    return folder / PathFromUtf8(strPath);
}

// A link planted in the publish folder where a linked file is copied is
// removed first, so that the copy is a new file and nothing is written
// through the link. Only a name whose folders inside the publish folder are
// all real folders is touched: the module makes no copy through a folder link.
void RemovePlantedLink(const fs::path& out, const std::string& strPath)
{
    fs::path at = out;
    std::error_code error;
    const fs::path relative = PathFromUtf8(strPath);
    for (auto part = relative.begin(); part != relative.end(); ++part) {
        at /= *part;
        const fs::file_status status = fs::symlink_status(at, error);
        if (error || !fs::exists(status))
            return;
        if (std::next(part) != relative.end()) {
            if (!fs::is_directory(status))
                return;
            continue;
        }
        if (fs::is_symlink(status) || (fs::is_regular_file(status) && fs::hard_link_count(at, error) > 1))
            fs::remove(at, error);
    }
}

// A file in a sub-folder of the publish folder is not written through a link
// planted in its way: it would land wherever the link points.
void RefuseFolderLinks(const fs::path& out, const std::string& strPath)
{
    const fs::path link = FolderLinkOnTheWay(out, strPath);
    if (!link.empty())
        throw InputError(PathToUtf8(link), "a link stands where the folder of " + strPath +
                                               " goes; nothing is written through it");
}

// The files every page links: the resources the module names (the icon
// font with its subset or woff2 form, its rules put in the page), the font
// files the resources hold, and the host's page scripts; read before
// anything is written.
struct PageFiles {
    std::vector<std::pair<std::string, std::string>> files; // published name, bytes
    std::string strIconCSS; // the icons' rules, for a page in the folder itself
    std::vector<std::string> scripts;
};

// The module's resources, each with its bytes; raises InputError for a name
// that is no file name and for a resource the resources lack. The lean
// page's script does the library scripts' work: they are left out.
void ReadResources(COrvaneExtension& object, const Resources& resources, bool bLean, PageFiles& pageFiles)
{
    CStringArray resourceNames;
    object.IncludeResource(resourceNames);
    auto read = [&resources](const std::string& name) {
        std::optional<std::string> bytes = resources.Read(name);
        if (!bytes)
            throw InputError(resources.Origin(), "the web resource " + name + " is missing");
        return std::move(*bytes);
    };
    for (const std::string& name : Names(resourceNames)) {
        if (!IsPlainFileName(name))
            throw InputError("the module", "names a resource that is not a file name: \"" + name + "\"");
        if (bLean && EndsWith(name, ".js"))
            continue;
        pageFiles.files.emplace_back(name, read(name));
        if (EndsWith(name, ".js"))
            pageFiles.scripts.push_back(name);
        if (name != kIconFont)
            continue;
        // The page's icon font is a subset of the menu's icons, inline,
        // where the build can cut one, else the woff2 form where the
        // resources have it, the TrueType file behind it (which the module
        // names, so it is always copied); the page holds the rules of the
        // icons the menu shows, from the package's style sheet.
        const std::string css = read(kIconStyleSheet);
        const std::set<std::string> icons = IconsInMarkup(WideToUtf8(object.GetHtml(_T(""))));
        const std::optional<std::string> subset =
            SubsetFont(pageFiles.files.back().second, IconCodePoints(UsedIconStyleSheet(css, icons, "")));
        std::optional<std::string> woff2 = subset ? std::nullopt : resources.Read(kIconFontWoff2);
        const std::string sources = IconFontSources(subset, woff2.has_value());
        if (woff2)
            pageFiles.files.emplace_back(kIconFontWoff2, std::move(*woff2));
        // Its lines end as the page's do, in CR LF.
        for (char c : UsedIconStyleSheet(css, icons, sources)) {
            if (c == '\n' && (pageFiles.strIconCSS.empty() || pageFiles.strIconCSS.back() != '\r'))
                pageFiles.strIconCSS += '\r';
            pageFiles.strIconCSS += c;
        }
    }
}

// The files every page links, in the order the pages link them.
PageFiles ReadPageFiles(COrvaneExtension& object, const PublishSettings& settings)
{
    PageFiles pageFiles;
    if (settings.accessible.bOn)
        pageFiles.files.emplace_back(kAccessibleScriptName, std::string(kAccessibleScript));
    if (settings.bLean)
        pageFiles.files.emplace_back(kLeanScriptName, std::string(kLeanScript));
    ReadResources(object, settings.resources, settings.bLean, pageFiles);
    // Font families are the visitor's system fonts unless the resources hold
    // a file of that name.
    CStringArray fontNames;
    object.IncludeFonts(fontNames);
    for (const std::string& name : Names(fontNames)) {
        std::optional<std::string> bytes = IsPlainFileName(name) ? settings.resources.Read(name) : std::nullopt;
        if (bytes)
            pageFiles.files.emplace_back(name, std::move(*bytes));
    }
    return pageFiles;
}

// The links as the menu holds them, and for linked files where the copy
// goes; read once for every page.
struct MenuLinks {
    std::vector<CString> links;
    std::vector<CString> published; // a file link as the module publishes it; empty for other links
    std::vector<std::pair<std::string, size_t>> linkedFiles; // path inside the folder, its link
    bool bRelations = false; // a link leads to a relation of the current page
};

// Every link of the menu, and where the module copies each linked file.
MenuLinks ReadMenuLinks(const Module& module, COrvaneExtension& object)
{
    MenuLinks menuLinks;
    const size_t count = static_cast<size_t>(object.GetURLCount());
    menuLinks.links.resize(count);
    menuLinks.published.resize(count);
    for (size_t i = 0; i < count; ++i) {
        CString& link = menuLinks.links[i];
        link = object.GetURL(static_cast<int>(i));
        menuLinks.bRelations = menuLinks.bRelations || IsRelationLink(link);
        if (FindFileScheme(link.view()) < 0)
            continue;
        CString& real = menuLinks.published[i];
        real = module.GetRealURL(object, link);
        if (real != link)
            menuLinks.linkedFiles.emplace_back(WideToUtf8(PublishedLinkPath(real.view())), i);
    }
    return menuLinks;
}

// Refuses a page, a copy or a linked file named like one of the page's own
// files, and (for a whole site) a file link to a file that is not there.
void CheckNames(const PublishSettings& settings, const PublishPlan& plan, const PageFiles& pageFiles,
                const MenuLinks& menuLinks)
{
    std::map<std::string, std::string> ownFiles; // key, path
    for (const auto& [name, bytes] : pageFiles.files)
        ownFiles.emplace(PathKey(name), name);
    // A page or file of the site named like one of the page's own files
    // would replace it, or be replaced by it, on every page.
    auto refuseOwnName = [&](const std::string& strPath, const fs::path& from) {
        auto own = ownFiles.find(PathKey(strPath));
        if (own != ownFiles.end())
            throw InputError(PathToUtf8(from), "is named like the page's own " + own->second +
                                                   ", which the publish writes in its place");
    };
    for (const PagePlan& page : plan.pages) {
        if (page.HasSource())
            refuseOwnName(page.strPath, page.from);
    }
    for (const FileCopy& copy : plan.copies)
        refuseOwnName(copy.strPath, copy.from);
    for (const PagePlan& page : plan.pages)
        ownFiles.emplace(PathKey(page.strPath), page.strPath);
    for (const FileCopy& copy : plan.copies)
        ownFiles.emplace(PathKey(copy.strPath), copy.strPath);
    // A one-page publish keeps its old way with such a link (the link is
    // published, nothing is copied): its pages are fixed.
    for (const auto& [path, nLink] : plan.bWholeSite ? menuLinks.linkedFiles : decltype(menuLinks.linkedFiles)()) {
        const CString& link = menuLinks.links[nLink];
        const fs::path source = PathFromUtf8(WideToUtf8(link.Mid(FindFileScheme(link.view()) + kFileSchemeLength)));
        std::error_code error;
        if (!fs::exists(source, error))
            throw InputError(settings.strMenuName, "the link \"" + WideToUtf8(link) + "\" names the file " +
                                                       PathToUtf8(source) + ", which does not exist");
    }
    for (const auto& [path, nLink] : menuLinks.linkedFiles) {
        auto own = ownFiles.find(PathKey(path));
        if (own != ownFiles.end())
            throw InputError(settings.strMenuName, "the link \"" + WideToUtf8(menuLinks.links[nLink]) +
                                                       "\" copies a file that would replace the page's own " +
                                                       own->second);
    }
}

// Refuses a target in DIR that cannot be written, a folder link on a
// target's way, and a target that is an input of the command.
void CheckTargetsInFolder(const fs::path& out, const PublishPlan& plan, const PageFiles& pageFiles,
                          const MenuLinks& menuLinks)
{
    std::vector<std::string> targets;
    for (const auto& file : pageFiles.files)
        targets.push_back(file.first);
    for (const FileCopy& copy : plan.copies)
        targets.push_back(copy.strPath);
    for (const auto& linked : menuLinks.linkedFiles)
        targets.push_back(linked.first);
    for (const PagePlan& page : plan.pages)
        targets.push_back(page.strPath);
    CheckTargets(out, targets);
    for (const PagePlan& page : plan.pages)
        RefuseFolderLinks(out, page.strPath);
    for (const FileCopy& copy : plan.copies)
        RefuseFolderLinks(out, copy.strPath);
    auto refuseInput = [&out](const std::string& strPath) {
        const fs::path target = InFolder(out, strPath);
        RefuseInputAsOutput(target, PathToUtf8(target));
    };
    for (const FileCopy& copy : plan.copies)
        refuseInput(copy.strPath);
    for (const auto& file : pageFiles.files)
        refuseInput(file.first);
    for (const auto& linked : menuLinks.linkedFiles)
        refuseInput(linked.first);
    for (const PagePlan& page : plan.pages)
        refuseInput(page.strPath);
}

// Refuses, before the first file is written, a page or file of the site or
// a linked file that would replace one of the page's own files, a file link
// to a file that does not exist, a target that the folder as it stands
// refuses (CheckTargets), a link planted where a folder goes, and an output
// that is one of the command's inputs. Raises InputError.
void CheckPlan(const PublishSettings& settings, const PublishPlan& plan, const PageFiles& pageFiles,
               const MenuLinks& menuLinks)
{
    CheckNames(settings, plan, pageFiles, menuLinks);
    CheckTargetsInFolder(settings.outFolder, plan, pageFiles, menuLinks);
}

// Copies the site's other files into the folder unchanged, then writes the
// files every page links.
void WriteCopies(StagedFolder& folder, const std::vector<FileCopy>& copies, const PageFiles& pageFiles)
{
    for (const FileCopy& copy : copies)
        folder.Copy(copy.from, copy.strPath);
    for (const auto& [name, bytes] : pageFiles.files)
        folder.Write(name, bytes);
}

// Has the module copy the linked files into the folder, none through a link
// planted where a copy goes; in a staging folder, those the folder holds
// already are kept as they are.
void CopyLinkedFiles(COrvaneExtension& object, StagedFolder& folder, const MenuLinks& menuLinks)
{
    for (const auto& linked : menuLinks.linkedFiles)
        RemovePlantedLink(folder.Root(), linked.first);
    object.CopyFiles(Utf8ToWide(PathToUtf8(folder.Root())) + kFolderSeparator, _T(""));
    for (const auto& linked : menuLinks.linkedFiles)
        folder.Adopt(linked.first);
}

MenuLook LookOf(const COrvaneExtension& object)
{
    return {object.m_clrText,      object.m_clrBackground, object.m_clrTextHover, object.m_clrBackgroundHover,
            object.m_nPaddingLeft, object.m_nPaddingRight};
}

// The slide that the module's ready script asks jQuery for, read from the
// script itself ("slideToggle(DURATION,'EASING')"), so that the lean page's
// slide is the one the module writes.
LeanSettings LeanSlide(const CString& strReadyScript)
{
    LeanSettings lean;
    lean.bOn = true;
    const std::string script = WideToUtf8(strReadyScript);
    const std::string call = "slideToggle(";
    size_t at = script.find(call);
    const size_t comma = at == std::string::npos ? at : script.find(',', at);
    if (comma == std::string::npos)
        return lean;
    at += call.size();
    lean.nDuration = std::atoi(script.substr(at, comma - at).c_str());
    const size_t open = script.find('\'', comma);
    const size_t close = open == std::string::npos ? open : script.find('\'', open + 1);
    if (close != std::string::npos)
        lean.strEasing = script.substr(open + 1, close - open - 1);
    return lean;
}

// The style sheet, the script and the breakpoint rules hang on the settings
// alone: they are asked for once, for every page, and with them the host's
// own rules and the lean page's slide.
void ReadSettingsTexts(COrvaneExtension& object, const PublishSettings& settings, PageParts& parts)
{
    parts.strCSS = object.GetCSS();
    parts.strScript = object.GetDocumentReadyScript();
    if (settings.bLean)
        parts.lean = LeanSlide(parts.strScript);
    if (settings.accessible.bOn)
        parts.strHostCSS = AccessibleRules(LookOf(object), settings.strName);
    // Where several media queries apply, the last rule wins: the widest come
    // first, so that the narrowest breakpoint that applies is the one seen.
    auto breakpoints = settings.breakpoints;
    std::stable_sort(breakpoints.begin(), breakpoints.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [nBreakpoint, nMaxWidth] : breakpoints)
        parts.breakpointRules.emplace_back(nMaxWidth, object.GetBreakPointCSS(0, 0, nBreakpoint, 0));
}

// The parts that differ from page to page: the links to the files every page
// links, from the page's folder, its current page and its title.
void SetPageParts(const PublishSettings& settings, const PublishPlan& plan, const PagePlan& page,
                  const PageFiles& pageFiles, int nDepth, PageParts& parts)
{
    const std::string prefix = UpFolders(nDepth);
    // The only links of the icons' rules are the font rule's.
    parts.strIconCSS = pageFiles.strIconCSS;
    for (size_t at = parts.strIconCSS.find("url('"); !prefix.empty() && at != std::string::npos;
         at = parts.strIconCSS.find("url('", at + 5 + prefix.size()))
        parts.strIconCSS.insert(at + 5, prefix);
    parts.scripts.clear();
    for (const std::string& script : pageFiles.scripts)
        parts.scripts.push_back(prefix + script);
    parts.strAccessibleScript = prefix + kAccessibleScriptName;
    parts.strLeanScript = prefix + kLeanScriptName;
    // The site gives its url as attribute text: decoded here, it is encoded
    // once more as the script's attribute.
    if (settings.accessible.strCurrent.empty()) {
        const SiteMap::Entry* pEntry =
            plan.pMap && page.nEntry >= 0 ? &plan.pMap->Entries()[static_cast<size_t>(page.nEntry)] : nullptr;
        parts.accessible.strCurrent =
            pEntry ? WideToUtf8(LinkFromFolder(DecodeAttribute(pEntry->strURL), nDepth)) : std::string();
    }
    parts.strTitle = page.strTitle;
    parts.strLanguage = page.strLanguage;
}

// The user's page as planned. The plan kept its marks, not its bytes: a
// page that changed since is refused rather than composed by stale marks.
std::string ReadPage(const fs::path& path, uint64_t nSize)
{
    const std::string name = PathToUtf8(path);
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> file(OpenFile(path, "rb"));
    if (!file)
        throw InputError(name, "cannot open the file");
    std::string bytes(static_cast<size_t>(nSize), '\0');
    const size_t nRead = std::fread(bytes.data(), 1, bytes.size(), file.get());
    if (std::ferror(file.get()))
        throw InputError(name, "cannot read the file");
    if (nRead != bytes.size() || std::fgetc(file.get()) != EOF)
        throw InputError(name, "the page changed while the site was published");
    return bytes;
}

// One thread's share of the pages: its own object, the parts of its pages,
// and the menu's markup for the links of each folder depth last set, which
// pages of the same depth and the same resolved links share.
class PageWriter {
public:
    PageWriter(COrvaneExtension& object, const PageParts& common) : m_object(object), m_parts(common) {}

    // Composes the page and writes it; true when its bytes were new.
    bool Write(StagedFolder& folder, const PublishSettings& settings, const PublishPlan& plan, const PagePlan& page,
               const PageFiles& pageFiles, const MenuLinks& menuLinks)
    {
        // A page that does not ask for the menu is the user's as it is.
        if (page.HasSource() && !page.marks.HasMarker())
            return folder.Write(page.strPath, ReadPage(page.from, page.nSourceSize));
        const int nDepth = static_cast<int>(std::count(page.strPath.begin(), page.strPath.end(), '/'));
        SetMarkup(menuLinks, plan.pMap, page.nEntry, nDepth);
        SetPageParts(settings, plan, page, pageFiles, nDepth, m_parts);
        const std::string text =
            page.HasSource() ? ComposeIntoPage(ReadPage(page.from, page.nSourceSize), page.marks, m_parts, settings.strName)
                        : ComposePage(m_parts, settings.strName);
        return folder.Write(page.strPath, text);
    }

private:
    // Special links are resolved before the markup is asked for; every link
    // is written back, changed or not, as a host does.
    void SetMarkup(const MenuLinks& menuLinks, const SiteMap* pMap, int nEntry, int nDepth)
    {
        // Without relations the links hang on the folder depth alone.
        Markup& markup = m_markup[nDepth];
        if (markup.bSet && !menuLinks.bRelations) {
            m_parts.strHtml = markup.strHtml;
            return;
        }
        std::vector<CString> values(menuLinks.links.size());
        for (size_t i = 0; i < values.size(); ++i) {
            const CString& real = menuLinks.published[i];
            CString value = ResolveSpecialLink(menuLinks.links[i], pMap, nEntry);
            // A linked file's link is the module's own until it is moved for
            // a folder below.
            if (nDepth > 0)
                value = LinkFromFolder(real.IsEmpty() ? value : real, nDepth);
            values[i] = std::move(value);
        }
        if (markup.bSet && markup.values == values) {
            m_parts.strHtml = markup.strHtml;
            return;
        }
        for (size_t i = 0; i < values.size(); ++i)
            m_object.SetURL(static_cast<int>(i), values[i]);
        m_parts.strHtml = m_object.GetHtml(_T(""));
        markup = Markup{true, std::move(values), m_parts.strHtml};
    }

    struct Markup {
        bool bSet = false;
        std::vector<CString> values;
        CString strHtml;
    };
    COrvaneExtension& m_object;
    PageParts m_parts;
    std::map<int, Markup> m_markup;
};

// The page bytes the threads hold at once: a page in the making takes about
// twice its source (read, then composed), and a page waits while the others
// hold the rest, so that memory follows the largest page, not the threads.
class PageBudget {
public:
    explicit PageBudget(uint64_t nBudget) : m_nBudget(nBudget) {}

    void Take(uint64_t nBytes)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Alone, any page goes ahead.
        m_free.wait(lock, [&] { return m_nHeld == 0 || m_nHeld + nBytes <= m_nBudget; });
        m_nHeld += nBytes;
    }
    void Give(uint64_t nBytes)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_nHeld -= nBytes;
        }
        m_free.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_free;
    uint64_t m_nHeld = 0;
    const uint64_t m_nBudget;
};

// Small pages never wait for one another: the threads share this much.
constexpr uint64_t kPageBudget = 32ull << 20;

uint64_t PageCost(const PagePlan& page)
{
    return 2 * page.nSourceSize;
}

// Runs work for each writer, the first on this thread, the others on
// threads of their own, and waits for all.
template <class WORK>
void WorkOnThreads(std::vector<PageWriter>& writers, WORK& work)
{
    std::vector<std::thread> threads;
    for (size_t i = 1; i < writers.size(); ++i)
        threads.emplace_back(work, std::ref(writers[i]));
    work(writers[0]);
    for (std::thread& thread : threads)
        thread.join();
}

uint64_t LargestPageCost(const PublishPlan& plan)
{
    uint64_t nLargest = 0;
    for (const PagePlan& page : plan.pages)
        nLargest = std::max(nLargest, PageCost(page));
    return nLargest;
}

// The further threads' objects, made on this thread and asked what the first
// was asked, so that each is in the same state.
std::vector<Extension> MoreObjects(const Module& module, const PublishRun& run, size_t nCount)
{
    std::vector<Extension> objects;
    for (size_t i = 0; i < nCount; ++i) {
        objects.push_back(run.makeObject());
        CStringArray names;
        objects.back()->IncludeResource(names);
        objects.back()->IncludeFonts(names);
        ReadMenuLinks(module, *objects.back());
    }
    return objects;
}

// Writes every page of the plan on run.nJobs threads, each page as its turn
// comes, so that no more pages are held than there are threads. The first
// failure stops every thread and is raised.
void WritePages(const Module& module, COrvaneExtension& object, StagedFolder& folder, const PublishSettings& settings,
                const PublishPlan& plan, const PublishRun& run, const PageFiles& pageFiles, const MenuLinks& menuLinks,
                PublishOutcome& outcome)
{
    PageParts common;
    common.accessible = settings.accessible;
    ReadSettingsTexts(object, settings, common);

    const size_t nThreads =
        std::min(plan.pages.size(), static_cast<size_t>(run.makeObject ? std::max(run.nJobs, 1) : 1));
    std::vector<Extension> objects = MoreObjects(module, run, nThreads - 1);
    std::vector<PageWriter> writers;
    writers.emplace_back(object, common);
    for (Extension& extra : objects)
        writers.emplace_back(*extra, common);

    PageBudget budget(std::max(kPageBudget, LargestPageCost(plan)));
    std::atomic<size_t> next{0};
    std::atomic<bool> bFailed{false};
    std::mutex mutex; // the outcome, the report of each page and the failure
    std::exception_ptr failure;
    std::vector<bool> done(plan.pages.size());
    size_t nTold = 0;
    auto work = [&](PageWriter& writer) {
        try {
            for (size_t i; !bFailed && (i = next++) < plan.pages.size();) {
                const uint64_t nCost = PageCost(plan.pages[i]);
                budget.Take(nCost);
                bool bWritten = false;
                try {
                    bWritten = writer.Write(folder, settings, plan, plan.pages[i], pageFiles, menuLinks);
                } catch (...) {
                    budget.Give(nCost);
                    throw;
                }
                budget.Give(nCost);
                std::lock_guard<std::mutex> lock(mutex);
                ++(bWritten ? outcome.nWritten : outcome.nUnchanged);
                // Pages are told in plan order: a page written ahead of one
                // before it waits for it.
                done[i] = true;
                for (; nTold < done.size() && done[nTold]; ++nTold) {
                    if (run.pageWritten)
                        run.pageWritten(plan.pages[nTold]);
                }
            }
        } catch (...) {
            std::lock_guard<std::mutex> lock(mutex);
            if (!failure)
                failure = std::current_exception();
            bFailed = true;
        }
    };
    WorkOnThreads(writers, work);
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

PublishOutcome PublishPages(const Module& module, COrvaneExtension& object, const PublishSettings& settings,
                            const PublishPlan& plan, const PublishRun& run)
{
    const PageFiles pageFiles = ReadPageFiles(object, settings);
    const MenuLinks menuLinks = ReadMenuLinks(module, object);
    CheckPlan(settings, plan, pageFiles, menuLinks);
    StagedFolder folder(settings.outFolder, run.bAtOnce ? StagedFolder::Replace::atOnce : StagedFolder::Replace::fileByFile);
    std::error_code error;
    fs::create_directories(folder.Root(), error);
    if (error)
        throw InputError(PathToUtf8(settings.outFolder), "cannot create the folder (" + error.message() + ")");
    PublishOutcome outcome;
    outcome.strNote = folder.Note();
    WriteCopies(folder, plan.copies, pageFiles);
    CopyLinkedFiles(object, folder, menuLinks);
    outcome.nCopied = plan.copies.size() + pageFiles.files.size() + menuLinks.linkedFiles.size();
    WritePages(module, object, folder, settings, plan, run, pageFiles, menuLinks, outcome);
    folder.Commit();
    return outcome;
}

fs::path Publish(const Module& module, COrvaneExtension& object, const PublishSettings& settings)
{
    PublishPlan plan;
    plan.pages.emplace_back();
    plan.pages[0].strPath = "index.html";
    // The site is walked only when the page needs its current page: for a
    // page relation, or for the page to mark.
    bool bNeedsSite = settings.accessible.bOn && settings.accessible.strCurrent.empty();
    const int count = object.GetURLCount();
    for (int i = 0; i < count && !bNeedsSite; ++i)
        bNeedsSite = IsRelationLink(object.GetURL(i));
    std::optional<SiteMap> map;
    if (bNeedsSite) {
        const CXmlElement* pCurrent = FindCurrentPage(module, object);
        map.emplace(module, object.m_docSiteStructure.m_root, pCurrent);
        plan.pMap = &*map;
        plan.pages[0].nEntry = pCurrent ? map->Find(pCurrent) : -1;
    }
    PublishPages(module, object, settings, plan);
    return settings.outFolder / "index.html";
}
