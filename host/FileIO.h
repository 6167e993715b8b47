// Files as the host tool reads and writes them: whole, named by UTF-8 paths,
// "-" standing for the standard streams. An output is written to a temporary
// file beside its target and renamed into place only once it is complete, so
// a failed or interrupted command leaves the old file as it was.
#pragma once

#include "framework/base/String.h"

#include <filesystem>
#include <string>
#include <string_view>

// What messages call a path: the path as given, or "standard input" for "-".
std::string SourceName(const std::string& strPath);

std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string PathToUtf8(const std::filesystem::path& path);

// The folder that holds the running executable.
std::filesystem::path ExecutableDirectory();

// Standard input and output carry bytes, never translated line ends.
void SetBinaryStandardStreams();

// The bytes of a file, or of standard input for "-". Raises InputError, also
// for a device and for more than 256 MB. The file becomes the current source.
std::string ReadFileBytes(const std::string& strPath);

// What the command is reading or working on, for an error that arises
// without naming a file (out of memory); empty before anything is read.
void SetCurrentSource(const std::string& strName);
const std::string& CurrentSource();

// A replacement of a file in the making: a new file of a random name beside
// the target, made exclusively, which Commit flushes to disk and renames over
// the target. Until then the target is untouched, and the temporary file is
// removed when the object goes (a failure) or SIGINT, SIGTERM or SIGHUP ends
// the tool. A target that is a symbolic link is replaced where the link
// points, and an existing target keeps its permission bits. strName is what
// error messages call the file. Raises InputError.
class PendingFile {
public:
    PendingFile(const std::filesystem::path& path, const std::string& strName);
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile();

    void Write(std::string_view bytes);
    void Commit();
    const std::filesystem::path& TemporaryPath() const { return m_temporary; }

private:
    bool CloseHandle();

    std::filesystem::path m_target;
    std::filesystem::path m_temporary; // empty once committed
    std::string m_strName;
#ifdef _WIN32
    void* m_handle = nullptr;
#else
    int m_fd = -1;
#endif
};

// Replaces the file by the bytes through a PendingFile.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, const std::string& strName);

// A text file's bytes as UTF-8 or as UTF-16: UTF-8 unless a byte-order mark
// says UTF-16 (either byte order); the mark itself is dropped. Raises
// InputError for UTF-16 with an odd number of bytes.
std::string TextToUtf8(const std::string& bytes, const std::string& strName);
CString TextToWide(const std::string& bytes, const std::string& strName);

// Raises InputError naming the byte offset of the first NUL character of a
// text file's bytes, for the readers that would take it for the text's end.
void RefuseNul(const std::string& bytes, const std::string& strName);

// A site-structure file as UTF-16 text, a NUL and more elements than the
// tool reads (host/SiteLimit.h) refused.
CString ReadSiteText(const std::string& strPath);
