#include "host/publish/SitePages.h"

#include "framework/base/Convert.h"
#include "host/files/FileIO.h"
#include "host/files/HostError.h"
#include "host/publish/PageComposition.h"
#include "host/publish/SiteUrls.h"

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
    if (IsWithin(dir, src))
        throw UsageError("--out: " + PathToUtf8(out) + (dir == src ? " is" : " lies inside") + " the pages folder " +
                         name + " (nothing under it is written)");
    if (IsWithin(src, dir))
        throw UsageError("--out: " + PathToUtf8(out) + " holds the pages folder " + name +
                         " (nothing under it is written)");
    return SiteFolders{source, out};
}

namespace {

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
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (!fs::exists(status)) {
        page.strTitle = PageTitle(entry.strName);
        return page;
    }
    page.source = ReadFileBytes(name);
    page.marks = FindPageMarks(*page.source);
    if (!page.marks.HasMarker())
        notes.push_back(name + ": no <!-- tresslin-menu --> marker; copied unchanged");
    else if (page.marks.nHeadEnd == std::string::npos)
        throw InputError(name, "the page is marked for the menu but has no </head>");
    else if (page.marks.nBodyEnd == std::string::npos)
        throw InputError(name, "the page is marked for the menu but has no </body>");
    return page;
}

// Every page of the map with a url inside the site, a path once; paths
// collects the paths planned.
std::vector<PagePlan> PlanPages(const SiteMap& map, const SiteFolders& folders, std::set<std::string>& paths,
                                std::vector<std::string>& notes)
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
            continue;
        }
        std::string why;
        const std::string path = PagePath(entry.strURL, why);
        const std::string url = "\"" + WideToUtf8(entry.strURL) + "\"";
        if (path.empty()) {
            notes.push_back(PathToUtf8(folders.source) + ": the url " + url + " of " + quoted + " " + why +
                            "; it is not published");
            continue;
        }
        if (!paths.insert(path).second) {
            notes.push_back(PathToUtf8(folders.source) + ": the url " + url + " of " + quoted +
                            " names a page published already; it is published once");
            continue;
        }
        pages.push_back(PlanPage(entry, static_cast<int>(i), path, folders, notes));
    }
    return pages;
}

// Every file of SRC that is not one of the pages, in name order.
std::vector<FileCopy> PlanCopies(const SiteFolders& folders, const std::set<std::string>& paths,
                                 std::vector<std::string>& notes)
{
    std::error_code error;
    std::vector<FileCopy> copies;
    fs::recursive_directory_iterator it(folders.source, error);
    if (error)
        throw InputError(PathToUtf8(folders.source), "cannot read the folder (" + error.message() + ")");
    for (; it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (error)
            throw InputError(PathToUtf8(folders.source), "cannot read the folder (" + error.message() + ")");
        const fs::path& file = it->path();
        const std::string relative = PathToUtf8(file.lexically_relative(folders.source).generic_string<char8_t>());
        const fs::file_status linkStatus = it->symlink_status(error);
        const fs::file_status status = it->status(error);
        if (fs::is_directory(status)) {
            if (fs::is_symlink(linkStatus))
                notes.push_back(PathToUtf8(file) + ": a link to a folder; not copied");
            continue;
        }
        if (!fs::is_regular_file(status)) {
            notes.push_back(PathToUtf8(file) + ": not a file; not copied");
            continue;
        }
        if (paths.count(relative))
            continue;
        copies.push_back(FileCopy{file, relative});
    }
    std::sort(copies.begin(), copies.end(), [](const FileCopy& a, const FileCopy& b) { return a.strPath < b.strPath; });
    return copies;
}

} // namespace

PublishPlan PlanSite(const SiteMap& map, const SiteFolders& folders, std::vector<std::string>& notes)
{
    PublishPlan plan;
    plan.pMap = &map;
    std::set<std::string> paths;
    plan.pages = PlanPages(map, folders, paths, notes);
    plan.copies = PlanCopies(folders, paths, notes);
    return plan;
}
