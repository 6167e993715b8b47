// Conversions between the framework's UTF-16 text and byte encodings.
#pragma once

#include "framework/base/String.h"

#include <string>
#include <string_view>

// UTF-8 to UTF-16. A malformed sequence becomes U+FFFD; a surrogate code point
// written as three bytes (as WideToUtf8 writes a lone surrogate) comes back as
// that code unit.
FW_API CString Utf8ToWide(std::string_view utf8);
// UTF-16 to UTF-8. Surrogate pairs become one four-byte sequence; a lone
// surrogate is written as three bytes so that nothing is lost.
FW_API std::string WideToUtf8(CString::View wide);
inline std::string WideToUtf8(const CString& s) { return WideToUtf8(s.view()); }

// Text in the system's ANSI code page to UTF-16: Windows-1252 on Linux, the
// system's own code page on Windows.
FW_API CString AnsiToWide(const char* bytes, size_t count);
