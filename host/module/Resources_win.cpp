/*
 * Looks for resources below the tool's own folder, without stepping up.
 */
#include "host/module/Resources.h"

std::filesystem::path Resources::InstalledFolder(const std::filesystem::path& exeDirectory)
{
    return exeDirectory / "resources";
}
