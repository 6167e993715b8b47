// The road a host takes to publish pages that hold one menu: the resources
// and linked files written once, then for each page its links resolved and
// written for the page's folder through SetURL, the module's texts asked for
// and the page composed. A one-page publish (publish --out) is the road with
// one page, index.html; a site publish has one per page of the site.
#pragma once

#include "host/module/ModuleLoader.h"
#include "host/publish/PageComposition.h"
#include "host/module/Resources.h"
#include "host/publish/SiteMap.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct PublishSettings {
    std::filesystem::path outFolder;
    std::string strName;                                // replaces "$ID$"
    std::vector<std::pair<int32_t, int32_t>> breakpoints; // identifier, maximum width in pixels (any order)
    Resources resources;
    AccessibleSettings accessible; // strCurrent given: the current page of every page
    std::string strMenuName = "the menu"; // what messages call the menu
    bool bLean = false; // the host's script in place of jQuery, the effects script and the ready script
};

// One page the road writes.
struct PagePlan {
    std::string strPath;  // inside the folder, "/" between its parts ("blog/post.html")
    int nEntry = -1;      // the page's entry in the site map, its current page; -1: none
    // The user's page: its bytes and where the menu goes in it. None: a page
    // of its own, titled strTitle (markup; empty: the menu's name).
    std::optional<std::string> source;
    PageMarks marks;
    std::string strTitle;
};

// A file copied into the folder unchanged.
struct FileCopy {
    std::filesystem::path from;
    std::string strPath; // as PagePlan::strPath
};

struct PublishPlan {
    const SiteMap* pMap = nullptr; // where the pages' entries are; null: no site
    std::vector<PagePlan> pages;
    std::vector<FileCopy> copies;
};

// Runs the road on an object that holds the menu and the host options, and
// returns the paths of the pages written, in plan order. Everything is read
// and checked before anything is written. Raises InputError.
std::vector<std::filesystem::path> PublishPages(const Module& module, COrvaneExtension& object,
                                                const PublishSettings& settings, const PublishPlan& plan);

// publish --out: DIR/index.html, whose current page is the site structure's.
std::filesystem::path Publish(const Module& module, COrvaneExtension& object, const PublishSettings& settings);
