/*
 * Gives the browser editor its POSIX services: random tokens, a lock per menu file, a temporary
 * preview folder, a browser launch and a watch for stop signals. The lock, the folder and the
 * watch are objects whose destructors undo what was set up, so their lifetime decides how long
 * each lasts. The watch blocks signals in the thread that creates it, so it has to exist before
 * the threads that should inherit that mask. The browser launch empties the mask again for its
 * child.
 */
#include "host/cli/edit-web/EditPlatform.h"

#include "host/files/FileIO.h"
#include "host/files/HostError.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

std::string RandomToken()
{
    unsigned char bytes[16];
    size_t got = 0;
    // getrandom may deliver fewer bytes than asked, so the loop goes on from bytes + got until all
    // 16 are filled; a call interrupted by a signal is simply repeated.
    while (got < sizeof bytes) {
        ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw InputError("the system's random source", ErrnoText(errno));
        }
        got += static_cast<size_t>(n);
    }
    static const char kDigits[] = "0123456789abcdef";
    std::string token;
    for (unsigned char byte : bytes) {
        // High half first: the byte 0x3f gives "3" and then "f", so 16 bytes make 32 digits.
        token += kDigits[byte >> 4];
        token += kDigits[byte & 15];
    }
    return token;
}

namespace {

// Owns a descriptor that is already locked, and the path of its file. Closing the descriptor
// releases the lock.
class FileLock : public EditLock {
public:
    FileLock(int fd, std::filesystem::path path) : m_fd(fd), m_path(std::move(path)) {}
    ~FileLock() override
    {
        ::unlink(m_path.c_str()); // while still held, so no second editor is between
        ::close(m_fd);
    }

private:
    int m_fd;
    std::filesystem::path m_path;
};

} // namespace

std::unique_ptr<EditLock> LockForEditing(const std::filesystem::path& menu, const std::string& strName)
{
    // The lock lies in the menu's own folder under a hidden name: menus/main.xml gives
    // menus/.main.xml.tresslin-edit.
    const std::filesystem::path path = menu.parent_path() / ("." + menu.filename().string() + ".tresslin-edit");
    for (;;) {
        // O_CLOEXEC keeps the descriptor out of the browser process, which would otherwise share
        // the lock and could hold it after this tool ends. O_NOFOLLOW makes the open fail when the
        // name is a symbolic link.
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            throw InputError(strName, "cannot make the lock file " + PathToUtf8(path) + " (" + ErrnoText(errno) + ")");
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // Kept aside because close may overwrite errno.
            int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                throw InputError(strName, "another editor has the file open (its lock is " + PathToUtf8(path) + ")");
            throw InputError(strName, "cannot lock " + PathToUtf8(path) + " (" + ErrnoText(error) + ")");
        }
        // The editor before may have removed the file between our open and
        // our lock: then the lock is on a name no one else sees.
        struct stat held, named;
        // Equal inode and device numbers show that the path still leads to the locked file.
        // Otherwise the descriptor is closed and the next round opens or creates the file anew.
        if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
            held.st_dev == named.st_dev)
            return std::make_unique<FileLock>(fd, path);
        ::close(fd);
    }
}

PreviewFolder::PreviewFolder()
{
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "tresslin-edit-XXXXXX").string();
    if (error)
        pattern = "/tmp/tresslin-edit-XXXXXX";
    // mkdtemp replaces the six X characters in place, so pattern holds the real path afterwards.
    if (!::mkdtemp(pattern.data()))
        throw InputError(pattern, "cannot make the preview folder (" + ErrnoText(errno) + ")");
    m_path = pattern;
}

PreviewFolder::~PreviewFolder()
{
    // With an error_code, a file system failure during the removal does not throw out of the
    // destructor.
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
}

bool OpenInBrowser(const std::string& strAddress)
{
    // The opener gets /dev/null as its three standard streams, so its messages do not mix with
    // this tool's output.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char opener[] = "xdg-open";
    std::string address = strAddress;
    char* argv[] = {opener, address.data(), nullptr};
    // The browser gets the signals that this tool leaves to its stop watch.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    // posix_spawnp returns the error number instead of setting errno. Zero says only that the
    // child was started, not that a page was shown.
    int error = posix_spawnp(&pid, opener, &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return false;
    // Collects the opener's exit status, so that it does not remain a zombie, without making the
    // caller wait for it.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
    return true;
}

namespace {

// The stop signals are blocked in every thread (the server's threads start
// after this, with the mask of the one that starts them) and taken by one
// thread with sigwait, so that the stop runs as ordinary code, not inside a
// signal handler. SIGUSR2 ends the watch.
class SignalWatch : public StopWatch {
public:
    explicit SignalWatch(std::function<void()> onStop)
    {
        sigemptyset(&m_signals);
        sigaddset(&m_signals, SIGINT);
        sigaddset(&m_signals, SIGTERM);
        sigaddset(&m_signals, SIGHUP);
        sigaddset(&m_signals, SIGUSR2);
        // Blocked before the thread starts, so that the thread inherits the mask; sigwait needs
        // its signals blocked. The old mask is kept for the destructor.
        pthread_sigmask(SIG_BLOCK, &m_signals, &m_previous);
        m_thread = std::thread([this, onStop = std::move(onStop)] {
            int signal = 0;
            while (sigwait(&m_signals, &signal) == 0) {
                if (signal == SIGUSR2)
                    return;
                onStop();
            }
        });
    }
    ~SignalWatch() override
    {
        // The signal stays pending if the thread is not yet in sigwait, so the request to end is
        // not lost. The join comes before the members go, since the thread reads m_signals.
        pthread_kill(m_thread.native_handle(), SIGUSR2);
        m_thread.join();
        pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    }

private:
    sigset_t m_signals;
    sigset_t m_previous;
    std::thread m_thread;
};

} // namespace

std::unique_ptr<StopWatch> WatchForStop(std::function<void()> onStop)
{
    return std::make_unique<SignalWatch>(std::move(onStop));
}
