#include "host/publish/SitePages.h"

#include "framework/base/Convert.h"
#include "host/files/FileIO.h"
#include "host/files/HostError.h"
#include "host/publish/PageComposition.h"
#include "host/publish/PlanChecks.h"
#include "host/publish/SiteUrls.h"
#include "model/Links.h"

#include <algorithm>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace {

fs::path Canonical(const fs::path& path)
{
    std::error_code error;
    fs::path canonical = fs::weakly_canonical(fs::absolute(path, error), error);
    return error ? fs::absolute(path) : canonical;
}

// Whether inner is outer or lies inside it.
bool IsWithin(const fs::path& inner, const fs::path& outer)
{
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (o->empty() && std::next(o) == outer.end())
            break; // a trailing separator
        if (i == inner.end() || *i != *o)
            return false;
    }
    return true;
}

// The same, told by device and inode: through a bind mount or a folder link
// one folder has two paths.
bool IsWithinByIdentity(const fs::path& inner, const fs::path& outer)
{
    std::error_code error;
    if (!fs::exists(outer, error))
        return false;
    for (fs::path at = inner; !at.empty(); at = at.parent_path()) {
        if (fs::exists(at, error) && fs::equivalent(at, outer, error))
            return true;
        if (!at.has_relative_path())
            break;
    }
    return false;
}

} // namespace

SiteFolders CheckSiteFolders(const fs::path& source, const fs::path& out)
{
    const std::string name = PathToUtf8(source);
    std::error_code error;
    const fs::file_status status = fs::status(source, error);
    if (status.type() == fs::file_type::not_found)
        throw InputError(name, "cannot read the folder (it does not exist)");
    if (error)
        throw InputError(name, "cannot read the folder (" + error.message() + ")");
    if (!fs::is_directory(status))
        throw InputError(name, "cannot read the folder (it is not a folder)");
    const fs::path src = Canonical(source);
    const fs::path dir = Canonical(out);
    std::error_code same;
    if (IsWithin(dir, src) || IsWithinByIdentity(dir, src))
        throw UsageError("--out: " + PathToUtf8(out) +
                         (dir == src || fs::equivalent(dir, src, same) ? " is" : " lies inside") + " the pages folder " +
                         name + " (nothing under it is written)");
    if (IsWithin(src, dir) || IsWithinByIdentity(src, dir))
        throw UsageError("--out: " + PathToUtf8(out) + " holds the pages folder " + name +
                         " (nothing under it is written)");
    return SiteFolders{source, out};
}

namespace {

std::string NotAFile(const fs::file_status& status)
{
    switch (status.type()) {
    case fs::file_type::directory: return "a folder";
    case fs::file_type::fifo: return "a FIFO";
    case fs::file_type::socket: return "a socket";
    case fs::file_type::block:
    case fs::file_type::character: return "a device";
    default: return "not a file";
    }
}

// The copy walk follows no link to a folder, so no page is read through one
// either: it could reach anything outside SRC.
void RefuseFolderLinkOnTheWay(const fs::path& source, const std::string& strPath)
{
    const fs::path link = FolderLinkOnTheWay(source, strPath);
    if (!link.empty())
        throw InputError(PathToUtf8(link), "a link to a folder stands in the way of the page " + strPath +
                                               "; pages are not read through one, as no file is copied through one");
}

// The page of a map entry, its file read and checked when SRC holds one; a
// page of its own, titled by the entry's name, when it does not.
PagePlan PlanPage(const SiteMap::Entry& entry, int nEntry, const std::string& strPath, const SiteFolders& folders,
                  std::vector<std::string>& notes)
{
    PagePlan page;
    page.strPath = strPath;
    page.nEntry = nEntry;
    const fs::path file = folders.source / PathFromUtf8(strPath);
    const std::string name = PathToUtf8(file);
    // Before SRC is asked for the name: a device name there opens the device.
    CheckTargetName(folders.out, strPath);
    RefuseFolderLinkOnTheWay(folders.source, strPath);
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (!fs::exists(status)) {
        page.strTitle = PageTitle(entry.strName);
        return page;
    }
    // A FIFO would hold the publish until something writes to it.
    if (!fs::is_regular_file(status))
        throw InputError(name, "cannot read the page (it is " + NotAFile(status) + ")");
    // Only what the plan finds is kept: the page is read again when it is
    // composed, so that the plan holds no page.
    const std::string bytes = ReadFileBytes(name);
    page.from = file;
    page.nSourceSize = bytes.size();
    page.strSourceLanguage = PageLanguage(bytes);
    page.marks = FindPageMarks(bytes);
    if (!page.marks.HasMarker()) {
        notes.push_back(name + ": no <!-- tresslin-menu --> marker; copied unchanged");
        return page;
    }
    if (page.marks.nHeadEnd == std::string::npos)
        throw InputError(name, "the page is marked for the menu but has no </head>");
    if (page.marks.nBodyEnd == std::string::npos)
        throw InputError(name, "the page is marked for the menu but has no </body>");
    if (page.marks.bSecondMarker)
        notes.push_back(name + ": more than one <!-- tresslin-menu --> marker; the menu goes at the first");
    return page;
}

// Every page of the map with a url inside the site, a path once; paths
// collects the paths planned.
std::vector<PagePlan> PlanPages(const SiteMap& map, const SiteFolders& folders, std::set<std::string>& paths,
                                std::vector<std::string>& notes, size_t& nSkipped)
{
    std::vector<PagePlan> pages;
    const std::vector<SiteMap::Entry>& entries = map.Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        const SiteMap::Entry& entry = entries[i];
        if (!entry.bPage)
            continue;
        const std::string quoted = "the page \"" + WideToUtf8(entry.strName) + "\"";
        if (entry.strURL.IsEmpty()) {
            notes.push_back(PathToUtf8(folders.source) + ": " + quoted + " has no url; it is not published");
            ++nSkipped;
            continue;
        }
        std::string why;
        const std::string path = PagePath(entry.strURL, why);
        const std::string url = "\"" + WideToUtf8(entry.strURL) + "\"";
        if (path.empty()) {
            notes.push_back(PathToUtf8(folders.source) + ": the url " + url + " of " + quoted + " " + why +
                            "; it is not published");
            ++nSkipped;
            continue;
        }
        if (!paths.insert(path).second) {
            notes.push_back(PathToUtf8(folders.source) + ": the url " + url + " of " + quoted +
                            " names a page published already; it is published once");
            ++nSkipped;
            continue;
        }
        pages.push_back(PlanPage(entry, static_cast<int>(i), path, folders, notes));
    }
    return pages;
}

