#include "host/FileIO.h"

#include "framework/base/Convert.h"
#include "host/HostError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

std::string ErrnoText(int error)
{
    return std::generic_category().message(error);
}

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode)
{
#ifdef _WIN32
    std::wstring wideMode(mode, mode + std::strlen(mode));
    return _wfopen(path.c_str(), wideMode.c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

std::string ReadStream(std::FILE* stream, const std::string& strName)
{
    std::string bytes;
    char buffer[65536];
    for (;;) {
        size_t n = std::fread(buffer, 1, sizeof buffer, stream);
        bytes.append(buffer, n);
        if (n < sizeof buffer)
            break;
    }
    if (std::ferror(stream))
        throw InputError(strName, "cannot read the file (" + ErrnoText(errno) + ")");
    return bytes;
}

bool RenameOver(const std::filesystem::path& from, const std::filesystem::path& to, std::string& strError)
{
#ifdef _WIN32
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING))
        return true;
    strError = std::system_category().message(static_cast<int>(GetLastError()));
    return false;
#else
    if (std::rename(from.c_str(), to.c_str()) == 0)
        return true;
    strError = ErrnoText(errno);
    return false;
#endif
}

int ProcessId()
{
#ifdef _WIN32
    return static_cast<int>(GetCurrentProcessId());
#else
    return static_cast<int>(getpid());
#endif
}

CString Utf16ToWide(const std::string& bytes, size_t start, bool bigEndian)
{
    CString text;
    text.Str().reserve((bytes.size() - start) / 2);
    for (size_t i = start; i + 1 < bytes.size(); i += 2) {
        auto lo = static_cast<unsigned char>(bytes[bigEndian ? i + 1 : i]);
        auto hi = static_cast<unsigned char>(bytes[bigEndian ? i : i + 1]);
        text.Str().push_back(static_cast<WCHAR>(lo | (hi << 8)));
    }
    return text;
}

enum class Encoding { utf8, utf8Bom, utf16LE, utf16BE };

Encoding DetectEncoding(const std::string& bytes)
{
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return Encoding::utf8Bom;
    if (bytes.size() >= 2 && bytes.compare(0, 2, "\xFF\xFE") == 0)
        return Encoding::utf16LE;
    if (bytes.size() >= 2 && bytes.compare(0, 2, "\xFE\xFF") == 0)
        return Encoding::utf16BE;
    return Encoding::utf8;
}

void CheckUtf16Length(const std::string& bytes, const std::string& strName)
{
    if (bytes.size() % 2)
        throw InputError(strName, "UTF-16 text with an odd number of bytes");
}

} // namespace

std::string SourceName(const std::string& strPath)
{
    return strPath == "-" ? "standard input" : strPath;
}

std::filesystem::path PathFromUtf8(std::string_view utf8)
{
    return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string PathToUtf8(const std::filesystem::path& path)
{
    std::u8string text = path.u8string();
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

std::filesystem::path ExecutableDirectory()
{
#ifdef _WIN32
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n < buffer.size()) {
            buffer.resize(n);
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    return std::filesystem::path(buffer).parent_path();
#else
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : self.parent_path();
#endif
}

void SetBinaryStandardStreams()
{
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
}

std::string ReadFileBytes(const std::string& strPath)
{
    const std::string name = SourceName(strPath);
    if (strPath == "-")
        return ReadStream(stdin, name);
    std::error_code error;
    if (std::filesystem::is_directory(PathFromUtf8(strPath), error))
        throw InputError(name, "cannot read the file (it is a folder)");
    std::FILE* stream = OpenFile(PathFromUtf8(strPath), "rb");
    if (!stream)
        throw InputError(name, "cannot open the file (" + ErrnoText(errno) + ")");
    try {
        std::string bytes = ReadStream(stream, name);
        std::fclose(stream);
        return bytes;
    } catch (...) {
        std::fclose(stream);
        throw;
    }
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, const std::string& strName)
{
    std::filesystem::path temporary = path;
    temporary += PathFromUtf8(".tresslin-" + std::to_string(ProcessId()) + ".tmp");
    std::FILE* stream = OpenFile(temporary, "wb");
    if (!stream)
        throw InputError(strName, "cannot create the file (" + ErrnoText(errno) + ")");
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
    int writeError = errno;
    if (std::fclose(stream) != 0 && written) {
        written = false;
        writeError = errno;
    }
    std::string strError;
    if (written && RenameOver(temporary, path, strError))
        return;
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    if (!written)
        throw InputError(strName, "cannot write the file (" + ErrnoText(writeError) + ")");
    throw InputError(strName, "cannot replace the file (" + strError + ")");
}

std::string TextToUtf8(const std::string& bytes, const std::string& strName)
{
    switch (DetectEncoding(bytes)) {
    case Encoding::utf8Bom:
        return bytes.substr(3);
    case Encoding::utf16LE:
        CheckUtf16Length(bytes, strName);
        return WideToUtf8(Utf16ToWide(bytes, 2, false));
    case Encoding::utf16BE:
        CheckUtf16Length(bytes, strName);
        return WideToUtf8(Utf16ToWide(bytes, 2, true));
    case Encoding::utf8:
        break;
    }
    return bytes;
}

CString TextToWide(const std::string& bytes, const std::string& strName)
{
    switch (DetectEncoding(bytes)) {
    case Encoding::utf8Bom:
        return Utf8ToWide(std::string_view(bytes).substr(3));
    case Encoding::utf16LE:
        CheckUtf16Length(bytes, strName);
        return Utf16ToWide(bytes, 2, false);
    case Encoding::utf16BE:
        CheckUtf16Length(bytes, strName);
        return Utf16ToWide(bytes, 2, true);
    case Encoding::utf8:
        break;
    }
    return Utf8ToWide(bytes);
}
