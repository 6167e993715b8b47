#include "framework/base/TextScan.h"

#include <cstdint>


size_t ScanLengthPortable(LPCWSTR psz)
{
    LPCWSTR p = psz;
    while (*p)
        ++p;
    return static_cast<size_t>(p - psz);
}

size_t ScanForPortable(LPCWSTR pText, size_t nFrom, size_t nLength, WCHAR a, WCHAR b)
{
    for (size_t i = nFrom; i < nLength; ++i) {
        if (pText[i] == a || pText[i] == b)
            return i;
    }
    return nLength;
}

size_t ScanForEntityPortable(LPCWSTR pText, size_t nFrom, size_t nLength, bool bSpace)
{
    for (size_t i = nFrom; i < nLength; ++i) {
        const WCHAR ch = pText[i];
        if (ch >= 128 || ch == 0 || ch == '&' || ch == '<' || ch == '>' || (bSpace && ch == ' '))
            return i;
    }
    return nLength;
}

#if TRESSLIN_SCAN_SSE2

// Reads whole aligned 16-byte blocks, which may extend past the terminating
// zero but never into another page; the address sanitizer would report those
// bytes, so it does not instrument this function.
__attribute__((no_sanitize_address)) size_t ScanLength(LPCWSTR psz)
{
    LPCWSTR p = psz;
    while (reinterpret_cast<uintptr_t>(p) % 16 != 0) {
        if (!*p)
            return static_cast<size_t>(p - psz);
        ++p;
    }
    const __m128i zero = _mm_setzero_si128();
    for (;; p += 8) {
        const __m128i block = _mm_load_si128(reinterpret_cast<const __m128i*>(p));
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(block, zero));
        if (mask)
            return static_cast<size_t>(p - psz) + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask))) / 2;
    }
}

#else

size_t ScanLength(LPCWSTR psz)
{
    return ScanLengthPortable(psz);
}

#endif
