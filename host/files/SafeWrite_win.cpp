#include "host/files/SafeWrite.h"

#include "host/files/HostError.h"

#include <algorithm>
#include <system_error>

#include <windows.h>

namespace {

HANDLE AsHandle(std::intptr_t file)
{
    return reinterpret_cast<HANDLE>(file);
}

std::string LastErrorText()
{
    return std::system_category().message(static_cast<int>(GetLastError()));
}

BOOL WINAPI RemovePendingOnInterrupt(DWORD)
{
    if (safe_write::g_bPending)
        DeleteFileW(safe_write::g_szPending);
    return FALSE; // the default handler ends the process
}

} // namespace

void safe_write::InstallInterruptHandlers()
{
    static const bool installed = [] {
        SetConsoleCtrlHandler(RemovePendingOnInterrupt, TRUE);
        return true;
    }();
    (void)installed;
}

void PendingFile::RefuseReadOnlyTarget() const
{
    const DWORD attributes = GetFileAttributesW(m_target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
        (attributes & FILE_ATTRIBUTE_READONLY))
        throw InputError(m_strName, "cannot replace the file (it is read-only)");
}

bool PendingFile::CreateTemporary(const std::filesystem::path& temporary)
{
    HANDLE handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        if (GetLastError() == ERROR_FILE_EXISTS)
            return false;
        throw InputError(m_strName, "cannot create the file (" + LastErrorText() + ")");
    }
    m_file = reinterpret_cast<std::intptr_t>(handle);
    return true;
}

bool PendingFile::CloseHandle()
{
    if (m_file == kNoFile)
        return true;
    bool closed = ::CloseHandle(AsHandle(m_file)) != 0;
    m_file = kNoFile;
    return closed;
}

void PendingFile::Write(std::string_view bytes)
{
    while (!bytes.empty()) {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(AsHandle(m_file), bytes.data(), chunk, &written, nullptr))
            throw InputError(m_strName, "cannot write the file (" + LastErrorText() + ")");
        bytes.remove_prefix(static_cast<size_t>(written));
    }
}

bool PendingFile::OpenDirectTarget()
{
    const DWORD attributes = GetFileAttributesW(m_target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw InputError(m_strName, "cannot write the file (it is a folder)");
    // Devices (NUL, CON, COM1) and named pipes are told by the open handle.
    HANDLE handle = CreateFileW(m_target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const DWORD type = GetFileType(handle);
    if (type != FILE_TYPE_CHAR && type != FILE_TYPE_PIPE) {
        ::CloseHandle(handle);
        return false;
    }
    m_file = reinterpret_cast<std::intptr_t>(handle);
    return true;
}

void PendingFile::ReplaceTarget()
{
    if (m_bDirect) {
        if (!CloseHandle())
            throw InputError(m_strName, "cannot write the file (" + LastErrorText() + ")");
        return;
    }
    if (!FlushFileBuffers(AsHandle(m_file)) || !CloseHandle())
        throw InputError(m_strName, "cannot write the file (" + LastErrorText() + ")");
    if (!MoveFileExW(m_temporary.c_str(), m_target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        throw InputError(m_strName, "cannot replace the file (" + LastErrorText() + ")");
}
