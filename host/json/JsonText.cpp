/*
 * Writes UTF-16 text as a JSON string by copying unescaped stretches through WideToUtf8 in one
 * piece and putting an escape between them wherever a quote, backslash, control character or lone
 * surrogate stands.
 */
#include "host/json/JsonText.h"

#include "framework/base/Convert.h"

namespace {

void AppendEscape(std::string& out, unsigned codeUnit)
{
    static const char digits[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += digits[(codeUnit >> shift) & 15];
}

bool IsHigh(unsigned c) { return c >= 0xD800 && c < 0xDC00; }
bool IsLow(unsigned c) { return c >= 0xDC00 && c < 0xE000; }

} // namespace

void AppendJsonString(std::string& out, CString::View text)
{
    out += '"';
    size_t run = 0; // start of the run of code units that need no escape
    auto flush = [&](size_t end) {
        if (end > run)
            out += WideToUtf8(text.substr(run, end - run));
    };
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned c = text[i];
        // A complete pair stays in the run, so that WideToUtf8 sees both halves together.
        if (IsHigh(c) && i + 1 < text.size() && IsLow(text[i + 1])) {
            ++i;
            continue;
        }
        const char* escape = nullptr;
        switch (c) {
        case '"': escape = "\\\""; break;
        case '\\': escape = "\\\\"; break;
        case '\b': escape = "\\b"; break;
        case '\f': escape = "\\f"; break;
        case '\n': escape = "\\n"; break;
        case '\r': escape = "\\r"; break;
        case '\t': escape = "\\t"; break;
        default: break;
        }
        if (!escape && c >= 0x20 && !IsHigh(c) && !IsLow(c))
            continue;
        flush(i);
        if (escape)
            out += escape;
        else
            AppendEscape(out, c);
        // The next run starts after the escaped unit; otherwise it would be written twice.
        run = i + 1;
    }
    flush(text.size());
    out += '"';
}
