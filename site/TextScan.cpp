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

// Runs hits(block) over the 8-unit blocks from nFrom, and over the last 8
// units of the text for a shorter rest (the units before the rest masked
// off), so that short texts need no unit-at-a-time loop; the portable search
// only for texts shorter than one block.
template <class Hits, class Portable>
size_t ScanBlocks(LPCWSTR pText, size_t nFrom, size_t nLength, Hits hits, Portable portable)
{
    size_t i = nFrom;
    for (; i + 8 <= nLength; i += 8) {
        const int mask = _mm_movemask_epi8(hits(Load(pText + i)));
        if (mask)
            return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask))) / 2;
    }
    if (i == nLength)
        return nLength;
    if (nLength < 8)
        return portable(i);
    const size_t start = nLength - 8;
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hits(Load(pText + start)))) >> (2 * (i - start));
    return mask ? i + static_cast<size_t>(__builtin_ctz(mask)) / 2 : nLength;
}

size_t ScanFor(LPCWSTR pText, size_t nFrom, size_t nLength, WCHAR a, WCHAR b)
{
    const __m128i va = _mm_set1_epi16(static_cast<short>(a));
    const __m128i vb = _mm_set1_epi16(static_cast<short>(b));
    return ScanBlocks(
        pText, nFrom, nLength,
        [&](__m128i block) { return _mm_or_si128(_mm_cmpeq_epi16(block, va), _mm_cmpeq_epi16(block, vb)); },
        [&](size_t i) { return ScanForPortable(pText, i, nLength, a, b); });
}

size_t ScanForEntity(LPCWSTR pText, size_t nFrom, size_t nLength, bool bSpace)
{
    // A space stands in for "&" when spaces pass: "&" is sought either way.
    const __m128i amp = _mm_set1_epi16('&');
    const __m128i lt = _mm_set1_epi16('<');
    const __m128i gt = _mm_set1_epi16('>');
    const __m128i space = _mm_set1_epi16(bSpace ? ' ' : '&');
    const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    const __m128i ones = _mm_set1_epi16(-1);
    return ScanBlocks(
        pText, nFrom, nLength,
        [&](__m128i block) {
            __m128i hit = _mm_or_si128(_mm_cmpeq_epi16(block, amp), _mm_cmpeq_epi16(block, lt));
            hit = _mm_or_si128(hit, _mm_cmpeq_epi16(block, gt));
            hit = _mm_or_si128(hit, _mm_cmpeq_epi16(block, space));
            hit = _mm_or_si128(hit, _mm_cmpeq_epi16(block, zero));
            // 128 or more: some bit of 0xFF80 is set, so the masked unit is not 0.
            return _mm_or_si128(hit, _mm_xor_si128(_mm_cmpeq_epi16(_mm_and_si128(block, high), zero), ones));
        },
        [&](size_t i) { return ScanForEntityPortable(pText, i, nLength, bSpace); });
}

#else

size_t ScanForEntity(LPCWSTR pText, size_t nFrom, size_t nLength, bool bSpace)
{
    return ScanForEntityPortable(pText, nFrom, nLength, bSpace);
}

size_t ScanLength(LPCWSTR psz)
{
    return ScanLengthPortable(psz);
}

size_t ScanFor(LPCWSTR pText, size_t nFrom, size_t nLength, WCHAR a, WCHAR b)
{
    return ScanForPortable(pText, nFrom, nLength, a, b);
}

#endif
