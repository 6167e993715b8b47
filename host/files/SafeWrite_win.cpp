/*
 * Carries out on Windows the steps that put a finished file in an old one's place: create it under
 * a name nothing holds, write its bytes, flush, close, then rename it over the target. Devices and
 * pipes take another path, where OpenDirectTarget yields a handle to the target itself and
 * ReplaceTarget only closes it. Failures are raised as InputError with the system's text, while
 * kNoFile is an answer the caller must handle. The interrupt handler shares the pending file's
 * name with the writing code through globals.
 */
#include "host/files/SafeWrite.h"

#include "host/files/HostError.h"

#include <algorithm>
#include <system_error>

#include <windows.h>

namespace {

// Reads the calling thread's last error, so no other Win32 call may come between the failure and
// this one.
std::string LastErrorText()
{
    return std::system_category().message(static_cast<int>(GetLastError()));
}

// Windows runs this on a thread of its own, so the writing code may still hold the file open.
BOOL WINAPI RemovePendingOnInterrupt(DWORD)
{
    if (safe_write::g_bPending)
        DeleteFileW(safe_write::g_szPending);
    return FALSE; // the default handler ends the process
}

} // namespace

void safe_write::InstallInterruptHandlers()
{
    // The static's initialiser runs once even with several threads calling, so the handler is not
    // registered again.
    static const bool installed = [] {
        SetConsoleCtrlHandler(RemovePendingOnInterrupt, TRUE);
        return true;
    }();
    (void)installed;
}

void safe_write::RefuseReadOnly(const std::filesystem::path& path, const std::string& strName)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // A missing file passes, and so does a folder.
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
        (attributes & FILE_ATTRIBUTE_READONLY))
        throw InputError(strName, "cannot replace the file (it is read-only)");
}

// FILE_SHARE_DELETE lets RemovePendingOnInterrupt delete the file while this handle is open. The
// second path is not used here.
safe_write::NativeFile safe_write::CreateExclusive(const std::filesystem::path& path, const std::filesystem::path&,
                                                   const std::string& strName)
{
    // CREATE_NEW fails on any existing name, a link included.
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        if (GetLastError() == ERROR_FILE_EXISTS)
            return kNoFile;
        throw InputError(strName, "cannot create the file (" + LastErrorText() + ")");
    }
    return handle;
}

bool safe_write::Close(NativeFile& file)
{
    if (file == kNoFile)
        return true;
    bool closed = ::CloseHandle(static_cast<HANDLE>(file)) != 0;
    // Forgotten even when closing failed, so a second Close returns true and does not touch the
    // handle again.
    file = kNoFile;
    return closed;
}

void safe_write::WriteAll(NativeFile file, std::string_view bytes, const std::string& strName)
{
    while (!bytes.empty()) {
        // WriteFile takes a 32-bit length, so 2.5 GiB goes out as 1, 1 and 0.5 GiB.
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(static_cast<HANDLE>(file), bytes.data(), chunk, &written, nullptr))
            throw InputError(strName, "cannot write the file (" + LastErrorText() + ")");
        bytes.remove_prefix(static_cast<size_t>(written));
    }
}

void safe_write::Flush(NativeFile file, const std::string& strName)
{
    if (!FlushFileBuffers(static_cast<HANDLE>(file)))
        throw InputError(strName, "cannot write the file (" + LastErrorText() + ")");
}

safe_write::NativeFile safe_write::OpenDirectTarget(const std::filesystem::path& target, const std::string& strName)
{
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw InputError(strName, "cannot write the file (it is a folder)");
    // Devices (NUL, CON, COM1) and named pipes are told by the open handle.
    HANDLE handle = CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return kNoFile;
    const DWORD type = GetFileType(handle);
    // An ordinary file gets kNoFile; OPEN_EXISTING has not truncated it.
    if (type != FILE_TYPE_CHAR && type != FILE_TYPE_PIPE) {
        ::CloseHandle(handle);
        return kNoFile;
    }
    return handle;
}

void PendingFile::ReplaceTarget()
{
    if (m_bDirect) {
        if (!safe_write::Close(m_file))
            throw InputError(m_strName, "cannot write the file (" + LastErrorText() + ")");
        return;
    }
    // The data must be on disk before the rename, or a power loss could leave the target's name on
    // an incomplete file. A failed flush or close throws while the old file is still in place.
    safe_write::Flush(m_file, m_strName);
    if (!safe_write::Close(m_file))
        throw InputError(m_strName, "cannot write the file (" + LastErrorText() + ")");
    if (!MoveFileExW(m_temporary.c_str(), m_target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        throw InputError(m_strName, "cannot replace the file (" + LastErrorText() + ")");
}
