/*
 * Answers the platform questions about files and streams through Win32 and the C runtime. Paths
 * and streams are both reduced to a handle for IdentifyHandle, so their identities compare equal
 * for one file.
 */
#include "host/files/InputFiles.h"

#include <cstring>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode)
{
    // Widens character by character, which suits ASCII modes such as "rb".
    std::wstring wideMode(mode, mode + std::strlen(mode));
    return _wfopen(path.c_str(), wideMode.c_str());
}

std::filesystem::path ExecutableDirectory()
{
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        // A truncated name returns the full buffer size, so only a smaller count is complete;
        // otherwise the buffer doubles, 260 to 520 units, and the call repeats.
        if (n < buffer.size()) {
            buffer.resize(n);
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    return std::filesystem::path(buffer).parent_path();
}

void SetBinaryStandardStreams()
{
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

bool StandardOutputIsTerminal()
{
    return _isatty(_fileno(stdout)) != 0;
}

namespace {

bool IdentifyHandle(HANDLE handle, FileIdentity& identity)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &info))
        return false;
    // The halves form one 64-bit index: high 1 and low 2 give 0x100000002.
    identity = {info.dwVolumeSerialNumber, uint64_t{info.nFileIndexHigh} << 32 | info.nFileIndexLow};
    return true;
}

} // namespace

bool IdentifyFile(const std::filesystem::path& path, FileIdentity& identity)
{
    // Asks for attributes only and shares everything, to get along with other openers; backup
    // semantics let folders open too.
    HANDLE handle = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    const bool known = IdentifyHandle(handle, identity);
    if (handle != INVALID_HANDLE_VALUE)
        CloseHandle(handle);
    return known;
}

bool IdentifyStream(std::FILE* stream, FileIdentity& identity)
{
    // The handle still belongs to the stream, so it is not closed here.
    return IdentifyHandle(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))), identity);
}
