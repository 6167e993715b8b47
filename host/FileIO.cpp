/*
 * Reads whole inputs into memory, decodes their text by byte order mark, and replaces output files
 * through a temporary file beside the target. ReadFileBytes feeds the text functions, and
 * ReadSiteText chains reading, the NUL check, decoding and the site limit. Writing takes three
 * steps in order: constructing a PendingFile, Write, then Commit; a PendingFile destroyed before
 * Commit finishes removes its temporary file. Two globals outlive the calls: the name of the
 * source being worked on, and the one temporary name that an interrupt removes, so only one
 * PendingFile can be covered at a time. Failures surface as InputError carrying the source's
 * display name.
 */
#include "host/FileIO.h"

#include "framework/base/Convert.h"
#include "host/HostError.h"
#include "host/SiteLimit.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

std::string ErrnoText(int error)
{
    return std::generic_category().message(error);
}

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode)
{
#ifdef _WIN32
    // Widening char by char is enough because a mode string such as "rb" is plain ASCII.
    std::wstring wideMode(mode, mode + std::strlen(mode));
    return _wfopen(path.c_str(), wideMode.c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

// Larger inputs are refused before they are read: no menu, JSON or site file
// comes near this, and the text built from one takes several times its size.
constexpr uint64_t kMaxInputBytes = 256ull << 20;

// The file being read or worked on, for an "out of memory" that names it.
std::string g_strCurrentSource;

[[noreturn]] void RefuseSize(const std::string& strName)
{
    throw InputError(strName, "the file is larger than " + std::to_string(kMaxInputBytes >> 20) + " MB");
}

// Reads to the end of the stream. The size hint only saves reallocations; the limit is enforced on
// the bytes that really arrive, since standard input and pipes have no size to ask for and a file
// may grow after it was measured.
std::string ReadStream(std::FILE* stream, const std::string& strName, uint64_t nSizeHint)
{
    std::string bytes;
    bytes.reserve(static_cast<size_t>(nSizeHint));
    char buffer[65536];
    for (;;) {
        size_t n = std::fread(buffer, 1, sizeof buffer, stream);
        // Tested before the append, so the string never holds more than the limit; an input of
        // exactly the limit passes.
        if (bytes.size() + n > kMaxInputBytes)
            RefuseSize(strName);
        bytes.append(buffer, n);
        // A short read means end of file or an error, which ferror tells apart below. An input of
        // exactly 65536 bytes takes a second read that returns 0.
        if (n < sizeof buffer)
            break;
    }
    if (std::ferror(stream))
        throw InputError(strName, "cannot read the file (" + ErrnoText(errno) + ")");
    return bytes;
}

// A write that follows a symbolic link replaces the file the link names and
// leaves the link in place.
std::filesystem::path FollowLinks(const std::filesystem::path& path, const std::string& strName)
{
    std::filesystem::path target = path;
    // The hop limit ends a loop of links. A path that does not exist is not a link, so it comes
    // back as it is and a new file can be created there.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(target, error)))
            return target;
        std::filesystem::path next = std::filesystem::read_symlink(target, error);
        if (error)
            throw InputError(strName, "cannot follow the link (" + error.message() + ")");
        // A relative link counts from the folder of the link, not from the current folder: /a/menu
        // pointing to b/menu gives /a/b/menu.
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    throw InputError(strName, "cannot follow the link (too many levels of links)");
}

// Four random values give eight hex digits each, lowest four bits first, so the suffix has 32
// digits.
std::string RandomSuffix()
{
    std::random_device random;
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 4; ++i) {
        unsigned value = random();
        for (int j = 0; j < 8; ++j, value >>= 4)
            text += digits[value & 15];
    }
    return text;
}

// The temporary file being written, which an interrupt removes. The handler
// may only read what is already in place, so the name is kept in a fixed
// buffer in the system's own form.
#ifdef _WIN32
wchar_t g_szPending[32768];
#else
char g_szPending[4096];
#endif
// Nonzero while g_szPending holds the name of an unfinished temporary file. The type is one that a
// signal handler may read.
volatile std::sig_atomic_t g_bPending = 0;

#ifdef _WIN32
BOOL WINAPI RemovePendingOnInterrupt(DWORD)
{
    if (g_bPending)
        DeleteFileW(g_szPending);
    return FALSE; // the default handler ends the process
}
#else
// Uses only calls allowed in a signal handler. Restoring the default action and raising the signal
// again lets the process end as killed by that signal, which is what a calling shell expects to
// see.
extern "C" void RemovePendingOnSignal(int nSignal)
{
    if (g_bPending)
        ::unlink(g_szPending);
    std::signal(nSignal, SIG_DFL);
    std::raise(nSignal);
}
#endif

void InstallInterruptHandlers()
{
    // The initialiser of a local static runs once, so later PendingFile objects do not install the
    // handlers again.
    static const bool installed = [] {
#ifdef _WIN32
        SetConsoleCtrlHandler(RemovePendingOnInterrupt, TRUE);
#else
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
#endif
        return true;
    }();
    (void)installed;
}

// Records the name for the interrupt handlers. A name that does not fit with its terminator (4096
// characters or more outside Windows) is not recorded; the PendingFile destructor still removes
// that file.
void SetPending(const std::filesystem::path& path)
{
    const auto& native = path.native();
    if (native.size() >= sizeof g_szPending / sizeof g_szPending[0])
        return;
    std::copy(native.begin(), native.end(), g_szPending);
    g_szPending[native.size()] = 0;
    // Raised last, after the name and its terminator are in place, because a handler may run
    // between any two of these steps.
    g_bPending = 1;
}

void ClearPending()
{
    g_bPending = 0;
}

#ifdef _WIN32
std::string LastErrorText()
{
    return std::system_category().message(static_cast<int>(GetLastError()));
}
#endif

// Joins byte pairs from start on into UTF-16 units. The bytes 00 41 read as big endian give lo
// 0x41 and hi 0x00, so 0x0041. A lone last byte would be dropped silently, so callers run
// CheckUtf16Length first; start must not exceed the size, or the reserve wraps around.
CString Utf16ToWide(const std::string& bytes, size_t start, bool bigEndian)
{
    CString text;
    text.Str().reserve((bytes.size() - start) / 2);
    for (size_t i = start; i + 1 < bytes.size(); i += 2) {
        auto lo = static_cast<unsigned char>(bytes[bigEndian ? i + 1 : i]);
        auto hi = static_cast<unsigned char>(bytes[bigEndian ? i : i + 1]);
        text.Str().push_back(static_cast<WCHAR>(lo | (hi << 8)));
    }
    return text;
}

enum class Encoding { utf8, utf8Bom, utf16LE, utf16BE };

// Only a byte order mark selects UTF-16; text without one, empty text included, counts as UTF-8.
Encoding DetectEncoding(const std::string& bytes)
{
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return Encoding::utf8Bom;
    if (bytes.size() >= 2 && bytes.compare(0, 2, "\xFF\xFE") == 0)
        return Encoding::utf16LE;
    if (bytes.size() >= 2 && bytes.compare(0, 2, "\xFE\xFF") == 0)
        return Encoding::utf16BE;
    return Encoding::utf8;
}

void CheckUtf16Length(const std::string& bytes, const std::string& strName)
{
    if (bytes.size() % 2)
        throw InputError(strName, "UTF-16 text with an odd number of bytes");
}

} // namespace

