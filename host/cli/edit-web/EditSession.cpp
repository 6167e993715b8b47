/*
 * Keeps one menu's record in memory while it is edited and turns it into JSON, a preview and the
 * saved file. The record text is the state: an export or a publish loads it into a fresh module
 * object with the host options applied, and an update replaces it whole. A second text, what the
 * file last held, shows whether changes are unsaved and whether the disk changed. Publishing also
 * refills the list from which preview files are served.
 */
#include "host/cli/edit-web/EditSession.h"

#include "host/cli/Commands.h"
#include "host/files/FileIO.h"
#include "host/files/HostError.h"
#include "host/json/MenuJson.h"
#include "host/json/SiteJson.h"
#include "host/module/MenuFile.h"
#include "host/publish/PublishRoad.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace {

// Passed as the source name where the menu's text comes from the session and not straight from its
// file.
const char kEditorSource[] = "the editor";

// The menu file's bytes now; empty when it is gone or unreadable, which is
// not what was loaded either. Reading it does not make it an input that the
// save may not replace.
std::string ReadMenuNow(const std::string& strPath)
{
    std::string bytes;
    try {
        bytes = ReadFileBytes(strPath);
    } catch (const InputError&) {
    }
    ReleaseInput(strPath);
    return bytes;
}

std::string ReadPreviewFile(const std::filesystem::path& path)
{
    std::FILE* stream = OpenFile(path, "rb");
    if (!stream)
        throw InputError(PathToUtf8(path), "cannot open the file (" + ErrnoText(errno) + ")");
    std::string bytes;
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, stream)) > 0;)
        bytes.append(buffer, n);
    std::fclose(stream);
    return bytes;
}

} // namespace

EditSession::EditSession(const Module& module, EditSettings settings, std::filesystem::path previewFolder)
    : m_module(module), m_settings(std::move(settings)), m_previewFolder(std::move(previewFolder))
{
    // MenuPath reads m_settings; the settings parameter has been moved from by now.
    const std::string& strPath = MenuPath();
    LoadedMenu menu = LoadMenuFile(m_module, strPath);
    m_hostState = ReadHostOptions(m_settings.invocation);
    ApplyHostState(*menu.object, m_hostState);
    // The record is the module's own stored form, while m_strSavedRecord takes the file's raw
    // bytes. Where the two differ, IsSaved is false right after loading.
    m_strRecord = StoreRecord(*menu.object);
    m_strSavedRecord = ReadMenuNow(strPath);
    if (m_settings.invocation.Has("--site")) {
        // AppendSiteJson adds to the string, so the default "null" has to go first.
        m_strSiteJson.clear();
        AppendSiteJson(m_strSiteJson, menu.object->m_docSiteStructure.m_root);
    }
}

const std::string& EditSession::MenuPath() const
{
    return m_settings.invocation.positionals[0];
}

Extension EditSession::LoadObject() const
{
    Extension object = m_module.Create();
    LoadRecord(*object, m_strRecord, kEditorSource);
    ApplyHostState(*object, m_hostState);
    return object;
}

std::string EditSession::MenuJson() const
{
    Extension object = LoadObject();
    return MenuToJson(*object, 101);
}

void EditSession::Update(const std::string& strJson)
{
    // If the import raises, the assignment does not happen and the old record stays.
    m_strRecord = MenuFromJson(m_module, strJson, kEditorSource);
}

void EditSession::PublishPreview(const std::string& strCurrent)
{
    Extension object = LoadObject();
    AccessibleSettings accessible{m_settings.bAccessible, "Menu", strCurrent};
    PublishSettings settings{m_previewFolder, "tresslin1", {}, Resources::Default(), accessible};
    settings.strMenuName = kEditorSource;
    settings.bLean = m_settings.bLean;
    Publish(m_module, *object, settings);
    // Only what the publish wrote is served, by its name: no path of a
    // request ever reaches the file system.
    m_previewFiles.clear();
    std::error_code error;
    // A folder that cannot be opened gives no entries here, so the list stays empty.
    for (const auto& entry : std::filesystem::directory_iterator(m_previewFolder, error)) {
        if (entry.is_regular_file(error))
            m_previewFiles[PathToUtf8(entry.path().filename())] = entry.path();
    }
}

std::optional<std::string> EditSession::PreviewFile(const std::string& strName) const
{
    auto found = m_previewFiles.find(strName);
    if (found == m_previewFiles.end())
        return std::nullopt;
    return ReadPreviewFile(found->second);
}

EditSession::SaveResult EditSession::Save(bool bReplace)
{
    const std::string& strPath = MenuPath();
    // Compares contents, not times: a file rewritten with the same bytes counts as unchanged, and
    // a deleted one, read as empty, counts as changed unless the saved text was empty too.
    if (!bReplace && ReadMenuNow(strPath) != m_strSavedRecord)
        return SaveResult::ChangedOnDisk;
    std::string strStdout; // a menu file is never "-" here
    WriteMenuFile(strPath, m_strRecord, strStdout);
    // Skipped when the write raises, so IsSaved does not report a save that failed.
    m_strSavedRecord = m_strRecord;
    return SaveResult::Saved;
}
