// Searches over UTF-16 text that the site reader and the markup run on every
// code unit:
// eight code units at a time with SSE2 on x86-64, one at a time elsewhere.
#pragma once

#include "framework/base/Types.h"

#include <cstddef>

// The number of code units before the terminating zero.
FW_API size_t ScanLength(LPCWSTR psz);

// The code-unit-at-a-time forms, which the searches below use where SSE2 is
// missing (and for what is left after the last block); the tests hold the
// vector forms to them.
FW_API size_t ScanLengthPortable(LPCWSTR psz);
FW_API size_t ScanForPortable(LPCWSTR pText, size_t nFrom, size_t nLength, WCHAR a, WCHAR b);
FW_API size_t ScanForEntityPortable(LPCWSTR pText, size_t nFrom, size_t nLength, bool bSpace);

// ScanFor(pText, nFrom, nLength, a, b): the first index at or after nFrom,
// below nLength, of a code unit equal to a or b; nLength when there is none.
// ScanForEntity(pText, nFrom, nLength, bSpace): the same for a code unit that
// the entity encoder does not pass on as it is: a zero, "&", "<", ">", any
// code unit of 128 or more, and with bSpace also U+0020.
// Both are inline: they run on every short text of the markup, where a call
// and setting up the compared values would cost as much as the search.
#if defined(__SSE2__)
#define TRESSLIN_SCAN_SSE2 1
#include <emmintrin.h>

namespace scan_detail {

inline __m128i Load(LPCWSTR p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// Runs hits(block) over the 8-unit blocks from nFrom, and over the last 8
// units of the text for a shorter rest (the units before the rest masked
// off), so that short texts need no unit-at-a-time loop; the portable search
// only for texts shorter than one block.
template <class Hits, class Portable>
inline size_t ScanBlocks(LPCWSTR pText, size_t nFrom, size_t nLength, Hits hits, Portable portable)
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

} // namespace scan_detail

inline size_t ScanFor(LPCWSTR pText, size_t nFrom, size_t nLength, WCHAR a, WCHAR b)
{
    const __m128i va = _mm_set1_epi16(static_cast<short>(a));
    const __m128i vb = _mm_set1_epi16(static_cast<short>(b));
    return scan_detail::ScanBlocks(
        pText, nFrom, nLength,
        [&](__m128i block) { return _mm_or_si128(_mm_cmpeq_epi16(block, va), _mm_cmpeq_epi16(block, vb)); },
        [&](size_t i) { return ScanForPortable(pText, i, nLength, a, b); });
}

namespace scan_detail {

// Marks the code units of an 8-unit block that the entity encoder does not
// pass on as they are (see ScanForEntity).
struct EntityHits {
    explicit EntityHits(bool bSpace)
        // A space stands in for "&" when spaces pass: "&" is sought either way.
        : amp(_mm_set1_epi16('&')), lt(_mm_set1_epi16('<')), gt(_mm_set1_epi16('>')),
          space(_mm_set1_epi16(bSpace ? ' ' : '&')), high(_mm_set1_epi16(static_cast<short>(0xFF80))),
          zero(_mm_setzero_si128()), ones(_mm_set1_epi16(-1))
    {
    }
    __m128i operator()(__m128i block) const
    {
        __m128i hit = _mm_or_si128(_mm_cmpeq_epi16(block, amp), _mm_cmpeq_epi16(block, lt));
        hit = _mm_or_si128(hit, _mm_cmpeq_epi16(block, gt));
        hit = _mm_or_si128(hit, _mm_cmpeq_epi16(block, space));
        hit = _mm_or_si128(hit, _mm_cmpeq_epi16(block, zero));
        // 128 or more: some bit of 0xFF80 is set, so the masked unit is not 0.
        return _mm_or_si128(hit, _mm_xor_si128(_mm_cmpeq_epi16(_mm_and_si128(block, high), zero), ones));
    }
    __m128i amp, lt, gt, space, high, zero, ones;
};

} // namespace scan_detail

inline size_t ScanForEntity(LPCWSTR pText, size_t nFrom, size_t nLength, bool bSpace)
{
    return scan_detail::ScanBlocks(pText, nFrom, nLength, scan_detail::EntityHits(bSpace),
                                   [&](size_t i) { return ScanForEntityPortable(pText, i, nLength, bSpace); });
}

#else

inline size_t ScanFor(LPCWSTR pText, size_t nFrom, size_t nLength, WCHAR a, WCHAR b)
{
    return ScanForPortable(pText, nFrom, nLength, a, b);
}

inline size_t ScanForEntity(LPCWSTR pText, size_t nFrom, size_t nLength, bool bSpace)
{
    return ScanForEntityPortable(pText, nFrom, nLength, bSpace);
}

#endif

inline size_t ScanFor(LPCWSTR pText, size_t nFrom, size_t nLength, WCHAR ch)
{
    return ScanFor(pText, nFrom, nLength, ch, ch);
}
