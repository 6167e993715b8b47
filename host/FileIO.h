// Files as the host tool reads and writes them: whole, named by UTF-8 paths,
// "-" standing for the standard streams. An output is written to a temporary
// file beside its target and renamed into place only once it is complete, so
// a failed command leaves the old file as it was.
#pragma once

#include "framework/base/String.h"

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

// The bytes of a file, or of standard input for "-". Raises InputError.
std::string ReadFileBytes(const std::string& strPath);

// Replaces the file by the bytes (temporary file, then rename). strName is
// what an error message calls it. Raises InputError.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, const std::string& strName);

// A text file's bytes as UTF-8 or as UTF-16: UTF-8 unless a byte-order mark
// says UTF-16 (either byte order); the mark itself is dropped. Raises
// InputError for UTF-16 with an odd number of bytes.
std::string TextToUtf8(const std::string& bytes, const std::string& strName);
CString TextToWide(const std::string& bytes, const std::string& strName);
