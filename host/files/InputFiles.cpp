#include "host/files/InputFiles.h"

#include "host/files/HostError.h"
#include "host/files/TextEncoding.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <new>
#include <system_error>
#include <unordered_set>
#include <vector>

namespace {

// Larger inputs are refused before they are read: no menu, JSON or site file
// comes near this, and the text built from one takes several times its size.
constexpr uint64_t kMaxInputBytes = 256ull << 20;

// The file being read or worked on, for an "out of memory" that names it.
std::string g_strCurrentSource;

// The files read so far, a site's pages among them: a set, since every
// output of a site is looked up in it.
struct IdentityHash {
    size_t operator()(const FileIdentity& identity) const noexcept
    {
        return std::hash<uint64_t>()(identity.nFile * 0x9E3779B97F4A7C15ull ^ identity.nDevice);
    }
};
std::unordered_set<FileIdentity, IdentityHash> g_inputs;

[[noreturn]] void RefuseSize(const std::string& strName)
{
    throw InputError(strName, "the file is larger than " + std::to_string(kMaxInputBytes >> 20) + " MB");
}

std::string ReadStream(std::FILE* stream, const std::string& strName, uint64_t nSizeHint)
{
    std::string bytes;
    bytes.reserve(static_cast<size_t>(nSizeHint));
    char buffer[65536];
    for (;;) {
        size_t n = std::fread(buffer, 1, sizeof buffer, stream);
        if (bytes.size() + n > kMaxInputBytes)
            RefuseSize(strName);
        bytes.append(buffer, n);
        if (n < sizeof buffer)
            break;
    }
    if (std::ferror(stream))
        throw InputError(strName, "cannot read the file (" + ErrnoText(errno) + ")");
    return bytes;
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

void SetCurrentSource(const std::string& strName)
{
    g_strCurrentSource = strName;
}

const std::string& CurrentSource()
{
    return g_strCurrentSource;
}

std::string ReadFileBytes(const std::string& strPath)
{
    const std::string name = SourceName(strPath);
    SetCurrentSource(name);
    try {
        if (strPath == "-")
            return ReadStream(stdin, name, 0);
        const std::filesystem::path path = PathFromUtf8(strPath);
        std::error_code error;
        std::filesystem::file_status status = std::filesystem::status(path, error);
        if (std::filesystem::is_directory(status))
            throw InputError(name, "cannot read the file (it is a folder)");
        // A device (/dev/zero, a terminal) has no end to wait for; pipes are
        // read up to the size limit.
        if (std::filesystem::is_character_file(status) || std::filesystem::is_block_file(status))
            throw InputError(name, "cannot read the file (it is a device)");
        uint64_t size = 0;
        if (std::filesystem::is_regular_file(status)) {
            size = std::filesystem::file_size(path, error);
            if (!error && size > kMaxInputBytes)
                RefuseSize(name);
        }
        std::FILE* stream = OpenFile(path, "rb");
        if (!stream)
            throw InputError(name, "cannot open the file (" + ErrnoText(errno) + ")");
        try {
            FileIdentity identity;
            if (IdentifyStream(stream, identity))
                g_inputs.insert(identity);
            std::string bytes = ReadStream(stream, name, error ? 0 : size);
            std::fclose(stream);
            return bytes;
        } catch (...) {
            std::fclose(stream);
            throw;
        }
    } catch (const std::bad_alloc&) {
        throw InputError(name, "out of memory while reading the file");
    }
}

void RefuseInputAsOutput(const std::filesystem::path& path, const std::string& strName)
{
    FileIdentity identity;
    if (IdentifyFile(path, identity) && g_inputs.count(identity))
        throw InputError(strName, "cannot replace the file (it is an input of the command)");
}

void ReleaseInput(const std::string& strPath)
{
    FileIdentity identity;
    if (strPath != "-" && IdentifyFile(PathFromUtf8(strPath), identity))
        g_inputs.erase(identity);
}
