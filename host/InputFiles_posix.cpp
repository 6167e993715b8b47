#include "host/InputFiles.h"

#include <system_error>

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode)
{
    return std::fopen(path.c_str(), mode);
}

std::filesystem::path ExecutableDirectory()
{
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : self.parent_path();
}

// The standard streams carry bytes as they are here.
void SetBinaryStandardStreams()
{
}
