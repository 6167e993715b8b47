// Reading the host tool's inputs: whole files named by UTF-8 paths, "-"
// standing for standard input, with the limits every input shares.
#pragma once

#include "framework/base/String.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

// What messages call a path: the path as given, or "standard input" for "-".
std::string SourceName(const std::string& strPath);

std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string PathToUtf8(const std::filesystem::path& path);

// The folder that holds the running executable.
std::filesystem::path ExecutableDirectory();

// Standard input and output carry bytes, never translated line ends.
void SetBinaryStandardStreams();
// True when standard output is a terminal, where binary bytes do harm.
bool StandardOutputIsTerminal();

// The bytes of a file, or of standard input for "-". Raises InputError, also
// for a device and for more than 256 MB. The file becomes the current source.
std::string ReadFileBytes(const std::string& strPath);

// What the command is reading or working on, for an error that arises
// without naming a file (out of memory); empty before anything is read.
void SetCurrentSource(const std::string& strName);
const std::string& CurrentSource();

// Raises InputError naming strName when path is a file that the command has
// read as an input, so that no output replaces what it was made from. Files
// are the same by device and inode (volume and file index on Windows), under
// any name or link.
void RefuseInputAsOutput(const std::filesystem::path& path, const std::string& strName);
// The input at strPath is read to be replaced (edit writes its menu back):
// RefuseInputAsOutput no longer counts it.
void ReleaseInput(const std::string& strPath);

// Which file a path or an open stream is, where the system says
// (InputFiles_posix.cpp, InputFiles_win.cpp).
struct FileIdentity {
    uint64_t nDevice = 0;
    uint64_t nFile = 0;
    bool operator==(const FileIdentity&) const = default;
};
bool IdentifyFile(const std::filesystem::path& path, FileIdentity& identity);
bool IdentifyStream(std::FILE* stream, FileIdentity& identity);

// Opens a file by its path in the system's own form, as fopen does; null on
// failure, with errno set. (InputFiles_posix.cpp, InputFiles_win.cpp.)
std::FILE* OpenFile(const std::filesystem::path& path, const char* mode);
