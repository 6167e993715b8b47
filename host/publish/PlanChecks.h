// The refusals of a publish plan that hang on the publish folder as it
// stands: each target is checked before the first file is written, so that
// bad input leaves the folder as it was.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Raises InputError for a target (a path inside the folder, "/" between its
// parts) whose name part is longer than the file system takes, that a file
// stands in the way of (a planned file or one in the folder where a folder
// of it goes), where a folder stands, or that is read-only; and for two
// targets that name one file where the file system folds letter case
// (Windows, and a folder where a probe shows it).
void CheckTargets(const std::filesystem::path& out, const std::vector<std::string>& targets);

// Raises InputError for a target with a name part that the file system does
// not take as a file's: too long, or a device name.
void CheckTargetName(const std::filesystem::path& out, const std::string& target);

// Whether the folder tells names apart by letter case only as Windows does:
// an entry of it, or the folder's own name, found under its name with the
// case of its letters swapped. A folder that does not exist yet is judged by
// the nearest one above it.
bool FoldsLetterCase(const std::filesystem::path& folder);

// The first folder of the path (inside root) that is a link, as
// root/part/...; empty when there is none. Neither the copy walk nor a write
// goes through one.
std::filesystem::path FolderLinkOnTheWay(const std::filesystem::path& root, const std::string& strPath);
