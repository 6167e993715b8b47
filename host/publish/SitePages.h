// publish --pages SRC: which pages of the site are published from which
// files of SRC, and what else SRC holds, all read and checked before the
// road writes anything.
#pragma once

#include "host/publish/PublishRoad.h"
#include "host/publish/SiteMap.h"

#include <filesystem>
#include <string>
#include <vector>

struct SiteFolders {
    std::filesystem::path source; // SRC as given
    std::filesystem::path out;
    std::string strSiteName = "the site structure"; // what messages call the site file
};

// Raises InputError when SRC is not a folder, and UsageError when the output
// folder is SRC, lies inside it or holds it.
SiteFolders CheckSiteFolders(const std::filesystem::path& source, const std::filesystem::path& out);

// Every page of the map with a url inside the site, in document order, a
// path once (for its first page); the files of SRC read and checked; every
// other file of SRC to copy. Lines for standard error go to notes. Raises
// InputError for a site that names no page, a page that cannot be read, is
// no regular file or lies behind a link to a folder, and for a marked page
// without "</head>" or "</body>".
PublishPlan PlanSite(const SiteMap& map, const SiteFolders& folders, std::vector<std::string>& notes);

// One note per item of the menu whose link is a path inside the site that
// names neither a page of the plan nor a file it copies: a dead link of the
// published site. strMenuName is what notes call the menu.
void NoteLinksToMissingPages(const COrvaneExtension& object, const PublishPlan& plan, const std::string& strMenuName,
                             std::vector<std::string>& notes);
