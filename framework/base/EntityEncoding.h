// The entity encoder that the site document and the markup share.
#pragma once

#include "framework/base/String.h"

// Appends text, up to its first NUL, made safe for markup: "&", "<" and ">"
// become entities; every character of 128 or more a decimal reference of its
// code point ("&#233;", a surrogate pair "&#128512;", a lone surrogate
// "&#65533;"); quotes and everything else below 128 pass unchanged, except
// that with a space text each U+0020 becomes that text in the same pass.
FW_API void AppendEntityEncoded(CString& strOut, CString::View text, CString::View space = {});
