#include "host/publish/PublishPaths.h"

#include <algorithm>

const WCHAR kFolderSeparator[] = _T("\\");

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
