#include "site/TextScan.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#define TRESSLIN_SCAN_SSE2 1
#endif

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

#if TRESSLIN_SCAN_SSE2

namespace {

__m128i Load(LPCWSTR p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

} // namespace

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

size_t ScanFor(LPCWSTR pText, size_t nFrom, size_t nLength, WCHAR a, WCHAR b)
{
    const __m128i va = _mm_set1_epi16(static_cast<short>(a));
    const __m128i vb = _mm_set1_epi16(static_cast<short>(b));
    size_t i = nFrom;
    for (; i + 8 <= nLength; i += 8) {
        const __m128i block = Load(pText + i);
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(block, va), _mm_cmpeq_epi16(block, vb)));
        if (mask)
            return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask))) / 2;
    }
    return ScanForPortable(pText, i, nLength, a, b);
}

#else

size_t ScanLength(LPCWSTR psz)
{
    return ScanLengthPortable(psz);
}

size_t ScanFor(LPCWSTR pText, size_t nFrom, size_t nLength, WCHAR a, WCHAR b)
{
    return ScanForPortable(pText, nFrom, nLength, a, b);
}

#endif
