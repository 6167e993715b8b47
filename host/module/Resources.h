// The web resources that a published page links (jQuery, the jQuery UI
// effects script, the icon font and its style sheet). They are not part of the
// module, which only names them: set-up installs them from npm, and publish
// copies them into the page's folder from one of two places:
//   - a folder that holds them under their published names: --resources DIR,
//     else the installed folder (share/tresslin/resources beside the tool's
//     bin/, or resources beside tresslin.exe);
//   - the project's package.json, whose "tresslinResources" table says for each
//     published name which file under node_modules/ it is (and whether a first
//     line that only works under Node is to be dropped). The tool in the
//     build tree, which has no installed folder, finds the source tree's
//     through a file that the build writes beside it; a tool anywhere else
//     never reads that file. Its paths name files under node_modules only.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

class Resources {
public:
    static Resources FromFolder(const std::filesystem::path& folder);
    // Raises InputError when the file cannot be read or has no table.
    static Resources FromManifest(const std::filesystem::path& packageJson);
    static Resources Default();
    // Where an installed tool in that folder keeps its resources (the
    // platform's part: Resources_posix.cpp, Resources_win.cpp).
    static std::filesystem::path InstalledFolder(const std::filesystem::path& exeDirectory);

    // The bytes of the file published under that name, or nothing when the
    // resources lack it. Raises InputError when it is there but unreadable.
    std::optional<std::string> Read(const std::string& strName) const;
    // Where the resources come from, for messages.
    const std::string& Origin() const { return m_strOrigin; }

private:
    struct Entry {
        std::filesystem::path file;
        std::string strDropFirstLine; // empty: the file as it is
    };

    std::string m_strOrigin;
    std::filesystem::path m_folder;        // flat folder; empty with a manifest
    std::map<std::string, Entry> m_entries; // from the manifest
};

// The published names of the icon font and of its style sheet, which the page
// links whenever the font is among the resources.
extern const char kIconFont[];
extern const char kIconStyleSheet[];

// The icon font's style sheet with its font rules replaced by one that loads
// the TrueType file beside it, the only font file that is published.
std::string RewriteIconStyleSheet(const std::string& css, const std::string& strFontFile);
