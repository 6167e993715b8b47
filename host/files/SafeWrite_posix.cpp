#include "host/files/SafeWrite.h"

#include "host/files/HostError.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

extern "C" void RemovePendingOnSignal(int nSignal)
{
    if (safe_write::g_bPending)
        ::unlink(safe_write::g_szPending);
    std::signal(nSignal, SIG_DFL);
    std::raise(nSignal);
}

} // namespace

void safe_write::InstallInterruptHandlers()
{
    static const bool installed = [] {
        for (int nSignal : {SIGINT, SIGTERM, SIGHUP}) {
            struct sigaction previous {};
            ::sigaction(nSignal, nullptr, &previous);
            if (previous.sa_handler == SIG_IGN)
                continue; // started to ignore it (nohup): keep it so
            struct sigaction action {};
            action.sa_handler = RemovePendingOnSignal;
            sigemptyset(&action.sa_mask);
            ::sigaction(nSignal, &action, nullptr);
        }
        return true;
    }();
    (void)installed;
}

safe_write::NativeFile safe_write::CreateExclusive(const std::filesystem::path& path,
                                                   const std::filesystem::path& like, const std::string& strName)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST)
            return kNoFile;
        throw InputError(strName, "cannot create the file (" + ErrnoText(errno) + ")");
    }
    // A replaced file keeps its owner and group where the process may set
    // them (root; the group alone for a member of it), as editors do, and
    // then its permission bits, which a change of owner may have cleared. A
    // replaced link has none of these to keep.
    struct stat info;
    if (::lstat(like.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        if (::fchown(fd, info.st_uid, info.st_gid) != 0)
            (void)!::fchown(fd, static_cast<uid_t>(-1), info.st_gid);
        ::fchmod(fd, info.st_mode & 07777);
    }
    return fd;
}

void safe_write::RefuseReadOnly(const std::filesystem::path& path, const std::string& strName)
{
    // As cp refuses a file it may not write; a file without any write bit is
    // refused for root as well, who may write anything. A link that is
    // replaced itself is judged as a link, not by what it points to.
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return;
    if ((info.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0)
        throw InputError(strName, "cannot replace the file (it is read-only)");
}

bool safe_write::Close(NativeFile& file)
{
    if (file < 0)
        return true;
    bool closed = ::close(file) == 0;
    file = kNoFile;
    return closed;
}

void safe_write::WriteAll(NativeFile file, std::string_view bytes, const std::string& strName)
{
    while (!bytes.empty()) {
        ssize_t written = ::write(file, bytes.data(), std::min<size_t>(bytes.size(), 1u << 30));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw InputError(strName, "cannot write the file (" + ErrnoText(errno) + ")");
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
}

void safe_write::Flush(NativeFile file, const std::string& strName)
{
    if (::fsync(file) != 0)
        throw InputError(strName, "cannot write the file (" + ErrnoText(errno) + ")");
}

safe_write::NativeFile safe_write::OpenDirectTarget(const std::filesystem::path& target, const std::string& strName)
{
    struct stat info;
    if (::stat(target.c_str(), &info) != 0 || S_ISREG(info.st_mode))
        return kNoFile;
    if (S_ISDIR(info.st_mode))
        throw InputError(strName, "cannot write the file (it is a folder)");
    if (!S_ISCHR(info.st_mode) && !S_ISFIFO(info.st_mode))
        throw InputError(strName, std::string("cannot write the file (it is ") +
                                      (S_ISBLK(info.st_mode)    ? "a block device"
                                       : S_ISSOCK(info.st_mode) ? "a socket"
                                                                : "not a file") +
                                      ")");
    // A FIFO without a reader waits for one, as it does for cp.
    int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw InputError(strName, "cannot open the file (" + ErrnoText(errno) + ")");
    return fd;
}

void PendingFile::ReplaceTarget()
{
    if (m_bDirect) {
        if (!safe_write::Close(m_file))
            throw InputError(m_strName, "cannot write the file (" + ErrnoText(errno) + ")");
        return;
    }
    safe_write::Flush(m_file, m_strName);
    if (!safe_write::Close(m_file))
        throw InputError(m_strName, "cannot write the file (" + ErrnoText(errno) + ")");
    if (std::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        throw InputError(m_strName, "cannot replace the file (" + ErrnoText(errno) + ")");
    std::filesystem::path folder = m_target.parent_path();
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}
