#include "framework/base/EntityEncoding.h"

#include "framework/base/TextScan.h"

#include <iterator>

void AppendEntityEncoded(CString& strOut, CString::View text, CString::View space)
{
    // Appends a literal at the length the compiler knows.
    auto put = [&strOut](const auto& literal) { strOut.Str().append(literal, std::size(literal) - 1); };
    const bool bSpace = !space.empty();
    size_t run = 0; // start of the code units written as they are
    for (size_t i = ScanForEntity(text.data(), 0, text.size(), bSpace); i < text.size();
         i = ScanForEntity(text.data(), i + 1, text.size(), bSpace)) {
        const unsigned c = text[i];
        if (c == 0) {
            text = text.substr(0, i);
            break;
        }
        strOut += text.substr(run, i - run);
        if (c == '&') {
            put(_T("&amp;"));
        } else if (c == '<') {
            put(_T("&lt;"));
        } else if (c == '>') {
            put(_T("&gt;"));
        } else if (c == ' ') {
            strOut += space;
        } else {
            // A surrogate pair is one character and one reference; a lone
            // surrogate names no character and becomes U+FFFD.
            unsigned codePoint = c;
            if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
                codePoint = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00u);
            else if (c >= 0xD800 && c < 0xE000)
                codePoint = 0xFFFD;
            // "&#", at most seven digits, ";".
            WCHAR reference[10];
            size_t n = std::size(reference);
            reference[--n] = ';';
            for (unsigned value = codePoint; value; value /= 10)
                reference[--n] = static_cast<WCHAR>('0' + value % 10);
            reference[--n] = '#';
            reference[--n] = '&';
            strOut += CString::View(reference + n, std::size(reference) - n);
        }
        run = i + 1;
    }
    strOut += text.substr(run);
}
