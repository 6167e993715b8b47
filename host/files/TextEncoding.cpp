/*
 * Tells the encoding of input text by its byte-order mark and converts it to UTF-8 or wide text;
 * text without a mark is taken as UTF-8. RefuseNul is a separate check that the two converters do
 * not make themselves, and it uses the same detection, so they agree on what the bytes are. On the
 * output side, EscapeControls makes control characters visible, and Utf8WithId encodes wide text
 * as UTF-8 while putting an id in place of each "$ID$" marker.
 */
#include "host/files/TextEncoding.h"

#include "framework/base/Convert.h"
#include "host/files/HostError.h"

namespace {

// Joins bytes two by two from start, which skips the mark: 41 00 in little-endian order and 00 41
// in big-endian order both give 0x0041. An odd last byte would be dropped silently, so callers run
// CheckUtf16Length first.
CString Utf16ToWide(const std::string& bytes, size_t start, bool bigEndian)
{
    CString text;
    text.Str().reserve((bytes.size() - start) / 2);
    for (size_t i = start; i + 1 < bytes.size(); i += 2) {
        auto lo = static_cast<unsigned char>(bytes[bigEndian ? i + 1 : i]);
        auto hi = static_cast<unsigned char>(bytes[bigEndian ? i : i + 1]);
        text.Str().push_back(static_cast<WCHAR>(lo | (hi << 8)));
    }
    return text;
}

enum class Encoding { utf8, utf8Bom, utf16LE, utf16BE };

// Only the first two or three bytes count; empty text is utf8.
Encoding DetectEncoding(const std::string& bytes)
{
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return Encoding::utf8Bom;
    if (bytes.size() >= 2 && bytes.compare(0, 2, "\xFF\xFE") == 0)
        return Encoding::utf16LE;
    if (bytes.size() >= 2 && bytes.compare(0, 2, "\xFE\xFF") == 0)
        return Encoding::utf16BE;
    return Encoding::utf8;
}

void CheckUtf16Length(const std::string& bytes, const std::string& strName)
{
    if (bytes.size() % 2)
        throw InputError(strName, "UTF-16 text with an odd number of bytes");
}

} // namespace

bool LooksLikeMenuRecord(std::string_view bytes)
{
    // The length is passed because a view made from the bare literal would stop at its first NUL
    // and be empty.
    return bytes.size() >= 4 && (bytes[0] == 'd' || bytes[0] == 'e') && bytes.substr(1, 3) == std::string_view("\0\0\0", 3);
}

char FirstTextByte(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    const size_t first = bytes.find_first_not_of(" \t\r\n");
    // Empty or blank text gives 0, as does a NUL that comes first.
    return first == std::string_view::npos ? 0 : bytes[first];
}

void RefuseNul(const std::string& bytes, const std::string& strName)
{
    // Must come first: the zero bytes of such a record would otherwise be reported as a NUL or as
    // UTF-16 without a mark.
    if (LooksLikeMenuRecord(bytes))
        throw InputError(strName, "this is a menu file; use tresslin export");
    size_t offset = std::string::npos;
    Encoding encoding = DetectEncoding(bytes);
    if (encoding == Encoding::utf16LE || encoding == Encoding::utf16BE) {
        // Goes by whole code units after the mark, since one zero byte is just half of an ASCII
        // character. In FF FE 41 00 00 00 the unit at 2 passes and the one at 4 is the NUL.
        for (size_t i = 2; i + 1 < bytes.size() && offset == std::string::npos; i += 2) {
            if (bytes[i] == 0 && bytes[i + 1] == 0)
                offset = i;
        }
    } else {
        // 41 00 42 00 gives offset 1 with one zero in the first pair, so the missing mark is
        // reported; 00 00 is reported as a NUL at byte 0. When nothing is found, npos fails the
        // test for being below 2.
        offset = bytes.find('\0');
        // A NUL in the first code unit beside a character that is not one
        // is UTF-16 text (of either byte order) that lacks its mark.
        if (offset < 2 && bytes.size() >= 2 && bytes.size() % 2 == 0 && (bytes[0] == 0) != (bytes[1] == 0))
            throw InputError(strName, "UTF-16 text needs a byte-order mark");
    }
    if (offset != std::string::npos)
        throw InputError(strName, "a NUL character at byte " + std::to_string(offset));
}

std::string TextToUtf8(const std::string& bytes, const std::string& strName)
{
    switch (DetectEncoding(bytes)) {
    case Encoding::utf8Bom:
        return bytes.substr(3);
    case Encoding::utf16LE:
        CheckUtf16Length(bytes, strName);
        return WideToUtf8(Utf16ToWide(bytes, 2, false));
    case Encoding::utf16BE:
        CheckUtf16Length(bytes, strName);
        return WideToUtf8(Utf16ToWide(bytes, 2, true));
    case Encoding::utf8:
        break;
    }
    // Returned as it came, without a check that it is valid UTF-8.
    return bytes;
}

