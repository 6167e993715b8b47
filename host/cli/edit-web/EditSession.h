// One menu file open in the browser editor: the record being edited, the
// preview published from it, and the file it is saved to. Every change comes
// in as the menu's JSON form and goes through the module (imported into a
// fresh object, then published), so the preview is what publish writes and
// the saved record is what import writes. Not thread-safe: the server holds
// one lock around every call.
#pragma once

#include "host/cli/Commands.h"
#include "host/module/ModuleLoader.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

struct EditSettings {
    Invocation invocation; // the command's: the menu file and the host options
    bool bAccessible = false;
    bool bLean = false;
};

class EditSession {
public:
    // Loads the menu file; raises InputError as the other commands do.
    EditSession(const Module& module, EditSettings settings, std::filesystem::path previewFolder);

    // The record being edited, as the JSON form export writes.
    std::string MenuJson() const;
    // The site structure as the site command prints it, or "null".
    const std::string& SiteJson() const { return m_strSiteJson; }

    // Takes a new state of the menu. Raises InputError (naming the key) when
    // the JSON does not fit the form; the record is then as it was.
    void Update(const std::string& strJson);
    // Publishes the preview of the record being edited for the page url
    // strCurrent (empty: the site structure's current page).
    void PublishPreview(const std::string& strCurrent);
    // A file of the last preview by its published name, or nothing.
    std::optional<std::string> PreviewFile(const std::string& strName) const;

    enum class SaveResult { Saved, ChangedOnDisk };
    // Writes the record being edited with the safe write. Unless bReplace,
    // a file that changed on disk since it was loaded or last saved is left
    // alone and ChangedOnDisk returned.
    SaveResult Save(bool bReplace);
    bool IsSaved() const { return m_strRecord == m_strSavedRecord; }

private:
    const std::string& MenuPath() const;
    Extension LoadObject() const;

    const Module& m_module;
    EditSettings m_settings;
    std::filesystem::path m_previewFolder;
    std::string m_strRecord;
    std::string m_strSavedRecord; // what the file held when loaded or last saved
    HostState m_hostState; // the host options' files, read once
    std::string m_strSiteJson = "null";
    std::map<std::string, std::filesystem::path> m_previewFiles;
};
