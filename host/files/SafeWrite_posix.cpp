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

int Descriptor(std::intptr_t file)
{
    return static_cast<int>(file);
}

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

bool PendingFile::CreateTemporary(const std::filesystem::path& temporary)
{
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST)
            return false;
        throw InputError(m_strName, "cannot create the file (" + ErrnoText(errno) + ")");
    }
    m_file = fd;
    // A replaced file keeps its owner and group where the process may set
    // them (root; the group alone for a member of it), as editors do, and
    // then its permission bits, which a change of owner may have cleared. A
    // replaced link has none of these to keep.
    struct stat info;
    if (::lstat(m_target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        if (::fchown(fd, info.st_uid, info.st_gid) != 0)
            (void)!::fchown(fd, static_cast<uid_t>(-1), info.st_gid);
        ::fchmod(fd, info.st_mode & 07777);
    }
    return true;
}

void PendingFile::RefuseReadOnlyTarget() const
{
    // As cp refuses a file it may not write; a file without any write bit is
    // refused for root as well, who may write anything. A link that is
    // replaced itself is judged as a link, not by what it points to.
    struct stat info;
    if (::lstat(m_target.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return;
    if ((info.st_mode & 0222) == 0 || ::access(m_target.c_str(), W_OK) != 0)
        throw InputError(m_strName, "cannot replace the file (it is read-only)");
}

bool PendingFile::CloseHandle()
{
    if (m_file == kNoFile)
        return true;
    bool closed = ::close(Descriptor(m_file)) == 0;
    m_file = kNoFile;
    return closed;
}

void PendingFile::Write(std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t written = ::write(Descriptor(m_file), bytes.data(), std::min<size_t>(bytes.size(), 1u << 30));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw InputError(m_strName, "cannot write the file (" + ErrnoText(errno) + ")");
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
}

bool PendingFile::OpenDirectTarget()
{
    struct stat info;
    if (::stat(m_target.c_str(), &info) != 0 || S_ISREG(info.st_mode))
        return false;
    if (S_ISDIR(info.st_mode))
        throw InputError(m_strName, "cannot write the file (it is a folder)");
    if (!S_ISCHR(info.st_mode) && !S_ISFIFO(info.st_mode))
        throw InputError(m_strName, std::string("cannot write the file (it is ") +
                                        (S_ISBLK(info.st_mode) ? "a block device" : S_ISSOCK(info.st_mode) ? "a socket" : "not a file") + ")");
    // A FIFO without a reader waits for one, as it does for cp.
    int fd = ::open(m_target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw InputError(m_strName, "cannot open the file (" + ErrnoText(errno) + ")");
    m_file = fd;
    return true;
}

void PendingFile::ReplaceTarget()
{
    if (m_bDirect) {
        if (!CloseHandle())
            throw InputError(m_strName, "cannot write the file (" + ErrnoText(errno) + ")");
        return;
    }
    if (::fsync(Descriptor(m_file)) != 0 || !CloseHandle())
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