CString TextToWide(const std::string& bytes, const std::string& strName)
{
    switch (DetectEncoding(bytes)) {
    case Encoding::utf8Bom:
        return Utf8ToWide(std::string_view(bytes).substr(3));
    case Encoding::utf16LE:
        CheckUtf16Length(bytes, strName);
        return Utf16ToWide(bytes, 2, false);
    case Encoding::utf16BE:
        CheckUtf16Length(bytes, strName);
        return Utf16ToWide(bytes, 2, true);
    case Encoding::utf8:
        break;
    }
    return Utf8ToWide(bytes);
}

// Tabs and line breaks are escaped too, so the result stays on one line. A backslash is not, so
// the text cannot always be turned back.
std::string EscapeControls(std::string_view text)
{
    static const char kHex[] = "0123456789abcdef";
    std::string line;
    line.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        unsigned control = 0x100;
        if (c < 0x20 || c == 0x7F)
            control = c;
        else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                 static_cast<unsigned char>(text[i + 1]) <= 0x9F)
            control = static_cast<unsigned char>(text[++i]);
        if (control == 0x100) {
            line += text[i];
            continue;
        }
        line += "\\u00";
        line += kHex[control >> 4];
        line += kHex[control & 0xF];
    }
    return line;
}

namespace {

// The caller has already matched the "$" at i. i must not exceed the size, or the subtraction
// wraps.
bool IsIdAt(CString::View text, size_t i)
{
    return text.size() - i >= 4 && text[i + 1] == 'I' && text[i + 2] == 'D' && text[i + 3] == '$';
}

// True for a high surrogate followed by a low one; a high surrogate at the end of the text is no
// pair.
bool IsPairAt(CString::View text, size_t i)
{
    return text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
           text[i + 1] < 0xE000;
}

constexpr size_t kBlock = 8;

// Whether the block of units at text holds only ASCII characters other than
// "$": one test for the block, no branch per unit.
bool IsPlainBlock(const WCHAR* text)
{
    unsigned bad = 0;
    for (size_t k = 0; k < kBlock; ++k)
        bad |= static_cast<unsigned>(text[k] >= 0x80) | static_cast<unsigned>(text[k] == '$');
    return bad == 0;
}

} // namespace

// Two passes, one measuring and one writing through a bare pointer. They must sort each unit in
// the same way, or the second writes past the end of out or leaves zero bytes there; change both
// together. With the id "42", "a$ID$é" measures 1 + 2 + 2 = 5 bytes.
std::string Utf8WithId(CString::View text, std::string_view strId)
{
    // The size first, so that the text is made once and at its size.
    const size_t nSize = text.size();
    size_t nBytes = 0;
    for (size_t i = 0; i < nSize;) {
        while (nSize - i >= kBlock && IsPlainBlock(text.data() + i)) {
            nBytes += kBlock;
            i += kBlock;
        }
        // The blocks may have used up the text, and text[i] would then be out of range.
        if (i == nSize)
            break;
        const uint32_t c = text[i];
        if (c == '$' && IsIdAt(text, i)) {
            nBytes += strId.size();
            // The closing "$" is consumed, so "$ID$ID$" holds one marker followed by a plain
            // "ID$".
            i += 4;
        } else if (IsPairAt(text, i)) {
            nBytes += 4;
            i += 2;
        } else {
            nBytes += c < 0x80 ? 1 : c < 0x800 ? 2 : 3; // a lone surrogate is U+FFFD, three bytes
            ++i;
        }
    }

    std::string out(nBytes, '\0');
    char* p = out.data();
    for (size_t i = 0; i < nSize;) {
        while (nSize - i >= kBlock && IsPlainBlock(text.data() + i)) {
            for (size_t k = 0; k < kBlock; ++k)
                p[k] = static_cast<char>(text[i + k]);
            p += kBlock;
            i += kBlock;
        }
        if (i == nSize)
            break;
        uint32_t c = text[i];
        // A "$" that starts no marker is copied as it is, matching the one byte counted for it
        // above.
        if (c < 0x80) {
            if (c == '$' && IsIdAt(text, i)) {
                p = std::copy(strId.begin(), strId.end(), p);
                i += 4;
            } else {
                *p++ = static_cast<char>(c);
                ++i;
            }
            continue;
        }
        if (IsPairAt(text, i)) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written as F0 9F 98 80.
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<uint32_t>(text[i + 1]) - 0xDC00);
            *p++ = static_cast<char>(0xF0 | (c >> 18));
            *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *p++ = static_cast<char>(0x80 | (c & 0x3F));
            i += 2;
            continue;
        }
        if (c >= 0xD800 && c < 0xE000)
            c = 0xFFFD; // UTF-8 has no form for a lone surrogate
        // U+00E9 takes the short form, C3 A9. The last byte is made the same way for both lengths,
        // so it is written after the branch.
        if (c < 0x800) {
            *p++ = static_cast<char>(0xC0 | (c >> 6));
        } else {
            *p++ = static_cast<char>(0xE0 | (c >> 12));
            *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        }
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
        ++i;
    }
    return out;
}
