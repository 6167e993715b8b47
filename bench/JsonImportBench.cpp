// json-import: `tresslin import` of a menu of N items, run in this process
// through the tool's entry point (reading the JSON file, building the object
// in the module, writing its record), beside nlohmann/json parsing the same
// text alone.
#include "BenchCase.h"
#include "BenchData.h"
#include "extension/OrvaneExtension.h"
#include "framework/base/Archive.h"
#include "framework/base/File.h"
#include "host/cli/Commands.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The folder of the cases' files, removed when the benchmark ends.
struct Folder {
    fs::path path = fs::temp_directory_path() / ("tresslin-bench-" + std::to_string(getpid()));
    Folder() { fs::create_directories(path); }
    ~Folder() { fs::remove_all(path); }
};

} // namespace

const fs::path& BenchFiles()
{
    static const Folder folder;
    return folder.path;
}

std::string RunTresslin(const std::vector<std::string>& words)
{
    std::string out;
    if (RunTool(words, out) != 0)
        throw std::runtime_error("tresslin " + words[0] + " failed");
    return out;
}

namespace {

const fs::path& Files()
{
    return BenchFiles();
}

std::string Run(const std::vector<std::string>& words)
{
    return RunTresslin(words);
}

struct Menu {
    std::string jsonPath;
    std::string text;
};

// The menu of n items as `tresslin export` prints it, and that text's file.
const Menu& MenuOf(const benchmark::State& state)
{
    static std::map<long long, Menu> cache;
    const long long n = state.range(0);
    auto it = cache.find(n);
    if (it != cache.end())
        return it->second;
    COrvaneExtension* ext = CreateExtensionObject();
    BuildLargeMenu(ext->m_arrItems, static_cast<int>(n / 100), 9, 10);
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ext->Serialize(ar);
    ar.Close();
    DeleteExtensionObject(ext);
    const fs::path record = Files() / ("menu-" + std::to_string(n) + ".bin");
    std::ofstream(record, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.Data().data()), static_cast<std::streamsize>(file.Data().size()));
    Menu menu;
    menu.text = Run({"export", record.string()});
    menu.jsonPath = (Files() / ("menu-" + std::to_string(n) + ".json")).string();
    std::ofstream(menu.jsonPath, std::ios::binary).write(menu.text.data(), static_cast<std::streamsize>(menu.text.size()));
    return cache.emplace(n, std::move(menu)).first->second;
}

void ImportOurs(benchmark::State& state)
{
    const Menu& menu = MenuOf(state);
    const std::string out = (Files() / "imported.bin").string();
    for (auto _ : state)
        benchmark::DoNotOptimize(Run({"import", menu.jsonPath, out}));
}

void ImportPeer(benchmark::State& state)
{
    const Menu& menu = MenuOf(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::json::parse(menu.text).size());
}

} // namespace

void RegisterJsonImportCases()
{
    // A second per repetition: an import goes through files and takes tens
    // of milliseconds, so the default time would give too few runs to be
    // steady.
    for (long long n : kItemCounts)
        RegisterPair("json-import", std::to_string(n) + " items", ImportOurs, ImportPeer, n, 1.0);
}
