#include "host/publish/PublishRoad.h"

#include "framework/base/Array.h"
#include "framework/base/Convert.h"
#include "host/files/FileIO.h"
#include "host/files/HostError.h"
#include "host/publish/PublishPaths.h"
#include "host/publish/SiteUrls.h"
#include "model/Links.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <system_error>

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
    fs::path at = out;
    const fs::path relative = PathFromUtf8(strPath).parent_path();
    for (const fs::path& part : relative) {
        at /= part;
        std::error_code error;
        if (fs::is_symlink(fs::symlink_status(at, error)))
            throw InputError(PathToUtf8(at), "a link stands where the folder of " + strPath +
                                                 " goes; nothing is written through it");
    }
}

// Copies a file unchanged through a replacement of its target.
void CopyFileSafely(const fs::path& from, const fs::path& to)
{
    const std::string name = PathToUtf8(from);
    std::ifstream in(from, std::ios::binary);
    if (!in)
        throw InputError(name, "cannot open the file");
    PendingFile file(to, PathToUtf8(to), LinkAtTarget::replace);
    std::vector<char> buffer(1 << 16);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        file.Write(std::string_view(buffer.data(), static_cast<size_t>(in.gcount())));
    }
    if (in.bad())
        throw InputError(name, "cannot read the file");
    file.Commit();
}

// The files every page links: the resources the module names (the icon
// font with its style sheet), the font files the resources hold, and the
// accessibility script; read before anything is written.
struct PageFiles {
    std::vector<std::pair<std::string, std::string>> files; // published name, bytes
    std::vector<std::string> styleSheets;
    std::vector<std::string> scripts;
};

// The module's resources, each with its bytes; raises InputError for a name
// that is no file name and for a resource the resources lack.
void ReadResources(COrvaneExtension& object, const Resources& resources, PageFiles& pageFiles)
{
    CStringArray resourceNames;
    object.IncludeResource(resourceNames);
    for (const std::string& name : Names(resourceNames)) {
        if (!IsPlainFileName(name))
            throw InputError("the module", "names a resource that is not a file name: \"" + name + "\"");
        std::vector<std::string> published{name};
        if (name == kIconFont)
            published.push_back(kIconStyleSheet);
        for (const std::string& file : published) {
            std::optional<std::string> bytes = resources.Read(file);
            if (!bytes)
                throw InputError(resources.Origin(), "the web resource " + file + " is missing");
            if (file == kIconStyleSheet)
                *bytes = RewriteIconStyleSheet(*bytes, kIconFont);
            pageFiles.files.emplace_back(file, std::move(*bytes));
            if (EndsWith(file, ".js"))
                pageFiles.scripts.push_back(file);
            else if (EndsWith(file, ".css"))
                pageFiles.styleSheets.push_back(file);
        }
    }
}

// The files every page links, in the order the pages link them.
PageFiles ReadPageFiles(COrvaneExtension& object, const PublishSettings& settings)
{
    PageFiles pageFiles;
    if (settings.accessible.bOn)
        pageFiles.files.emplace_back(kAccessibleScriptName, std::string(kAccessibleScript));
    ReadResources(object, settings.resources, pageFiles);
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
        if (FindFileScheme(link.view()) < 0)
            continue;
        CString& real = menuLinks.published[i];
        real = module.GetRealURL(object, link);
        if (real != link)
            menuLinks.linkedFiles.emplace_back(WideToUtf8(PublishedLinkPath(real.view())), i);
    }
    return menuLinks;
}

