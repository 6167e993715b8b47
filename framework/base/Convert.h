// Conversions between the framework's UTF-16 text and byte encodings.
#pragma once

#include "framework/base/String.h"

#include <string>
#include <string_view>

// UTF-8 to UTF-16. An ill-formed sequence (an overlong form, an encoded
// surrogate, a code point above U+10FFFF, a sequence cut short) becomes one
// U+FFFD for each of its longest starts that could have begun a character.
FW_API CString Utf8ToWide(std::string_view utf8);
// UTF-16 to UTF-8. Surrogate pairs become one four-byte sequence; a lone
// surrogate, which UTF-8 cannot carry, becomes U+FFFD.
FW_API std::string WideToUtf8(CString::View wide);
inline std::string WideToUtf8(const CString& s) { return WideToUtf8(s.view()); }

// Text in the system's ANSI code page to UTF-16: Windows-1252 on Linux, the
// system's own code page on Windows.
FW_API CString AnsiToWide(const char* bytes, size_t count);
