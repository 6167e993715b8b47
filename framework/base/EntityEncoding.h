// The entity encoder that the site document and the markup share.
#pragma once

#include "framework/base/String.h"
#include "framework/base/TextScan.h"

#include <cstring>
#include <iterator>

// Appends text, up to its first NUL, made safe for markup: "&", "<" and ">"
// become entities; every character of 128 or more a decimal reference of its
// code point ("&#233;", a surrogate pair "&#128512;", a lone surrogate
// "&#65533;"); quotes and everything else below 128 pass unchanged, except
// that with a space text each U+0020 becomes that text in the same pass.
FW_API void AppendEntityEncoded(CString& strOut, CString::View text, CString::View space = {});

namespace entity_detail {

// Writes the decimal reference for the character at text[i] (128 or more)
// into reference, moving i onto the second unit of a surrogate pair; returns
// where the reference starts. A surrogate pair is one character and one
// reference; a lone surrogate names no character and becomes U+FFFD.
inline size_t MakeReference(CString::View text, size_t& i, WCHAR (&reference)[10])
{
    const unsigned c = text[i];
    unsigned codePoint = c;
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
        codePoint = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00u);
    else if (c >= 0xD800 && c < 0xE000)
        codePoint = 0xFFFD;
    // "&#", at most seven digits, ";".
    size_t n = std::size(reference);
    reference[--n] = ';';
    for (unsigned value = codePoint; value; value /= 10)
        reference[--n] = static_cast<WCHAR>('0' + value % 10);
    reference[--n] = '#';
    reference[--n] = '&';
    return n;
}

// Whether a code unit is passed on as it is.
inline bool IsPlain(unsigned c, bool bSpace)
{
    return c < 128 && c != 0 && c != '&' && c != '<' && c != '>' && !(bSpace && c == ' ');
}

// Copies fewer than eight code units in at most two moves of a fixed size
// (overlapping for the lengths between).
inline void CopyShort(WCHAR* out, const WCHAR* p, size_t n)
{
    char* to = reinterpret_cast<char*>(out);
    const char* from = reinterpret_cast<const char*>(p);
    const size_t bytes = n * sizeof(WCHAR);
    if (bytes >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + bytes - 8, from + bytes - 8, 8);
    } else if (bytes >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + bytes - 4, from + bytes - 4, 4);
    } else if (bytes == 2) {
        std::memcpy(to, from, 2);
    }
}

// Copies the n code units at p to out eight at a time; for each unit that
// hits marks in a block (and plain refuses, unit at a time), special(out, i)
// writes what it becomes, steps i past it and returns false where the text
// ends. out needs room for eight units beyond what is written. Returns the
// end of what was written.
template <class Hits, class Plain, class Special>
inline WCHAR* CopyMarked(WCHAR* out, const WCHAR* p, size_t n, const Hits& hits, Plain plain, Special special)
{
    size_t i = 0;
#if defined(TRESSLIN_SCAN_SSE2)
    while (i + 8 <= n) {
        const __m128i block = scan_detail::Load(p + i);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), block);
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hits(block)));
        if (!mask) {
            i += 8;
            out += 8;
            continue;
        }
        const size_t k = static_cast<size_t>(__builtin_ctz(mask)) / 2;
        i += k;
        out += k;
        if (!special(out, i))
            return out;
    }
    if (i < n && n >= 8) {
        // The rest, shorter than a block, looked at in the last eight units
        // and copied whole when none of it is marked.
        const size_t start = n - 8;
        if (!(static_cast<unsigned>(_mm_movemask_epi8(hits(scan_detail::Load(p + start)))) >> (2 * (i - start)))) {
            CopyShort(out, p + i, n - i);
            return out + (n - i);
        }
    }
#else
    static_cast<void>(hits);
#endif
    while (i < n) {
        if (plain(p[i]))
            *out++ = p[i++];
        else if (!special(out, i))
            return out;
    }
    return out;
}

} // namespace entity_detail

