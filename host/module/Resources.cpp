#include "host/module/Resources.h"

#include "host/files/FileIO.h"
#include "host/files/HostError.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string_view>
#include <system_error>

const char kIconFont[] = "fontawesome-webfont.ttf";
const char kIconFontWoff2[] = "fontawesome-webfont.woff2";
const char kIconStyleSheet[] = "font-awesome.min.css";

namespace {

const char kManifestKey[] = "tresslinResources";

// Written by the build into the folder of the tool it builds, never
// installed: the path of the source tree's package.json, relative to that
// folder.
const char kBuildTreeManifestLink[] = "tresslin-build-resources.txt";

bool IsCssBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

bool Exists(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

uint32_t Fnv1a(std::string_view text, uint32_t nBasis)
{
    uint32_t hash = nBasis;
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
    std::replace(path.begin(), path.end(), '\\', '/');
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
    const std::filesystem::path file = std::filesystem::weakly_canonical(modules / from, error);
    const std::filesystem::path inside = file.lexically_relative(root);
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
    nlohmann::json manifest = nlohmann::json::parse(ReadFileBytes(name), nullptr, false);
    if (manifest.is_discarded())
        throw InputError(name, "not valid JSON");
    const nlohmann::json* pFiles = nullptr;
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
    if (Exists(installed) || !IsBuildTreeTool(exe))
        return FromFolder(installed);
    std::string link = ReadFileBytes(PathToUtf8(exe / kBuildTreeManifestLink));
    while (!link.empty() && (link.back() == '\n' || link.back() == '\r'))
        link.pop_back();
    // The build writes the resources, minified, into a folder of its tree;
    // a link to a package.json reads them from node_modules as they are.
    const std::filesystem::path target = exe / PathFromUtf8(link);
    std::error_code error;
    if (std::filesystem::is_directory(target, error))
        return FromFolder(target);
    return FromManifest(target);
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
    if (!std::filesystem::is_regular_file(file, error))
        return std::nullopt;
    std::string bytes = ReadFileBytes(PathToUtf8(file));
    // The line (and its line end) goes only when it is the file's first line.
    if (!dropFirstLine.empty() && bytes.compare(0, dropFirstLine.size(), dropFirstLine) == 0) {
        size_t end = dropFirstLine.size();
        if (bytes.compare(end, 2, "\r\n") == 0)
            end += 2;
        else if (bytes.compare(end, 1, "\n") == 0)
            end += 1;
        bytes.erase(0, end);
    }
    return bytes;
}

std::set<std::string> IconsInMarkup(const std::string& html)
{
    const std::string_view opening = "class=\"fa fa-";
    std::set<std::string> icons;
    for (size_t at = html.find(opening); at != std::string::npos; at = html.find(opening, at)) {
        at += opening.size();
        const size_t end = html.find_first_of("\" ", at);
        if (end == std::string::npos)
            break;
        icons.emplace(html, at, end - at);
    }
    return icons;
}

std::string IconFontSources(const std::optional<std::string>& subset, bool bWoff2)
{
    if (subset) {
        static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string url = "url(data:font/ttf;base64,";
        const std::string& bytes = *subset;
        for (size_t i = 0; i < bytes.size(); i += 3) {
            uint32_t group = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
            if (i + 1 < bytes.size())
                group |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
            if (i + 2 < bytes.size())
                group |= static_cast<unsigned char>(bytes[i + 2]);
            url += kDigits[(group >> 18) & 63];
            url += kDigits[(group >> 12) & 63];
            url += i + 1 < bytes.size() ? kDigits[(group >> 6) & 63] : '=';
            url += i + 2 < bytes.size() ? kDigits[group & 63] : '=';
        }
        return url + ") format('truetype')";
    }
    std::string sources;
    if (bWoff2)
        sources += std::string("url('") + kIconFontWoff2 + "') format('woff2'),";
    return sources + "url('" + kIconFont + "') format('truetype')";
}

std::string UsedIconStyleSheet(const std::string& css, const std::set<std::string>& icons,
                               const std::string& strSources)
{
    std::string out;
    size_t pos = 0;
    if (css.compare(0, 3, "/*!") == 0) {
        const size_t end = css.find("*/");
        if (end != std::string::npos) {
            pos = end + 2;
            out.append(css, 0, pos).append("\n");
        }
    }
    out += "@font-face{font-family:'FontAwesome';src:" + strSources +
           ";font-weight:normal;font-style:normal;font-display:block}\n";
    auto trimmed = [](std::string_view text) {
        while (!text.empty() && IsCssBlank(text.front()))
            text.remove_prefix(1);
        while (!text.empty() && IsCssBlank(text.back()))
            text.remove_suffix(1);
        return text;
    };
    const std::string_view iconPrefix = ".fa-";
    const std::string_view iconSuffix = ":before";
    for (;;) {
        const size_t open = css.find('{', pos);
        if (open == std::string::npos)
            break;
        // The block's end, blocks inside an at-rule included.
        size_t close = open;
        for (int depth = 0; close < css.size(); ++close) {
            if (css[close] == '{')
                ++depth;
            else if (css[close] == '}' && --depth == 0)
                break;
        }
        if (close == css.size())
            break;
        const std::string_view selectors = trimmed(std::string_view(css).substr(pos, open - pos));
        // At-rules (the package's own font rule, the spinning keyframes) and
        // every rule of a class the menu's markup never writes are left out.
        std::string kept;
        for (size_t from = 0; !selectors.empty() && selectors.front() != '@' && from <= selectors.size();) {
            size_t comma = selectors.find(',', from);
            if (comma == std::string_view::npos)
                comma = selectors.size();
            const std::string_view selector = trimmed(selectors.substr(from, comma - from));
            bool bUsed = selector == ".fa";
            if (!bUsed && selector.size() > iconPrefix.size() + iconSuffix.size() &&
                selector.substr(0, iconPrefix.size()) == iconPrefix &&
                selector.substr(selector.size() - iconSuffix.size()) == iconSuffix) {
                const std::string_view name =
                    selector.substr(iconPrefix.size(), selector.size() - iconPrefix.size() - iconSuffix.size());
                bUsed = icons.count(std::string(name)) != 0;
            }
            if (bUsed)
                kept.append(kept.empty() ? "" : ",").append(selector);
            from = comma + 1;
        }
        if (!kept.empty())
            out.append(kept).append(css, open, close + 1 - open);
        pos = close + 1;
    }
    return out + "\n";
}

std::vector<uint32_t> IconCodePoints(const std::string& css)
{
    const std::string_view content = "content:\"\\";
    std::vector<uint32_t> codePoints;
    for (size_t at = css.find(content); at != std::string::npos; at = css.find(content, at)) {
        at += content.size();
        uint32_t codePoint = 0;
        size_t digits = 0;
        for (; at < css.size() && digits < 6 && std::isxdigit(static_cast<unsigned char>(css[at])); ++at, ++digits) {
            const char c = css[at];
            codePoint = codePoint * 16 + static_cast<uint32_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
        }
        if (digits > 0)
            codePoints.push_back(codePoint);
    }
    return codePoints;
}