// Refuses, before the first file is written, a linked file that would
// replace one of the page's own files, a link planted where a folder goes,
// and an output that is one of the command's inputs. Raises InputError.
void CheckPlan(const PublishSettings& settings, const PublishPlan& plan, const PageFiles& pageFiles,
               const MenuLinks& menuLinks)
{
    const fs::path& out = settings.outFolder;
    std::map<std::string, std::string> ownFiles; // key, path
    for (const auto& [name, bytes] : pageFiles.files)
        ownFiles.emplace(PathKey(name), name);
    for (const PagePlan& page : plan.pages)
        ownFiles.emplace(PathKey(page.strPath), page.strPath);
    for (const FileCopy& copy : plan.copies)
        ownFiles.emplace(PathKey(copy.strPath), copy.strPath);
    for (const auto& [path, nLink] : menuLinks.linkedFiles) {
        auto own = ownFiles.find(PathKey(path));
        if (own != ownFiles.end())
            throw InputError(settings.strMenuName, "the link \"" + WideToUtf8(menuLinks.links[nLink]) +
                                                       "\" copies a file that would replace the page's own " +
                                                       own->second);
    }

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

// Makes the folder, then copies the site's other files into it unchanged.
void WriteCopies(const fs::path& out, const std::vector<FileCopy>& copies)
{
    std::error_code error;
    fs::create_directories(out, error);
    if (error)
        throw InputError(PathToUtf8(out), "cannot create the folder (" + error.message() + ")");
    for (const FileCopy& copy : copies) {
        const fs::path target = InFolder(out, copy.strPath);
        fs::create_directories(target.parent_path(), error);
        CopyFileSafely(copy.from, target);
    }
}

// Writes the files every page links into the folder.
void WriteResources(const fs::path& out, const PageFiles& pageFiles)
{
    for (const auto& [name, bytes] : pageFiles.files) {
        const fs::path target = InFolder(out, name);
        WriteFileAtomically(target, bytes, PathToUtf8(target), LinkAtTarget::replace);
    }
}

// Has the module copy the linked files into the folder, none through a link
// planted where a copy goes.
void CopyLinkedFiles(COrvaneExtension& object, const fs::path& out, const MenuLinks& menuLinks)
{
    for (const auto& linked : menuLinks.linkedFiles)
        RemovePlantedLink(out, linked.first);
    object.CopyFiles(Utf8ToWide(PathToUtf8(fs::absolute(out))) + kFolderSeparator, _T(""));
}

// Special links are resolved before the markup is asked for; every link is
// written back, changed or not, as a host does.
void SetPageLinks(COrvaneExtension& object, const MenuLinks& menuLinks, const SiteMap* pMap, int nEntry, int nDepth)
{
    for (size_t i = 0; i < menuLinks.links.size(); ++i) {
        const CString& real = menuLinks.published[i];
        CString value = ResolveSpecialLink(menuLinks.links[i], pMap, nEntry);
        // A linked file's link is the module's own until it is moved for a
        // folder below.
        if (nDepth > 0)
            value = LinkFromFolder(real.IsEmpty() ? value : real, nDepth);
        object.SetURL(static_cast<int>(i), value);
    }
}

// The style sheet, the script and the breakpoint rules hang on the settings
// alone: they are asked for once, for every page.
void ReadSettingsTexts(COrvaneExtension& object, const PublishSettings& settings, PageParts& parts)
{
    parts.strCSS = object.GetCSS();
    parts.strScript = object.GetDocumentReadyScript();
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
    parts.styleSheets.clear();
    for (const std::string& sheet : pageFiles.styleSheets)
        parts.styleSheets.push_back(prefix + sheet);
    parts.scripts.clear();
    for (const std::string& script : pageFiles.scripts)
        parts.scripts.push_back(prefix + script);
    parts.strAccessibleScript = prefix + kAccessibleScriptName;
    // The site gives its url as attribute text: decoded here, it is encoded
    // once more as the script's attribute.
    if (settings.accessible.strCurrent.empty()) {
        const SiteMap::Entry* pEntry =
            plan.pMap && page.nEntry >= 0 ? &plan.pMap->Entries()[static_cast<size_t>(page.nEntry)] : nullptr;
        parts.accessible.strCurrent =
            pEntry ? WideToUtf8(LinkFromFolder(DecodeAttribute(pEntry->strURL), nDepth)) : std::string();
    }
    parts.strTitle = page.strTitle;
}

// Writes every page of the plan and returns their paths, in plan order: a
// page that does not ask for the menu as it is, every other one composed.
std::vector<fs::path> WritePages(COrvaneExtension& object, const PublishSettings& settings, const PublishPlan& plan,
                                 const PageFiles& pageFiles, const MenuLinks& menuLinks)
{
    std::vector<fs::path> written;
    bool bTextsRead = false;
    PageParts parts;
    parts.accessible = settings.accessible;
    for (const PagePlan& page : plan.pages) {
        const fs::path target = InFolder(settings.outFolder, page.strPath);
        std::error_code error;
        fs::create_directories(target.parent_path(), error);
        written.push_back(target);
        if (page.source && !page.marks.HasMarker()) {
            // A page that does not ask for the menu is the user's as it is.
            WriteFileAtomically(target, *page.source, PathToUtf8(target), LinkAtTarget::replace);
            continue;
        }
        const int nDepth = static_cast<int>(std::count(page.strPath.begin(), page.strPath.end(), '/'));
        SetPageLinks(object, menuLinks, plan.pMap, page.nEntry, nDepth);
        parts.strHtml = object.GetHtml(_T(""));
        if (!bTextsRead) {
            ReadSettingsTexts(object, settings, parts);
            bTextsRead = true;
        }
        SetPageParts(settings, plan, page, pageFiles, nDepth, parts);
        const std::string text = page.source ? ComposeIntoPage(*page.source, page.marks, parts, settings.strName)
                                             : ComposePage(parts, settings.strName);
        WriteFileAtomically(target, text, PathToUtf8(target), LinkAtTarget::replace);
    }
    return written;
}

} // namespace

std::vector<fs::path> PublishPages(const Module& module, COrvaneExtension& object, const PublishSettings& settings,
                                   const PublishPlan& plan)
{
    const PageFiles pageFiles = ReadPageFiles(object, settings);
    const MenuLinks menuLinks = ReadMenuLinks(module, object);
    CheckPlan(settings, plan, pageFiles, menuLinks);
    WriteCopies(settings.outFolder, plan.copies);
    WriteResources(settings.outFolder, pageFiles);
    CopyLinkedFiles(object, settings.outFolder, menuLinks);
    return WritePages(object, settings, plan, pageFiles, menuLinks);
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
    return PublishPages(module, object, settings, plan).front();
}