// The same encoding into any sink with Put(const WCHAR*, size_t): a writer
// that first measures what it will write and then fills room of exactly that
// size runs it twice with two sinks.
template <class Sink>
void EncodeEntities(Sink& sink, CString::View text, CString::View space = {})
{
    const bool bSpace = !space.empty();
    size_t run = 0; // start of the code units written as they are
    for (size_t i = ScanForEntity(text.data(), 0, text.size(), bSpace); i < text.size();
         i = ScanForEntity(text.data(), i + 1, text.size(), bSpace)) {
        const unsigned c = text[i];
        if (c == 0) {
            text = text.substr(0, i);
            break;
        }
        sink.Put(text.data() + run, i - run);
        if (c == '&') {
            sink.Put(_T("&amp;"), 5);
        } else if (c == '<') {
            sink.Put(_T("&lt;"), 4);
        } else if (c == '>') {
            sink.Put(_T("&gt;"), 4);
        } else if (c == ' ') {
            sink.Put(space.data(), space.size());
        } else {
            WCHAR reference[10];
            const size_t n = entity_detail::MakeReference(text, i, reference);
            sink.Put(reference + n, std::size(reference) - n);
        }
        run = i + 1;
    }
    sink.Put(text.data() + run, text.size() - run);
}

// The most code units one code unit of text can become without a space text
// ("&#65533;"), and the room beyond that EncodeEntitiesInto writes over.
constexpr size_t kEntityMostPerUnit = 8;
constexpr size_t kEntityRoomBeyond = 8;

// The same encoding written straight into room at out, which must hold
// max(kEntityMostPerUnit, space.size()) code units for each unit of text and
// kEntityRoomBeyond more; returns the end of what was written. Eight code
// units are copied at a time and the few among them that need an entity
// written over, so a text of plain blocks costs one load and one store each.
inline WCHAR* EncodeEntitiesInto(WCHAR* out, CString::View text, CString::View space = {})
{
    // The entities, padded to eight units so that each is one fixed move.
    static constexpr WCHAR kAmp[8] = {'&', 'a', 'm', 'p', ';'};
    static constexpr WCHAR kLt[8] = {'&', 'l', 't', ';'};
    static constexpr WCHAR kGt[8] = {'&', 'g', 't', ';'};
    const bool bSpace = !space.empty();
    const bool bShortSpace = space.size() <= 8;
    WCHAR spaceText[8] = {};
    // Without a space text its view may have no data at all, and memcpy
    // must not be handed a null pointer even for no bytes.
    if (bSpace && bShortSpace)
        std::memcpy(spaceText, space.data(), space.size() * sizeof(WCHAR));
    // Writes the entity for the unit at text[i] and steps past it; false
    // at a zero, where the text ends.
    auto special = [&](WCHAR*& to, size_t& i) {
        const unsigned c = text[i];
        if (c == '&') {
            std::memcpy(to, kAmp, sizeof kAmp);
            to += 5;
        } else if (c == '<') {
            std::memcpy(to, kLt, sizeof kLt);
            to += 4;
        } else if (c == '>') {
            std::memcpy(to, kGt, sizeof kGt);
            to += 4;
        } else if (c == ' ') {
            if (bShortSpace)
                std::memcpy(to, spaceText, sizeof spaceText);
            else
                std::memcpy(to, space.data(), space.size() * sizeof(WCHAR));
            to += space.size();
        } else if (c == 0) {
            return false;
        } else {
            WCHAR reference[10];
            const size_t n = entity_detail::MakeReference(text, i, reference);
            std::memcpy(to, reference + n, (std::size(reference) - n) * sizeof(WCHAR));
            to += std::size(reference) - n;
        }
        ++i;
        return true;
    };
#if defined(TRESSLIN_SCAN_SSE2)
    const scan_detail::EntityHits hits(bSpace);
#else
    const int hits = 0;
#endif
    return entity_detail::CopyMarked(
        out, text.data(), text.size(), hits, [bSpace](unsigned c) { return entity_detail::IsPlain(c, bSpace); },
        special);
}
