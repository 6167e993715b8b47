// Menu files: exactly the bytes that the object's Serialize stores, nothing
// before or after.
#pragma once

#include "framework/base/Exceptions.h"
#include "host/ModuleLoader.h"

#include <cstdint>
#include <string>

// The one-line description of a load failure, with the byte offset.
std::string DescribeArchiveError(const CArchiveException& e);

// Loads a record into the object through Serialize. A record that ends early
// or cannot be a record, and bytes left after it, raise InputError naming
// strName.
void LoadRecord(COrvaneExtension& object, const std::string& bytes, const std::string& strName);
// The bytes that Serialize stores.
std::string StoreRecord(COrvaneExtension& object);

struct LoadedMenu {
    Extension object;
    int32_t nVersion; // as read from the record
};

// A new object loaded from the menu file at strPath ("-": standard input).
LoadedMenu LoadMenuFile(const Module& module, const std::string& strPath);

// Writes a record to strPath, or appends it to strStdout for "-".
void WriteMenuFile(const std::string& strPath, const std::string& bytes, std::string& strStdout);