std::string SourceName(const std::string& strPath)
{
    return strPath == "-" ? "standard input" : strPath;
}

// The char8_t string makes the path constructor take the bytes as UTF-8; a plain char string would
// be read in the system code page on Windows.
std::filesystem::path PathFromUtf8(std::string_view utf8)
{
    return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string PathToUtf8(const std::filesystem::path& path)
{
    std::u8string text = path.u8string();
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

std::filesystem::path ExecutableDirectory()
{
#ifdef _WIN32
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        // A full buffer means the name was cut off, so the size doubles and the call is repeated:
        // 260, 520, 1040 and so on.
        if (n < buffer.size()) {
            buffer.resize(n);
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    return std::filesystem::path(buffer).parent_path();
#else
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without a readable /proc/self/exe the current folder stands in for the program's own.
    return error ? std::filesystem::current_path() : self.parent_path();
#endif
}

void SetBinaryStandardStreams()
{
#ifdef _WIN32
    // In text mode the Windows runtime would translate line ends and take a Ctrl-Z byte in the
    // input as its end.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
}

void SetCurrentSource(const std::string& strName)
{
    g_strCurrentSource = strName;
}

// The reference follows the global, so its text changes with the next SetCurrentSource or
// ReadFileBytes; copy it to keep a name.
const std::string& CurrentSource()
{
    return g_strCurrentSource;
}

std::string ReadFileBytes(const std::string& strPath)
{
    const std::string name = SourceName(strPath);
    SetCurrentSource(name);
    try {
        if (strPath == "-")
            return ReadStream(stdin, name, 0);
        const std::filesystem::path path = PathFromUtf8(strPath);
        std::error_code error;
        // An error here is not reported at once: a missing file fails in OpenFile below, whose
        // errno gives the message.
        std::filesystem::file_status status = std::filesystem::status(path, error);
        if (std::filesystem::is_directory(status))
            throw InputError(name, "cannot read the file (it is a folder)");
        // A device (/dev/zero, a terminal) has no end to wait for; pipes are
        // read up to the size limit.
        if (std::filesystem::is_character_file(status) || std::filesystem::is_block_file(status))
            throw InputError(name, "cannot read the file (it is a device)");
        uint64_t size = 0;
        if (std::filesystem::is_regular_file(status)) {
            size = std::filesystem::file_size(path, error);
            if (!error && size > kMaxInputBytes)
                RefuseSize(name);
        }
        std::FILE* stream = OpenFile(path, "rb");
        if (!stream)
            throw InputError(name, "cannot open the file (" + ErrnoText(errno) + ")");
        try {
            // When the size could not be determined, the hint is 0 and the string grows as it is
            // read.
            std::string bytes = ReadStream(stream, name, error ? 0 : size);
            std::fclose(stream);
            return bytes;
        } catch (...) {
            std::fclose(stream);
            throw;
        }
    } catch (const std::bad_alloc&) {
        // Only running out of memory is translated here; an InputError thrown inside passes
        // through unchanged.
        throw InputError(name, "out of memory while reading the file");
    }
}

PendingFile::PendingFile(const std::filesystem::path& path, const std::string& strName)
    : m_target(FollowLinks(path, strName)), m_strName(strName)
{
    InstallInterruptHandlers();
    // The name is random and the file is made exclusively, so nothing planted
    // beside the target in advance can receive the bytes.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The temporary name extends the full target path, so both files share a folder and the
        // final rename stays on one file system.
        std::filesystem::path temporary = m_target;
        temporary += PathFromUtf8(".tresslin-" + RandomSuffix() + ".tmp");
#ifdef _WIN32
        // Sharing for deletion lets the interrupt handler delete the file while this handle is
        // still open.
        HANDLE handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS)
                continue;
            throw InputError(m_strName, "cannot create the file (" + LastErrorText() + ")");
        }
        m_handle = handle;
#else
        int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            // Only a name already taken leads to another attempt; any other error would repeat
            // with every name.
            if (errno == EEXIST)
                continue;
            throw InputError(m_strName, "cannot create the file (" + ErrnoText(errno) + ")");
        }
        m_fd = fd;
        // A replaced file keeps its permission bits.
        struct stat info;
        if (::stat(m_target.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            ::fchmod(fd, info.st_mode & 07777);
#endif
        m_temporary = temporary;
        SetPending(m_temporary);
        return;
    }
    throw InputError(m_strName, "cannot create the file (no free temporary name)");
}

PendingFile::~PendingFile()
{
    // An empty name means Commit finished and nothing is left to remove.
    if (m_temporary.empty())
        return;
    CloseHandle();
    std::error_code ignored;
    std::filesystem::remove(m_temporary, ignored);
    ClearPending();
}

bool PendingFile::CloseHandle()
{
#ifdef _WIN32
    if (m_handle == nullptr)
        return true;
    bool closed = ::CloseHandle(static_cast<HANDLE>(m_handle)) != 0;
    m_handle = nullptr;
#else
    if (m_fd < 0)
        return true;
    bool closed = ::close(m_fd) == 0;
    // Cleared even when close reports an error, so the destructor cannot close the same number
    // again after another open has reused it.
    m_fd = -1;
#endif
    return closed;
}

void PendingFile::Write(std::string_view bytes)
{
    // A write may take fewer bytes than offered, so the rest is offered again. The cap of 1 GiB
    // per call keeps the count within a DWORD on Windows.
    while (!bytes.empty()) {
#ifdef _WIN32
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(static_cast<HANDLE>(m_handle), bytes.data(), chunk, &written, nullptr))
            throw InputError(m_strName, "cannot write the file (" + LastErrorText() + ")");
#else
        ssize_t written = ::write(m_fd, bytes.data(), std::min<size_t>(bytes.size(), 1u << 30));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw InputError(m_strName, "cannot write the file (" + ErrnoText(errno) + ")");
        }
#endif
        bytes.remove_prefix(static_cast<size_t>(written));
    }
}

