// Writing JSON text by hand where the tool prints it (export, site). Strings
// come from UTF-16: a surrogate pair becomes its character in UTF-8, and a lone
// surrogate, which UTF-8 cannot carry, its \u escape.
#pragma once

#include "framework/base/String.h"

#include <string>

// Appends the text as a JSON string literal, quotes included.
void AppendJsonString(std::string& out, CString::View text);
