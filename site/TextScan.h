// Searches over UTF-16 text that the site reader runs on every code unit:
// eight code units at a time with SSE2 on x86-64, one at a time elsewhere.
#pragma once

#include "framework/base/Types.h"
#include "framework/base/ModuleExport.h"

#include <cstddef>

// The number of code units before the terminating zero.
TRESSLIN_API size_t ScanLength(LPCWSTR psz);

// The first index at or after nFrom, below nLength, of a code unit equal to
// a or b; nLength when there is none.
TRESSLIN_API size_t ScanFor(LPCWSTR pText, size_t nFrom, size_t nLength, WCHAR a, WCHAR b);

inline size_t ScanFor(LPCWSTR pText, size_t nFrom, size_t nLength, WCHAR ch)
{
    return ScanFor(pText, nFrom, nLength, ch, ch);
}

// The first index at or after nFrom, below nLength, of a code unit that the
// entity encoder does not pass on as it is: a zero, "&", "<", ">", any code
// unit of 128 or more, and with bSpace also U+0020; nLength when there is none.
TRESSLIN_API size_t ScanForEntity(LPCWSTR pText, size_t nFrom, size_t nLength, bool bSpace);

// The code-unit-at-a-time forms, which the two above use where SSE2 is
// missing; the tests hold the vector forms to them.
TRESSLIN_API size_t ScanLengthPortable(LPCWSTR psz);
TRESSLIN_API size_t ScanForPortable(LPCWSTR pText, size_t nFrom, size_t nLength, WCHAR a, WCHAR b);
TRESSLIN_API size_t ScanForEntityPortable(LPCWSTR pText, size_t nFrom, size_t nLength, bool bSpace);
