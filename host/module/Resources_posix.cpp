/*
 * Steps up from the tool's folder: /usr/bin gives /usr/share/tresslin/resources.
 */
#include "host/module/Resources.h"

std::filesystem::path Resources::InstalledFolder(const std::filesystem::path& exeDirectory)
{
    return exeDirectory.parent_path() / "share" / "tresslin" / "resources";
}
