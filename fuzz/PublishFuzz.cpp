// `tresslin publish` from untrusted text: a menu as JSON and a site
// structure, in one input split at the first line "=====". The menu's links
// (smartlinks among them) are resolved against the site and the page is
// written into a folder of the target's own; the publish either fails with an
// input error or writes a complete page and leaves no temporary file.
#include "framework/base/Convert.h"
#include "host/files/FileIO.h"
#include "host/files/HostError.h"
#include "host/module/MenuFile.h"
#include "host/json/MenuJson.h"
#include "host/module/ModuleLoader.h"
#include "host/publish/PublishRoad.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Workspace {
    fs::path root;
    fs::path out;

    Workspace()
    {
        root = fs::temp_directory_path() / ("tresslin-publish-fuzz-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "res");
        fs::create_directories(root / "src");
        for (const char* name : {"jquery-1.11.1.min.js", "jquery.ui.effect.min.js", "fontawesome-webfont.ttf",
                                 "font-awesome.min.css"})
            std::ofstream(root / "res" / name) << "/*" << name << "*/";
        std::ofstream(root / "src" / "doc.pdf") << "PDF";
        out = root / "out";
        // Linked files named by relative paths are found from here.
        fs::current_path(root);
    }
    ~Workspace() { fs::remove_all(root); }
};

// Only links to the files the workspace provides are copied; any other local
// file link would let an input make the target read the machine's files.
bool LinksStayInTheWorkspace(COrvaneExtension& object)
{
    const int count = object.GetURLCount();
    for (int i = 0; i < count; ++i) {
        const std::string url = WideToUtf8(object.GetURL(i));
        for (size_t pos = url.find("file://"); pos != std::string::npos; pos = url.find("file://", pos + 1)) {
            const std::string rest = url.substr(pos + 7);
            if (rest.rfind("src/", 0) != 0 || rest.find("..") != std::string::npos)
                return false;
        }
    }
    return true;
}

bool HasTemporaryFile(const fs::path& folder)
{
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().filename().string().find(".tresslin-") != std::string::npos)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Module module(Module::DefaultPath());
    static const Workspace workspace;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find("\n=====\n");
    const std::string json = input.substr(0, split);
    const std::string site = split == std::string::npos ? std::string() : input.substr(split + 7);

    Extension object = module.Create();
    try {
        LoadRecord(*object, MenuFromJson(module, json, "fuzz.json"), "fuzz.json");
    } catch (const InputError&) {
        return 0;
    }
    if (!LinksStayInTheWorkspace(*object))
        return 0;
    object->SetSiteStructure(Utf8ToWide(site));

    std::error_code ignored;
    fs::remove_all(workspace.out, ignored);
    PublishSettings settings{workspace.out, "nav", {{-1, 1200}, {768, 768}}, Resources::FromFolder(workspace.root / "res")};
    fs::path page;
    try {
        page = Publish(module, *object, settings);
    } catch (const InputError&) {
        if (HasTemporaryFile(workspace.root))
            std::abort();
        return 0;
    }
    std::ifstream in(page, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string end = "</html>\r\n";
    if (text.size() < end.size() || text.compare(text.size() - end.size(), end.size(), end) != 0)
        std::abort(); // the page was cut short
    if (text.find("$ID$") != std::string::npos || HasTemporaryFile(workspace.root))
        std::abort();
    return 0;
}
