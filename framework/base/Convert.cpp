#include "framework/base/Convert.h"

namespace {

// The range the byte after a lead byte must fall in, for the lead bytes that
// have one of their own: no overlong form, no surrogate, nothing past U+10FFFF.
bool SecondByteFits(unsigned lead, unsigned c)
{
    switch (lead) {
    case 0xE0: return c >= 0xA0 && c <= 0xBF;
    case 0xED: return c >= 0x80 && c <= 0x9F;
    case 0xF0: return c >= 0x90 && c <= 0xBF;
    case 0xF4: return c >= 0x80 && c <= 0x8F;
    default: return c >= 0x80 && c <= 0xBF;
    }
}

int ContinuationCount(unsigned lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return 1;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 2;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 3;
    return -1;
}

void AppendCodePoint(CString::Storage& s, uint32_t cp)
{
    if (cp >= 0x10000) {
        cp -= 0x10000;
        s.push_back(static_cast<WCHAR>(0xD800 + (cp >> 10)));
        s.push_back(static_cast<WCHAR>(0xDC00 + (cp & 0x3FF)));
    } else {
        s.push_back(static_cast<WCHAR>(cp));
    }
}

} // namespace

CString Utf8ToWide(std::string_view in)
{
    CString out;
    CString::Storage& s = out.Str();
    s.reserve(in.size());
    const auto* p = reinterpret_cast<const unsigned char*>(in.data());
    const auto* end = p + in.size();
    while (p < end) {
        unsigned lead = *p++;
        if (lead < 0x80) {
            s.push_back(static_cast<WCHAR>(lead));
            continue;
        }
        // An ill-formed sequence gives one U+FFFD for its longest start that
        // could have begun a character; the byte that broke it starts afresh.
        int extra = ContinuationCount(lead);
        uint32_t cp = extra > 0 ? lead & (0x3F >> extra) : 0;
        bool ok = extra > 0;
        for (int i = 0; ok && i < extra; ++i) {
            if (p == end || !(i == 0 ? SecondByteFits(lead, *p) : (*p & 0xC0) == 0x80)) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (*p++ & 0x3F);
        }
        AppendCodePoint(s, ok ? cp : 0xFFFD);
    }
    return out;
}

std::string WideToUtf8(CString::View in)
{
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        uint32_t cp = in[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<uint32_t>(in[i + 1]) - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = 0xFFFD; // UTF-8 has no form for a lone surrogate
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

#ifdef _WIN32

CString AnsiToWide(const char* bytes, size_t count)
{
    CString out;
    if (count == 0)
        return out;
    int n = MultiByteToWideChar(CP_ACP, 0, bytes, static_cast<int>(count), nullptr, 0);
    if (n <= 0)
        return out;
    out.Str().resize(static_cast<size_t>(n));
    MultiByteToWideChar(CP_ACP, 0, bytes, static_cast<int>(count), out.Str().data(), n);
    return out;
}

#else

// Windows-1252: 0x80-0x9F hold typographic characters; the five bytes the code
// page leaves undefined map to the C1 control of the same value, as Windows does.
static const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

CString AnsiToWide(const char* bytes, size_t count)
{
    CString out;
    CString::Storage& s = out.Str();
    s.resize(count);
    for (size_t i = 0; i < count; ++i) {
        auto b = static_cast<unsigned char>(bytes[i]);
        s[i] = (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : static_cast<char16_t>(b);
    }
    return out;
}

#endif
