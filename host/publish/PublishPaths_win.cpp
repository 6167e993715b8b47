/*
 * Folds ASCII case and separators in path keys, and takes device names from the model's rule and
 * read-only from the file's permissions.
 */
#include "host/publish/PublishPaths.h"

#include "framework/base/Convert.h"
#include "model/Links.h"

#include <algorithm>

const WCHAR kFolderSeparator[] = _T("\\");

// The explicit length keeps the NUL and the colon behind it, where a plain literal would end at
// the NUL.
const std::string_view kNotInNamePart("/\\\0:", 4);

std::string PathKey(std::string strPath)
{
    for (char& c : strPath) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
    }
    std::replace(strPath.begin(), strPath.end(), '\\', '/');
    return strPath;
}

bool IsDeviceNamePart(std::string_view part)
{
    return IsWindowsDeviceName(Utf8ToWide(part));
}

bool IsReadOnlyFile(const std::filesystem::path& path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    return std::filesystem::is_regular_file(status) &&
           (status.permissions() & std::filesystem::perms::owner_write) == std::filesystem::perms::none;
}
