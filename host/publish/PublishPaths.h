// How the platform's file system reads paths of the publish folder: the one
// place where publishing differs between Windows and the rest.
#pragma once

#include "framework/base/Types.h"

#include <filesystem>
#include <string>
#include <string_view>

// The separator that ends the folder the module copies linked files into.
extern const WCHAR kFolderSeparator[];

// The characters that no part of a path inside the site may hold: the
// separators and NUL everywhere, and on Windows the colon, which opens a
// stream of another file.
extern const std::string_view kNotInNamePart;

// A path inside the publish folder as the file system tells paths apart: on
// Windows letter case aside and either separator the same; elsewhere as it is.
std::string PathKey(std::string strPath);

// Whether the system opens a device for a file of this name part: on Windows
// the rule of model/Links.h, elsewhere never.
bool IsDeviceNamePart(std::string_view part);

// Whether the safe write would refuse to replace the existing regular file
// as read-only: without write permission on POSIX (no write bit at all, or
// none for this process), with the read-only attribute on Windows.
bool IsReadOnlyFile(const std::filesystem::path& path);
