// The text encodings of the host tool's inputs: UTF-8, with or without a
// byte-order mark, and UTF-16 in either byte order.
#pragma once

#include "framework/base/String.h"

#include <string>
#include <string_view>

// A text file's bytes as UTF-8 or as UTF-16: UTF-8 unless a byte-order mark
// says UTF-16 (either byte order); the mark itself is dropped. Raises
// InputError for UTF-16 with an odd number of bytes.
std::string TextToUtf8(const std::string& bytes, const std::string& strName);
CString TextToWide(const std::string& bytes, const std::string& strName);

// Raises InputError naming the byte offset of the first NUL character of a
// text file's bytes, for the readers that would take it for the text's end;
// a menu file named where text belongs is named as one.
void RefuseNul(const std::string& bytes, const std::string& strName);

// A line for the terminal: every control character becomes its JSON escape
// ("\u001b"), so that a file name or a quoted input can neither end the line
// nor drive the terminal. C1 controls (U+0080 to U+009F) are escaped too, as
// some terminals act on them.
std::string EscapeControls(std::string_view line);

// Files named in the wrong place: true for the start of a menu record (the
// version, 100 or 101, as a little-endian 32-bit number).
bool LooksLikeMenuRecord(std::string_view bytes);
// The first byte of a text that is neither a byte-order mark nor a blank
// ('{' for JSON, '<' for XML), or 0.
char FirstTextByte(std::string_view bytes);

// Module text as UTF-8, as WideToUtf8 writes it (a lone surrogate as
// U+FFFD), with every "$ID$" replaced by strId as it is converted: in one
// pass into a string sized once, plain ASCII eight units at a time. Every
// page's menu, style and scripts go through here.
std::string Utf8WithId(CString::View text, std::string_view strId);
