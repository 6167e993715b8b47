/*
 * Answers through POSIX calls which file a path or stream is, where the executable lies and
 * whether output is a terminal.
 */
#include "host/files/InputFiles.h"

#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode)
{
    return std::fopen(path.c_str(), mode);
}

std::filesystem::path ExecutableDirectory()
{
    std::error_code error;
    // The link names the executable itself; without a readable /proc the working directory stands
    // in.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : self.parent_path();
}

// The standard streams carry bytes as they are here.
void SetBinaryStandardStreams()
{
}

bool StandardOutputIsTerminal()
{
    return ::isatty(STDOUT_FILENO) != 0;
}

bool IdentifyFile(const std::filesystem::path& path, FileIdentity& identity)
{
    struct stat info;
    // stat follows symbolic links, so a link and its target yield the same identity, matching what
    // fstat gives for the opened file.
    if (::stat(path.c_str(), &info) != 0)
        return false;
    identity = {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
    return true;
}

bool IdentifyStream(std::FILE* stream, FileIdentity& identity)
{
    struct stat info;
    if (::fstat(fileno(stream), &info) != 0)
        return false;
    identity = {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
    return true;
}
