#include "framework/base/FileSystem.h"

#include "framework/base/String.h"

#ifdef _WIN32

BOOL FwCreateDirectory(LPCWSTR lpszPath)
{
    return ::CreateDirectoryW(lpszPath, nullptr) ? TRUE : FALSE;
}

BOOL FwCopyFile(LPCWSTR lpszSource, LPCWSTR lpszTarget, BOOL bFailIfExists)
{
    return ::CopyFileW(lpszSource, lpszTarget, bFailIfExists) ? TRUE : FALSE;
}

namespace {

bool IsLink(const CString& path)
{
    const DWORD attributes = ::GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

} // namespace

#else

#include "framework/base/Convert.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string NativePath(LPCWSTR lpszPath)
{
    CString path(lpszPath);
    path.Replace('\\', '/');
    return WideToUtf8(path);
}

// Closes a descriptor when it goes out of scope.
class CDescriptor {
public:
    explicit CDescriptor(int fd) : m_fd(fd) {}
    CDescriptor(const CDescriptor&) = delete;
    CDescriptor& operator=(const CDescriptor&) = delete;
    ~CDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int Get() const { return m_fd; }
    // Closes now, so that a failing close (data not written) can be seen.
    bool Close()
    {
        int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool WriteAll(int fd, const char* data, ssize_t count)
{
    while (count > 0) {
        ssize_t n = ::write(fd, data, static_cast<size_t>(count));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        count -= n;
    }
    return true;
}

bool IsLink(const CString& path)
{
    struct stat info;
    return ::lstat(NativePath(path).c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

} // namespace

BOOL FwCreateDirectory(LPCWSTR lpszPath)
{
    if (!lpszPath || !*lpszPath)
        return FALSE;
    return ::mkdir(NativePath(lpszPath).c_str(), 0777) == 0 ? TRUE : FALSE;
}

BOOL FwCopyFile(LPCWSTR lpszSource, LPCWSTR lpszTarget, BOOL bFailIfExists)
{
    if (!lpszSource || !lpszTarget || !*lpszSource || !*lpszTarget)
        return FALSE;
    std::string source = NativePath(lpszSource);
    std::string target = NativePath(lpszTarget);

    CDescriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat sourceInfo;
    if (in.Get() < 0 || ::fstat(in.Get(), &sourceInfo) != 0 || !S_ISREG(sourceInfo.st_mode))
        return FALSE;

    // Opening the target with truncation would empty a source that is the
    // target itself; the Win32 call refuses that case, and so do we. A target
    // that is a symbolic link is replaced, never written through, so a link
    // planted in a publish folder cannot send the bytes elsewhere.
    struct stat targetInfo;
    if (::lstat(target.c_str(), &targetInfo) == 0) {
        if (bFailIfExists)
            return FALSE;
        if (S_ISLNK(targetInfo.st_mode)) {
            if (::unlink(target.c_str()) != 0)
                return FALSE;
        } else if (targetInfo.st_dev == sourceInfo.st_dev && targetInfo.st_ino == sourceInfo.st_ino) {
            return FALSE;
        }
    }

    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (bFailIfExists ? O_EXCL : O_TRUNC);
    CDescriptor out(::open(target.c_str(), flags, sourceInfo.st_mode & 0777));
    if (out.Get() < 0)
        return FALSE;

    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(in.Get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return FALSE;
        }
        if (n == 0)
            break;
        if (!WriteAll(out.Get(), buffer, n))
            return FALSE;
    }
    return out.Close() ? TRUE : FALSE;
}

#endif

BOOL FwHasLinkBelow(LPCWSTR lpszFolder, LPCWSTR lpszRelative)
{
    auto isSeparator = [](WCHAR c) { return c == '\\' || c == '/'; };
    CString path(lpszFolder ? lpszFolder : _T(""));
    if (!path.IsEmpty() && !isSeparator(path[path.GetLength() - 1]))
        path += _T("\\");
    const int nFolder = path.GetLength();
    const CString relative(lpszRelative ? lpszRelative : _T(""));
    // Each component is looked at once it is whole: at its separator, or at
    // the end of the text.
    for (int i = 0; i <= relative.GetLength(); ++i) {
        const bool bWhole = i == relative.GetLength() || isSeparator(relative[i]);
        if (bWhole && path.GetLength() > nFolder && !isSeparator(path[path.GetLength() - 1]) && IsLink(path))
            return TRUE;
        if (i < relative.GetLength())
            path += relative[i];
    }
    return FALSE;
}
