// site-publish: `tresslin publish --site --pages` of N pages of 20 KB, each
// marked for the sample menu, run in this process through the tool's entry
// point into a folder that is not there yet; beside it the least such a site
// publish does: the same pages read, one fixed fragment put at the marker,
// each page written into a staging folder, made durable in one step and
// renamed into place.
#include "BenchCase.h"
#include "host/files/FileIO.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr long long kPageCounts[] = {100, 1000, 10000};
constexpr size_t kPageBytes = 20 * 1024;
constexpr int kPagesPerFolder = 100;

void WriteFile(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The page at its path inside the site: a hundred pages to a folder.
std::string PagePath(long long nPage)
{
    return "part" + std::to_string(nPage / kPagesPerFolder) + "/page" + std::to_string(nPage) + ".html";
}

std::string PageText(long long nPage)
{
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Page " +
                       std::to_string(nPage) + "</title>\n</head>\n<body>\n<!-- tresslin-menu -->\n";
    const std::string paragraph = "<p>Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod "
                                  "tempor incididunt ut labore et dolore magna aliqua.</p>\n";
    while (page.size() + paragraph.size() + 16 < kPageBytes)
        page += paragraph;
    return page + "</body>\n</html>\n";
}

struct Site {
    fs::path root;
    long long nPages;
};

// The pages, the site structure, the sample menu and stand-ins for the web
// resources, made once per size.
const Site& SiteOf(const benchmark::State& state)
{
    static std::map<long long, Site> cache;
    const long long n = state.range(0);
    auto it = cache.find(n);
    if (it != cache.end())
        return it->second;
    const fs::path root = BenchFiles() / ("site-" + std::to_string(n));
    std::string xml = "<site>\n";
    for (long long i = 0; i < n; ++i) {
        if (i % kPagesPerFolder == 0)
            xml += std::string(i ? "</folder>\n" : "") + "<folder name=\"Part " + std::to_string(i / kPagesPerFolder) + "\">\n";
        xml += "<page name=\"Page " + std::to_string(i) + "\" url=\"./" + PagePath(i) + "\"/>\n";
        WriteFile(root / "pages" / PagePath(i), PageText(i));
    }
    WriteFile(root / "site.xml", xml + "</folder>\n</site>\n");
    for (const char* name : {"jquery-1.11.1.min.js", "jquery.ui.effect.min.js", "fontawesome-webfont.ttf",
                             "font-awesome.min.css"})
        WriteFile(root / "res" / name, std::string("/*") + name + "*/");
    RunTresslin({"new", (root / "menu.bin").string()});
    return cache.emplace(n, Site{root, n}).first->second;
}

void PublishOurs(benchmark::State& state)
{
    const Site& site = SiteOf(state);
    const std::vector<std::string> words = {
        "publish", (site.root / "menu.bin").string(), "--site", (site.root / "site.xml").string(),
        "--pages", (site.root / "pages").string(), "--out", (site.root / "ours").string(),
        "--resources", (site.root / "res").string(), "--quiet",
    };
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(site.root / "ours");
        state.ResumeTiming();
        benchmark::DoNotOptimize(RunTresslin(words));
    }
}

void PublishPeer(benchmark::State& state)
{
    const Site& site = SiteOf(state);
    // The sample menu's fragment, fixed.
    const std::string fragment = RunTresslin({"print", (site.root / "menu.bin").string(), "html"});
    const std::string marker = "<!-- tresslin-menu -->";
    const fs::path stage = site.root / ".peer-stage";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(site.root / "peer");
        state.ResumeTiming();
        for (long long i = 0; i < site.nPages; ++i) {
            const std::string path = PagePath(i);
            std::string page = ReadFileBytes((site.root / "pages" / path).string());
            const size_t at = page.find(marker);
            page.replace(at, marker.size(), fragment);
            const fs::path target = stage / path;
            fs::create_directories(target.parent_path());
            WriteFile(target, page);
        }
        const int fd = ::open(stage.c_str(), O_RDONLY | O_DIRECTORY);
        ::syncfs(fd);
        ::close(fd);
        fs::rename(stage, site.root / "peer");
    }
}

} // namespace

void RegisterSitePublishCases()
{
    for (long long n : kPageCounts)
        RegisterPair("site-publish", std::to_string(n) + " pages", PublishOurs, PublishPeer, n, 1.0);
}