// Every file of SRC that is not one of the pages, in name order.
std::vector<FileCopy> PlanCopies(const SiteFolders& folders, const std::set<std::string>& paths,
                                 std::vector<std::string>& notes, size_t& nSkipped)
{
    std::error_code error;
    std::vector<FileCopy> copies;
    fs::recursive_directory_iterator it(folders.source, error);
    if (error)
        throw InputError(PathToUtf8(folders.source), "cannot read the folder (" + error.message() + ")");
    // The walk enters the last folder it met next: a failure names that one.
    fs::path folder = folders.source;
    for (; it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (error)
            throw InputError(PathToUtf8(folder), "cannot read the folder (" + error.message() + ")");
        const fs::path& file = it->path();
        const std::string relative = PathToUtf8(file.lexically_relative(folders.source).generic_string<char8_t>());
        const fs::file_status linkStatus = it->symlink_status(error);
        const fs::file_status status = it->status(error);
        if (fs::is_directory(status)) {
            if (fs::is_symlink(linkStatus)) {
                notes.push_back(PathToUtf8(file) + ": a link to a folder; not copied");
                ++nSkipped;
            } else {
                folder = file;
            }
            continue;
        }
        if (!fs::is_regular_file(status)) {
            notes.push_back(PathToUtf8(file) + ": not a file; not copied");
            ++nSkipped;
            continue;
        }
        if (paths.count(relative))
            continue;
        copies.push_back(FileCopy{file, relative});
    }
    std::sort(copies.begin(), copies.end(), [](const FileCopy& a, const FileCopy& b) { return a.strPath < b.strPath; });
    return copies;
}

// The language of the site's pages: the lang that every page of the user's
// gives, else "en". A value that is no language tag (letters, digits and
// hyphens) counts as none.
std::string SiteLanguage(const std::vector<PagePlan>& pages)
{
    std::string language;
    for (const PagePlan& page : pages) {
        if (!page.HasSource())
            continue;
        const std::string own = page.strSourceLanguage;
        const bool bTag = !own.empty() && std::all_of(own.begin(), own.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        });
        if (!bTag || (!language.empty() && own != language))
            return "en";
        language = own;
    }
    return language.empty() ? "en" : language;
}

} // namespace

PublishPlan PlanSite(const SiteMap& map, const SiteFolders& folders, std::vector<std::string>& notes)
{
    PublishPlan plan;
    plan.pMap = &map;
    plan.bWholeSite = true;
    std::set<std::string> paths;
    const std::vector<SiteMap::Entry>& entries = map.Entries();
    if (std::none_of(entries.begin(), entries.end(), [](const SiteMap::Entry& entry) { return entry.bPage; }))
        throw InputError(folders.strSiteName, "the site structure names no page");
    plan.pages = PlanPages(map, folders, paths, notes, plan.nSkipped);
    const std::string language = SiteLanguage(plan.pages);
    for (PagePlan& page : plan.pages) {
        if (!page.HasSource())
            page.strLanguage = language;
    }
    plan.copies = PlanCopies(folders, paths, notes, plan.nSkipped);
    return plan;
}

namespace {

void NoteMissing(const CMenuItemArray& items, const std::set<std::string>& known, const std::string& strMenuName,
                 std::vector<std::string>& notes)
{
    for (int i = 0; i < items.GetSize(); ++i) {
        const CMenuItem& item = items.GetAt(i);
        NoteMissing(item.m_arrChildren, known, strMenuName, notes);
        const CString& url = item.m_strURL;
        // Links with a scheme, the special ones among them, name no path of the site.
        if (url.IsEmpty() || FindFileScheme(url.view()) >= 0)
            continue;
        std::string why;
        const std::string path = PagePath(url, why);
        if (!path.empty() && !known.count(path))
            notes.push_back(strMenuName + ": \"" + WideToUtf8(item.m_strText) + "\" links " + WideToUtf8(url) +
                            ", which the site does not have");
    }
}

} // namespace

void NoteLinksToMissingPages(const COrvaneExtension& object, const PublishPlan& plan, const std::string& strMenuName,
                             std::vector<std::string>& notes)
{
    std::set<std::string> known;
    for (const PagePlan& page : plan.pages)
        known.insert(page.strPath);
    for (const FileCopy& copy : plan.copies)
        known.insert(copy.strPath);
    NoteMissing(object.m_arrItems, known, strMenuName, notes);
}
