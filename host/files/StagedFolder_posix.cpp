/*
 * Supplies the Linux calls behind StagedFolder, resting on renameat2, which swaps two folder names
 * in one atomic step. The constructor asks WhyNotExchanged and then MakeStage, and a non-empty
 * answer from either means replacing file by file, not an error. On Commit, SyncStage runs before
 * Exchange, so the new tree is on disk before it takes the folder's name. After a swap m_stage
 * names the old tree, which Commit removes.
 */
#include "host/files/StagedFolder.h"

#include "host/files/HostError.h"
#include "host/files/InputFiles.h"
#include "host/files/SafeWrite.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Owns a folder's descriptor; fd is negative when the open failed, so callers test it before use.
struct Descriptor {
    int fd;
    explicit Descriptor(const fs::path& path) : fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

bool StagedFolder::RegularFileFacts(const fs::path& path, uintmax_t& nSize, uintmax_t& nLinks)
{
    // lstat does not follow a link, so a link to a regular file gives false, with the outputs left
    // as they were.
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    nSize = static_cast<uintmax_t>(info.st_size);
    nLinks = static_cast<uintmax_t>(info.st_nlink);
    return true;
}

std::string StagedFolder::WhyNotExchanged()
{
    struct stat folder, parent;
    if (::lstat(m_parent.c_str(), &parent) != 0)
        return std::string(); // made with the staging folder
    if (::access(m_parent.c_str(), W_OK | X_OK) != 0)
        return "its parent folder is not writable";
    // A folder that is not there yet needs no swap; Exchange then does a plain rename.
    if (::lstat(m_folder.c_str(), &folder) != 0)
        return std::string();
    // The swap would move the link itself, not the folder it points to.
    if (S_ISLNK(folder.st_mode))
        return "it is a link";
    if (!S_ISDIR(folder.st_mode))
        return "it is not a folder";
    if (folder.st_dev != parent.st_dev)
        return "it is a mount point";
    return std::string();
}

std::string StagedFolder::MakeStage()
{
    struct stat folder;
    const bool bFolder = ::lstat(m_folder.c_str(), &folder) == 0;
    // mkdir applies the umask: with 022, a folder of mode 0775 would get a 0755 stage, which the
    // chmod puts back to 0775.
    if (::mkdir(m_stage.c_str(), bFolder ? (folder.st_mode & 07777) : 0777) != 0)
        return "cannot make a staging folder beside it: " + ErrnoText(errno);
    if (bFolder)
        ::chmod(m_stage.c_str(), folder.st_mode & 07777); // the umask aside
    // Whether the file system exchanges folders is found on two empty ones,
    // before anything is written.
    const fs::path probe = m_parent / PathFromUtf8(StageName());
    // Without a probe the trial is skipped, and a refused exchange shows only in Exchange.
    if (::mkdir(probe.c_str(), 0700) != 0)
        return std::string();
    const bool bExchanged = ::renameat2(AT_FDCWD, m_stage.c_str(), AT_FDCWD, probe.c_str(), RENAME_EXCHANGE) == 0;
    const int nError = errno;
    // Swapped back, so that m_stage again names the folder with the right mode and the 0700 one is
    // removed as the probe.
    if (bExchanged)
        ::renameat2(AT_FDCWD, m_stage.c_str(), AT_FDCWD, probe.c_str(), RENAME_EXCHANGE);
    ::rmdir(probe.c_str());
    // m_staged stays false after this answer, so the destructor would not remove the stage.
    if (!bExchanged) {
        ::rmdir(m_stage.c_str());
        return "the file system cannot exchange folders: " + ErrnoText(nError);
    }
    return std::string();
}

bool StagedFolder::LinkFile(const fs::path& from, const fs::path& to)
{
    // The link itself, not what it points to.
    if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0) == 0)
        return true;
    const int nError = errno;
    // The caller decides what a taken name means: KeepOtherFiles leaves it, Put throws.
    if (nError == EEXIST)
        return false;
    // Where the system refuses a hard link (protected links of another
    // owner, too many links), a link is remade and a file copied.
    struct stat info;
    std::error_code error;
    if (::lstat(from.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        fs::copy_symlink(from, to, error);
    } else if (::lstat(from.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        // Unlike a link, a copy has an inode of its own.
        fs::copy_file(from, to, error);
        if (!error)
            ::chmod(to.c_str(), info.st_mode & 07777);
    } else {
        // For anything else the error of linkat is the one reported.
        error.assign(nError, std::generic_category());
    }
    if (error)
        throw InputError(PathToUtf8(from), "cannot keep the file in the new site (" + error.message() + ")");
    return true;
}

void StagedFolder::SyncStage()
{
    // One syncfs writes every file of the staging folder, and the folders
    // that name them, to disk.
    Descriptor stage(m_stage);
    if (stage.fd < 0 || ::syncfs(stage.fd) != 0)
        throw InputError(m_strName, "cannot write the new site to disk (" + ErrnoText(errno) + ")");
}

void StagedFolder::Exchange()
{
    // With RENAME_NOREPLACE, a folder that appeared since the constructor looked makes the rename
    // fail instead of being replaced.
    const unsigned flags = m_bExisted ? RENAME_EXCHANGE : RENAME_NOREPLACE;
    if (::renameat2(AT_FDCWD, m_stage.c_str(), AT_FDCWD, m_folder.c_str(), flags) != 0)
        throw InputError(m_strName, "cannot put the new site in the folder's place (" + ErrnoText(errno) + ")");
    Descriptor parent(m_parent);
    // The rename changed entries in the parent, so the parent is flushed too.
    if (parent.fd >= 0)
        ::fsync(parent.fd);
}

// A single rename leaves no half-done state to finish.
void StagedFolder::FinishExchange()
{
}
