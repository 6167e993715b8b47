// publish MENU --out DIR: the road a host takes to publish one page that holds
// this one menu, ending in DIR/index.html.
#pragma once

#include "host/ModuleLoader.h"
#include "host/Resources.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// --accessible: the host tool's script for keyboard and screen-reader visitors
// beside the module's own, and a page with a language, a main landmark and a
// heading. Off, the page is exactly the module's.
struct AccessibleSettings {
    bool bOn = false;
    std::string strLabel;   // the navigation landmark's name
    std::string strCurrent; // the URL of the page being published; empty: none
};

// The script's bytes (host/AccessibleMenu.js), and its name beside the page.
extern const std::string_view kAccessibleScript;
extern const char kAccessibleScriptName[];

struct PublishSettings {
    std::filesystem::path outFolder;
    std::string strName;                                // replaces "$ID$"
    std::vector<std::pair<int32_t, int32_t>> breakpoints; // identifier, maximum width in pixels (any order)
    Resources resources;
    AccessibleSettings accessible;
};

// Runs the road on an object that holds the menu and the host options, and
// returns the path of the page written. Raises InputError.
std::filesystem::path Publish(COrvaneExtension& object, const PublishSettings& settings);

// The page around the module's texts ($ID$ not yet replaced).
struct PageParts {
    std::vector<std::string> styleSheets; // published file names, linked in order
    std::vector<std::string> scripts;
    CString strCSS;
    std::vector<std::pair<int32_t, CString>> breakpointRules; // maximum width, rule
    CString strHtml;
    CString strScript;
    AccessibleSettings accessible;
};
std::string ComposePage(const PageParts& parts, const std::string& strName);
