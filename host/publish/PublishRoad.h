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
#include <functional>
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
};

// One page the road writes.
struct PagePlan {
    std::string strPath;  // inside the folder, "/" between its parts ("blog/post.html")
    int nEntry = -1;      // the page's entry in the site map, its current page; -1: none
    // The user's page: its file, read again when its turn comes, and what the
    // plan found in it (its size, where the menu goes, its language), which
    // holds for the size it had then. Empty: a page of its own, titled
    // strTitle (markup; empty: the menu's name).
    std::filesystem::path from;
    uint64_t nSourceSize = 0;
    PageMarks marks;
    std::string strSourceLanguage; // the lang the user's page gives; empty: none
    std::string strTitle;
    std::string strLanguage; // a page of its own's lang; empty: as a page of its own is otherwise

    bool HasSource() const { return !from.empty(); }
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
    size_t nSkipped = 0; // pages and files of the site left out, each with a note
    bool bWholeSite = false; // publish --pages, whose bad input is refused more widely
};

// How the road runs.
struct PublishRun {
    // A site: the folder replaced at once (StagedFolder); else its files one
    // by one.
    bool bAtOnce = false;
    // Pages composed and written on this many threads, each with an object
    // of its own from makeObject (the first thread's is the caller's).
    int nJobs = 1;
    std::function<Extension()> makeObject;
    // Told of each page once it and every page before it are written, in
    // plan order, one call at a time.
    std::function<void(const PagePlan&)> pageWritten;
};

// What the road did.
struct PublishOutcome {
    size_t nWritten = 0;   // pages written
    size_t nUnchanged = 0; // pages whose bytes the folder held already
    size_t nCopied = 0;    // other files: the site's, the resources and the linked files
    std::string strNote;   // why the folder was not replaced at once; empty: it was, or no site
};

// Runs the road on an object that holds the menu and the host options.
// Everything is read and checked before anything is written, and what goes
// wrong after that leaves a site folder as it was. Raises InputError.
PublishOutcome PublishPages(const Module& module, COrvaneExtension& object, const PublishSettings& settings,
                            const PublishPlan& plan, const PublishRun& run = PublishRun());

// publish --out: DIR/index.html, whose current page is the site structure's.
std::filesystem::path Publish(const Module& module, COrvaneExtension& object, const PublishSettings& settings);
