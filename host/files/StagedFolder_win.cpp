#include "host/files/StagedFolder.h"

#include "host/files/HostError.h"
#include "host/files/InputFiles.h"
#include "host/files/SafeWrite.h"

#include <system_error>

#include <windows.h>

namespace fs = std::filesystem;

// Windows cannot exchange two folders. The staging folder takes the folder's
// place by two renames (the folder to an old name, the staging folder to the
// folder's name), with a journal beside them written first: a run killed
// between the two renames leaves no folder, the staging folder and the
// journal, and the next run finishes the second rename before it starts. A
// reader between the renames finds no folder, never a mixed one.

namespace {

std::string LastErrorText()
{
    return std::system_category().message(static_cast<int>(GetLastError()));
}

bool Exists(const fs::path& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

bool StagedFolder::RegularFileFacts(const fs::path& path, uintmax_t& nSize, uintmax_t& nLinks)
{
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (error || !fs::is_regular_file(status))
        return false;
    nLinks = fs::hard_link_count(path, error);
    nSize = error ? 0 : fs::file_size(path, error);
    return !error;
}

std::string StagedFolder::WhyNotExchanged()
{
    const DWORD attributes = GetFileAttributesW(m_folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return std::string();
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return "it is a link or a mount point";
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return "it is not a folder";
    return std::string();
}

std::string StagedFolder::MakeStage()
{
    if (!CreateDirectoryW(m_stage.c_str(), nullptr))
        return "cannot make a staging folder beside it: " + LastErrorText();
    return std::string();
}

bool StagedFolder::LinkFile(const fs::path& from, const fs::path& to)
{
    if (CreateHardLinkW(to.c_str(), from.c_str(), nullptr))
        return true;
    if (GetLastError() == ERROR_ALREADY_EXISTS || Exists(to))
        return false;
    // FAT and some shares have no hard links: the file is copied.
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(from, error)))
        fs::copy_symlink(from, to, error);
    else
        fs::copy_file(from, to, error);
    if (error)
        throw InputError(PathToUtf8(from), "cannot keep the file in the new site (" + error.message() + ")");
    return true;
}

void StagedFolder::SyncStage()
{
    // No call writes a whole volume's files for a user; each file of the
    // staging folder is flushed instead.
    std::error_code error;
    for (fs::recursive_directory_iterator it(m_stage, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (!fs::is_regular_file(it->symlink_status(ignored)))
            continue;
        HANDLE file = CreateFileW(it->path().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            continue; // read-only: kept from the folder, where it is on disk already
        const BOOL flushed = FlushFileBuffers(file);
        CloseHandle(file);
        if (!flushed)
            throw InputError(m_strName, "cannot write the new site to disk (" + LastErrorText() + ")");
    }
}

void StagedFolder::Exchange()
{
    const DWORD flags = MOVEFILE_WRITE_THROUGH;
    if (!m_bExisted) {
        if (!MoveFileExW(m_stage.c_str(), m_folder.c_str(), flags))
            throw InputError(m_strName, "cannot put the new site in the folder's place (" + LastErrorText() + ")");
        return;
    }
    const fs::path old = m_parent / PathFromUtf8(StageName());
    const fs::path journal = m_stage.native() + L".journal";
    WriteFileAtomically(journal, PathToUtf8(m_stage.filename()) + "\n", PathToUtf8(journal));
    if (!MoveFileExW(m_folder.c_str(), old.c_str(), flags)) {
        const std::string why = LastErrorText();
        DeleteFileW(journal.c_str());
        throw InputError(m_strName, "cannot put the new site in the folder's place (" + why + ")");
    }
    if (!MoveFileExW(m_stage.c_str(), m_folder.c_str(), flags)) {
        const std::string why = LastErrorText();
        MoveFileExW(old.c_str(), m_folder.c_str(), flags);
        DeleteFileW(journal.c_str());
        throw InputError(m_strName, "cannot put the new site in the folder's place (" + why + ")");
    }
    DeleteFileW(journal.c_str());
    m_stage = old;
}

void StagedFolder::FinishExchange()
{
    // StageName's start: the prefix and the mark of this folder's name.
    const std::string mine = StageName().substr(0, StageName().size() - 32);
    std::error_code error;
    for (fs::directory_iterator it(m_parent, error), end; !error && it != end; it.increment(error)) {
        const fs::path& journal = it->path();
        const fs::path stage = journal.parent_path() / journal.stem();
        const std::string stageName = PathToUtf8(stage.filename());
        if (journal.extension() != L".journal" || stageName.rfind(mine, 0) != 0)
            continue;
        std::string named;
        try {
            named = ReadFileBytes(PathToUtf8(journal));
        } catch (const InputError&) {
        }
        // The first rename happened where the folder's name is free.
        if (named == stageName + "\n" && !Exists(m_folder) && Exists(stage))
            MoveFileExW(stage.c_str(), m_folder.c_str(), MOVEFILE_WRITE_THROUGH);
        DeleteFileW(journal.c_str());
    }
}
