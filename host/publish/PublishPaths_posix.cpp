/*
 * Compares paths exactly as written, knows no device names and reads write permission from the
 * file's mode and access.
 */
#include "host/publish/PublishPaths.h"

#include <sys/stat.h>
#include <unistd.h>

const WCHAR kFolderSeparator[] = _T("/");

const std::string_view kNotInNamePart("/\\\0", 3);

std::string PathKey(std::string strPath)
{
    return strPath;
}

bool IsDeviceNamePart(std::string_view)
{
    return false;
}

bool IsReadOnlyFile(const std::filesystem::path& path)
{
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    // Root passes access even on mode 0444, so the bits are tested too.
    return (info.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}
