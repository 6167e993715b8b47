/*
 * Loads the module as a DLL through one handle: OpenLibrary sets it, and FindExport and
 * CloseLibrary use it, so they need a successful open first.
 */
#include "host/module/ModuleLoader.h"

#include "host/files/FileIO.h"

#include <system_error>

#include <windows.h>

std::filesystem::path Module::DefaultPath()
{
    return ExecutableDirectory() / "Tresslin.orx64";
}

std::string Module::OpenLibrary(const std::filesystem::path& path)
{
    // No error dialog when the file is not a library.
    UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    m_hLibrary = LoadLibraryW(path.c_str());
    // The error code is read before the mode is restored, since a later API call may replace it.
    std::string strError = m_hLibrary ? "" : std::system_category().message(static_cast<int>(GetLastError()));
    SetErrorMode(previous);
    return strError;
}

void* Module::FindExport(const char* pszName) const
{
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(m_hLibrary), pszName));
}

void Module::CloseLibrary()
{
    FreeLibrary(static_cast<HMODULE>(m_hLibrary));
}
