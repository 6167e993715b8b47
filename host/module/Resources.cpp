/*
 * Finds the web resources and hands out their bytes by published name. Default picks the source, a
 * flat folder or a package.json table, and FromFolder or FromManifest builds the object for it.
 * Read then serves both kinds, telling them apart by whether m_folder is empty. A bad manifest
 * raises an error while the object is built, but an absent resource shows only when it is read.
 */
#include "host/module/Resources.h"

#include "host/files/FileIO.h"
#include "host/files/HostError.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <system_error>

// The extern declarations in the header give these two names external linkage; a const at
// namespace scope would otherwise be visible in this file only.
const char kIconFont[] = "fontawesome-webfont.ttf";
const char kIconStyleSheet[] = "font-awesome.min.css";

namespace {

const char kManifestKey[] = "tresslinResources";

// Written by the build into the folder of the tool it builds, never
// installed: the path of the source tree's package.json, relative to that
// folder.
const char kBuildTreeManifestLink[] = "tresslin-build-resources.txt";

bool Exists(const std::filesystem::path& path)
{
    // With an error code the query does not throw; a path that cannot be examined counts as
    // absent.
    std::error_code error;
    return std::filesystem::exists(path, error);
}

uint32_t Fnv1a(std::string_view text, uint32_t nBasis)
{
    uint32_t hash = nBasis;
    // The cast keeps bytes above 0x7F from being sign-extended into the upper bits of the hash.
    // The product wraps modulo 2^32, and an empty text returns nBasis.
    for (char c : text)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

// Only the tool in the folder the build wrote it into reads the build tree's
// link, so that a link planted beside an installed or unpacked tool is never
// read. The build gives the folder's path as two hashes (host/CMakeLists.txt).
bool IsBuildTreeTool(const std::filesystem::path& exeDirectory)
{
    std::string path = PathToUtf8(exeDirectory);
    // The hashes depend on each byte of the path, so both separators are brought to one form
    // first.
    std::replace(path.begin(), path.end(), '\\', '/');
    // The two starting values make two separate tests: a path that matches one hash by chance must
    // still match the other.
    return Fnv1a(path, 2166136261u) == TRESSLIN_BUILD_BIN_HASH0 && Fnv1a(path, 3735928559u) == TRESSLIN_BUILD_BIN_HASH1 &&
           Exists(exeDirectory / kBuildTreeManifestLink);
}

// A "from" path names a file of an npm package: a relative path that stays
// inside node_modules, also where a link inside it points elsewhere.
std::filesystem::path InsideModules(const std::filesystem::path& modules, const std::string& strFrom,
                                    const std::string& strName, const std::string& strPublished)
{
    const std::filesystem::path from = PathFromUtf8(strFrom);
    std::error_code error;
    const std::filesystem::path root = std::filesystem::weakly_canonical(modules, error);
    // Resolves links and ".." as far as the path exists, so a package that is not installed passes
    // here and is found missing by Read.
    const std::filesystem::path file = std::filesystem::weakly_canonical(modules / from, error);
    const std::filesystem::path inside = file.lexically_relative(root);
    // With modules at /p/node_modules, "a/b.js" stays "a/b.js" and passes, while "a/../../x"
    // becomes "../x" and is refused. Rooted paths are refused on their own account, because
    // joining one would replace modules.
    if (error || from.has_root_name() || from.has_root_directory() || inside.empty() || inside == "." || *inside.begin() == "..")
        throw InputError(strName, kManifestKey + std::string(".files.") + strPublished + ": \"" + strFrom +
                                      "\" is not a file under node_modules");
    return file;
}

} // namespace

Resources Resources::FromFolder(const std::filesystem::path& folder)
{
    Resources resources;
    resources.m_folder = folder;
    resources.m_strOrigin = PathToUtf8(folder);
    return resources;
}

Resources Resources::FromManifest(const std::filesystem::path& packageJson)
{
    const std::string name = PathToUtf8(packageJson);
    // The last argument turns parse exceptions off; bad JSON comes back as a discarded value.
    nlohmann::json manifest = nlohmann::json::parse(ReadFileBytes(name), nullptr, false);
    if (manifest.is_discarded())
        throw InputError(name, "not valid JSON");
    const nlohmann::json* pFiles = nullptr;
    // Each level is tested before it is indexed: operator[] throws on a value such as a number and
    // would insert a missing key.
    if (manifest.is_object() && manifest.contains(kManifestKey) && manifest[kManifestKey].is_object() &&
        manifest[kManifestKey].contains("files") && manifest[kManifestKey]["files"].is_object())
        pFiles = &manifest[kManifestKey]["files"];
    if (!pFiles)
        throw InputError(name, std::string("has no ") + kManifestKey + ".files table of web resources");
    Resources resources;
    resources.m_strOrigin = name;
    const std::filesystem::path modules = packageJson.parent_path() / "node_modules";
    for (const auto& [strPublished, entry] : pFiles->items()) {
        if (!entry.is_object() || !entry.contains("from") || !entry["from"].is_string())
            throw InputError(name, kManifestKey + std::string(".files.") + strPublished + ": no \"from\" path");
        Entry e{InsideModules(modules, entry["from"].get<std::string>(), name, strPublished), ""};
        // A dropFirstLine that is not a string is ignored, unlike a bad "from".
        if (entry.contains("dropFirstLine") && entry["dropFirstLine"].is_string())
            e.strDropFirstLine = entry["dropFirstLine"].get<std::string>();
        resources.m_entries.emplace(strPublished, e);
    }
    return resources;
}

Resources Resources::Default()
{
    const std::filesystem::path exe = ExecutableDirectory();
    const std::filesystem::path installed = InstalledFolder(exe);
    // An installed folder wins even in the build tree. When neither source exists, the absent
    // folder is still used, and Read finds nothing in it.
    if (Exists(installed) || !IsBuildTreeTool(exe))
        return FromFolder(installed);
    std::string link = ReadFileBytes(PathToUtf8(exe / kBuildTreeManifestLink));
    // The link file may end in a line end, which would otherwise become part of the path.
    while (!link.empty() && (link.back() == '\n' || link.back() == '\r'))
        link.pop_back();
    return FromManifest(exe / PathFromUtf8(link));
}

std::optional<std::string> Resources::Read(const std::string& strName) const
{
    std::filesystem::path file;
    std::string dropFirstLine;
    if (!m_folder.empty()) {
        file = m_folder / PathFromUtf8(strName);
    } else {
        auto it = m_entries.find(strName);
        if (it == m_entries.end())
            return std::nullopt;
        file = it->second.file;
        dropFirstLine = it->second.strDropFirstLine;
    }
    std::error_code error;
    // Directories, missing files and failed queries all count as a resource that is lacking.
    if (!std::filesystem::is_regular_file(file, error))
        return std::nullopt;
    std::string bytes = ReadFileBytes(PathToUtf8(file));
    // The line (and its line end) goes only when it is the file's first line.
    if (!dropFirstLine.empty() && bytes.compare(0, dropFirstLine.size(), dropFirstLine) == 0) {
        // The match above ensures that end is at most the size of bytes, so the compares below
        // cannot throw. For "x;" and a file "x;\r\ny", end goes from 2 to 4 and "y" remains.
        size_t end = dropFirstLine.size();
        if (bytes.compare(end, 2, "\r\n") == 0)
            end += 2;
        else if (bytes.compare(end, 1, "\n") == 0)
            end += 1;
        bytes.erase(0, end);
    }
    return bytes;
}

std::string RewriteIconStyleSheet(const std::string& css, const std::string& strFontFile)
{
    std::string out = "@font-face{font-family:'FontAwesome';src:url('" + strFontFile +
                      "') format('truetype');font-weight:normal;font-style:normal}\n";
    size_t pos = 0;
    for (;;) {
        size_t rule = css.find("@font-face", pos);
        // A missing rule and an unclosed one both leave close at npos, so the rest of the sheet is
        // copied unchanged. A font rule holds no nested braces, so the first "}" ends it.
        size_t close = rule == std::string::npos ? rule : css.find('}', rule);
        if (close == std::string::npos) {
            out.append(css, pos, std::string::npos);
            return out;
        }
        // Keeps the text between font rules: "a{}@font-face{x}b{}" gives "a{}" here, then "b{}"
        // from position 16.
        out.append(css, pos, rule - pos);
        pos = close + 1;
    }
}
