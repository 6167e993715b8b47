/*
 * Windows side of opening files, finding the program's own directory and keeping the standard
 * streams free of newline translation; paths go through the wide-character calls.
 */
#include "host/InputFiles.h"

#include <cstring>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode)
{
    std::wstring wideMode(mode, mode + std::strlen(mode));
    return _wfopen(path.c_str(), wideMode.c_str());
}

std::filesystem::path ExecutableDirectory()
{
    std::wstring buffer(MAX_PATH, L'\0');
    // A result that fills the buffer was cut short, so the size doubles until the length returned
    // is smaller.
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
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
    // In text mode the C runtime would write "\n" as "\r\n" and corrupt a binary record.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}
