#include "host/files/TextEncoding.h"

#include "framework/base/Convert.h"
#include "host/files/HostError.h"

namespace {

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
    return bytes.size() >= 4 && (bytes[0] == 'd' || bytes[0] == 'e') && bytes.substr(1, 3) == std::string_view("\0\0\0", 3);
}

char FirstTextByte(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    const size_t first = bytes.find_first_not_of(" \t\r\n");
    return first == std::string_view::npos ? 0 : bytes[first];
}

void RefuseNul(const std::string& bytes, const std::string& strName)
{
    if (LooksLikeMenuRecord(bytes))
        throw InputError(strName, "this is a menu file; use tresslin export");
    size_t offset = std::string::npos;
    Encoding encoding = DetectEncoding(bytes);
    if (encoding == Encoding::utf16LE || encoding == Encoding::utf16BE) {
        for (size_t i = 2; i + 1 < bytes.size() && offset == std::string::npos; i += 2) {
            if (bytes[i] == 0 && bytes[i + 1] == 0)
                offset = i;
        }
    } else {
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