void PendingFile::Commit()
{
    // The bytes reach the disk before the name does, so a crash leaves the
    // old file or the new one, never an empty one.
#ifdef _WIN32
    if (!FlushFileBuffers(static_cast<HANDLE>(m_handle)) || !CloseHandle())
        throw InputError(m_strName, "cannot write the file (" + LastErrorText() + ")");
    if (!MoveFileExW(m_temporary.c_str(), m_target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        throw InputError(m_strName, "cannot replace the file (" + LastErrorText() + ")");
#else
    // Close is checked too, since some file systems report a failed write only then.
    if (::fsync(m_fd) != 0 || !CloseHandle())
        throw InputError(m_strName, "cannot write the file (" + ErrnoText(errno) + ")");
    // Rename swaps the name in one step. If it fails, m_temporary is still set and the destructor
    // removes the file.
    if (std::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        throw InputError(m_strName, "cannot replace the file (" + ErrnoText(errno) + ")");
    std::filesystem::path folder = m_target.parent_path();
    // Syncing the folder makes the rename itself last through a crash. It is a best effort: the
    // new file is already in place, so a failure here is not reported. A bare file name has an
    // empty parent, hence ".".
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
#endif
    m_temporary.clear();
    ClearPending();
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, const std::string& strName)
{
    PendingFile file(path, strName);
    file.Write(bytes);
    file.Commit();
}

// The reported offset counts from the start of the file, byte order mark included.
void RefuseNul(const std::string& bytes, const std::string& strName)
{
    size_t offset = std::string::npos;
    Encoding encoding = DetectEncoding(bytes);
    if (encoding == Encoding::utf16LE || encoding == Encoding::utf16BE) {
        // UTF-16 is tested by whole units, since plain letters contain a zero byte. In FF FE 41 00
        // 00 00 the unit at 2 is a letter and the one at 4 is the NUL, so byte 4 is reported.
        for (size_t i = 2; i + 1 < bytes.size() && offset == std::string::npos; i += 2) {
            if (bytes[i] == 0 && bytes[i + 1] == 0)
                offset = i;
        }
    } else {
        offset = bytes.find('\0');
    }
    if (offset != std::string::npos)
        throw InputError(strName, "a NUL character at byte " + std::to_string(offset));
}

// Returns the text without its byte order mark. Input taken as UTF-8 is passed on byte for byte,
// with no check that it is well formed.
std::string TextToUtf8(const std::string& bytes, const std::string& strName)
{
    switch (DetectEncoding(bytes)) {
    case Encoding::utf8Bom:
        return bytes.substr(3);
    case Encoding::utf16LE:
        CheckUtf16Length(bytes, strName);
        return WideToUtf8(Utf16ToWide(bytes, 2, false));
    case Encoding::utf16BE:
        CheckUtf16Length(bytes, strName);
        return WideToUtf8(Utf16ToWide(bytes, 2, true));
    case Encoding::utf8:
        break;
    }
    return bytes;
}

CString TextToWide(const std::string& bytes, const std::string& strName)
{
    switch (DetectEncoding(bytes)) {
    case Encoding::utf8Bom:
        return Utf8ToWide(std::string_view(bytes).substr(3));
    case Encoding::utf16LE:
        CheckUtf16Length(bytes, strName);
        return Utf16ToWide(bytes, 2, false);
    case Encoding::utf16BE:
        CheckUtf16Length(bytes, strName);
        return Utf16ToWide(bytes, 2, true);
    case Encoding::utf8:
        break;
    }
    return Utf8ToWide(bytes);
}

CString ReadSiteText(const std::string& strPath)
{
    const std::string bytes = ReadFileBytes(strPath);
    // Runs before decoding, so the offset in the message refers to the bytes of the file.
    RefuseNul(bytes, SourceName(strPath));
    CString text = TextToWide(bytes, SourceName(strPath));
    RefuseOversizedSite(text.view(), bytes.size(), SourceName(strPath));
    return text;
}
