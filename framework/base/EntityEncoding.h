// The entity encoder that the site document and the markup share.
#pragma once

#include "framework/base/String.h"
#include "framework/base/TextScan.h"

#include <iterator>

// Appends text, up to its first NUL, made safe for markup: "&", "<" and ">"
// become entities; every character of 128 or more a decimal reference of its
// code point ("&#233;", a surrogate pair "&#128512;", a lone surrogate
// "&#65533;"); quotes and everything else below 128 pass unchanged, except
// that with a space text each U+0020 becomes that text in the same pass.
FW_API void AppendEntityEncoded(CString& strOut, CString::View text, CString::View space = {});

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
            sink.Put(reference + n, std::size(reference) - n);
        }
        run = i + 1;
    }
    sink.Put(text.data() + run, text.size() - run);
}
