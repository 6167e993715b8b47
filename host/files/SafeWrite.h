// Replacing the host tool's outputs safely: an output is written to a
// temporary file beside its target and renamed into place only once it is
// complete, so a failed or interrupted command leaves the old file as it was.
#pragma once

#include <csignal>
#include <filesystem>
#include <string>
#include <string_view>

// What a write does with a link at its target's name. A file named on the
// command line is written through a symbolic link, which stays; a file of a
// publish folder replaces a link planted at its name (a symbolic or a hard
// link), so that nothing the link reaches is written.
enum class LinkAtTarget { writeThrough, replace };

// A replacement of a file in the making: a new file of a random name beside
// the target, made exclusively, which Commit flushes to disk and renames over
// the target. Until then the target is untouched, and the temporary file is
// removed when the object goes (a failure) or SIGINT, SIGTERM or SIGHUP ends
// the tool. A target that is a symbolic link is replaced where the link
// points (LinkAtTarget::writeThrough) or replaced itself. An existing
// target keeps its permission bits, and its owner and group where the process
// may set them. A read-only target, and one that the command has read as an
// input, are refused. strName is what error messages call the file. Raises
// InputError.
// A target named on the command line (LinkAtTarget::writeThrough) that is a
// character device or a FIFO is written into directly, as cp does: renaming
// over /dev/null would put a file in its place. A block device, a socket and
// a folder are refused.
namespace safe_write {

// An open file of the system: a descriptor on POSIX, a HANDLE on Windows.
#ifdef _WIN32
using NativeFile = void*;
inline const NativeFile kNoFile = nullptr;
#else
using NativeFile = int;
constexpr NativeFile kNoFile = -1;
#endif

// The platform's part (SafeWrite_posix.cpp, SafeWrite_win.cpp); strName is
// what messages call the file, and each raises InputError.
// Raises for an existing file at path that is read-only: without write
// permission on POSIX, with the read-only attribute on Windows.
void RefuseReadOnly(const std::filesystem::path& path, const std::string& strName);
// Makes a new file at path for writing, exclusively and never through a
// link; kNoFile when the name is taken. It gets the owner, group and
// permission bits of the regular file at like, where there is one and the
// process may set them.
NativeFile CreateExclusive(const std::filesystem::path& path, const std::filesystem::path& like,
                           const std::string& strName);
void WriteAll(NativeFile file, std::string_view bytes, const std::string& strName);
// Flushes the file's bytes to disk.
void Flush(NativeFile file, const std::string& strName);
// Closes the file (kNoFile after); false when closing failed.
bool Close(NativeFile& file);
// Opens the target itself when it is a device or a pipe to be written into;
// raises InputError for a target that can be neither written into nor
// replaced; kNoFile for a file that is replaced (or none yet).
NativeFile OpenDirectTarget(const std::filesystem::path& target, const std::string& strName);

// 32 random hexadecimal digits, for names no one can guess in advance.
std::string RandomHex();
// The name of a temporary file beside a target (".tresslin-HEX.tmp"), and
// whether a name is one: what a killed run may leave behind.
std::string TemporaryName();
bool IsTemporaryName(const std::string& strName);

} // namespace safe_write

class PendingFile {
public:
    PendingFile(const std::filesystem::path& path, const std::string& strName,
                LinkAtTarget link = LinkAtTarget::writeThrough);
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile();

    void Write(std::string_view bytes);
    void Commit();
    const std::filesystem::path& TemporaryPath() const { return m_temporary; }

private:
    // The platform's part (SafeWrite_posix.cpp, SafeWrite_win.cpp).
    // Flushes the temporary file to disk, closes it and renames it over the
    // target; a target written into directly is only closed.
    void ReplaceTarget();

    std::filesystem::path m_target;
    std::filesystem::path m_temporary; // empty once committed
    std::string m_strName;
    safe_write::NativeFile m_file = safe_write::kNoFile;
    bool m_bDirect = false; // the target itself is open
};

// Replaces the file by the bytes through a PendingFile.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, const std::string& strName,
                         LinkAtTarget link = LinkAtTarget::writeThrough);

namespace safe_write {

// The temporary file being written, which an interrupt removes. The handler
// may only read what is already in place, so the name is kept in a fixed
// buffer in the system's own form: up to 32,767 units on Windows, PATH_MAX
// (4096) bytes elsewhere.
constexpr size_t kPendingCapacity = sizeof(std::filesystem::path::value_type) == 2 ? 32768 : 4096;
extern std::filesystem::path::value_type g_szPending[kPendingCapacity];
extern volatile std::sig_atomic_t g_bPending;

// Installs, once, the handlers that remove the pending file when the tool is
// interrupted (SafeWrite_posix.cpp, SafeWrite_win.cpp).
void InstallInterruptHandlers();

} // namespace safe_write
