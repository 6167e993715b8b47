// How the platform's file system reads paths of the publish folder: the one
// place where publishing differs between Windows and the rest.
#pragma once

#include "framework/base/Types.h"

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
