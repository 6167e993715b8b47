#include "host/publish/PublishPaths.h"

const WCHAR kFolderSeparator[] = _T("/");

const std::string_view kNotInNamePart("/\\\0", 3);

std::string PathKey(std::string strPath)
{
    return strPath;
}
