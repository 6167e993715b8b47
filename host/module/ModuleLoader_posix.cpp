#include "host/module/ModuleLoader.h"

#include "host/files/FileIO.h"

#include <system_error>

#include <dlfcn.h>

namespace {

const char kModuleFileName[] = "libtresslin.so";

} // namespace

std::filesystem::path Module::DefaultPath()
{
    const std::filesystem::path beside = ExecutableDirectory() / kModuleFileName;
    // Installed, the tool is in bin/ and its libraries in lib/tresslin/.
    std::error_code error;
    if (!std::filesystem::exists(beside, error))
        return ExecutableDirectory().parent_path() / "lib" / "tresslin" / kModuleFileName;
    return beside;
}

std::string Module::OpenLibrary(const std::filesystem::path& path)
{
    // dlopen searches the library path for a bare file name; a path names a file.
    std::filesystem::path file = path.has_parent_path() ? path : std::filesystem::path(".") / path;
    m_hLibrary = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_hLibrary)
        return "";
    const char* text = dlerror();
    return text ? text : "unknown error";
}

void* Module::FindExport(const char* pszName) const
{
    return dlsym(m_hLibrary, pszName);
}

void Module::CloseLibrary()
{
    dlclose(m_hLibrary);
}
