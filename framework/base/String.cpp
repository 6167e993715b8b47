/*
 * Compares, searches, slices, trims and formats UTF-16 texts, and parses integers and separated
 * fields out of them. Formatting runs in one pass: AppendFormatList copies plain text, hands each
 * "%" to ReadConversion, and passes the result with the next argument to AppendConversion, which
 * pads and appends a number or a text. Null text pointers are accepted throughout and mostly act
 * as empty texts. Positions are code units, so a surrogate pair counts as two.
 */
#include "framework/base/String.h"

#include <climits>

namespace {

bool IsAsciiSpace(WCHAR ch)
{
    return ch == ' ' || (ch >= 0x09 && ch <= 0x0D);
}

WCHAR AsciiLower(WCHAR ch)
{
    return (ch >= 'A' && ch <= 'Z') ? static_cast<WCHAR>(ch + ('a' - 'A')) : ch;
}

WCHAR AsciiUpper(WCHAR ch)
{
    return (ch >= 'a' && ch <= 'z') ? static_cast<WCHAR>(ch - ('a' - 'A')) : ch;
}

} // namespace

// An index equal to the length is refused too, so the terminating zero cannot be reached through
// GetAt or SetAt.
void CString::CheckIndex(int i) const
{
    if (i < 0 || i >= GetLength())
        AfxThrowInvalidArgException();
}

// Null compares as an empty text. The library promises only the sign of its result, so it is
// reduced to -1, 0 or 1.
int CString::Compare(LPCWSTR psz) const
{
    View other = psz ? View(psz) : View();
    int c = view().compare(other);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CString::CompareNoCase(LPCWSTR psz) const
{
    View a = view();
    View b = psz ? View(psz) : View();
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        WCHAR x = AsciiLower(a[i]);
        WCHAR y = AsciiLower(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // The common part is equal, so the shorter text sorts first: "ab" against "ABC" gives -1.
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

int CString::Find(WCHAR ch, int nStart) const
{
    if (nStart < 0)
        nStart = 0;
    if (nStart > GetLength())
        return -1;
    size_t pos = m_str.find(ch, static_cast<size_t>(nStart));
    return pos == Storage::npos ? -1 : static_cast<int>(pos);
}

// A negative start means 0, and a start equal to the length is still allowed. An empty sub is
// therefore found at nStart itself: in "abc" with nStart 3 the result is 3, with nStart 4 it is
// -1.
int CString::Find(LPCWSTR sub, int nStart) const
{
    if (!sub)
        return -1;
    if (nStart < 0)
        nStart = 0;
    if (nStart > GetLength())
        return -1;
    size_t pos = m_str.find(sub, static_cast<size_t>(nStart));
    return pos == Storage::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(WCHAR ch) const
{
    size_t pos = m_str.rfind(ch);
    return pos == Storage::npos ? -1 : static_cast<int>(pos);
}

// The result is built in a separate text and swapped in at the end, so pszOld and pszNew may point
// into this string. Replacing "aa" with "b" in "aaa" matches at 0, resumes at 2, finds no more and
// copies the rest: "ba", count 1.
int CString::Replace(LPCWSTR pszOld, LPCWSTR pszNew)
{
    View from = pszOld ? View(pszOld) : View();
    View to = pszNew ? View(pszNew) : View();
    if (from.empty())
        return 0;
    size_t pos = m_str.find(from.data(), 0, from.size());
    if (pos == Storage::npos)
        return 0;
    Storage out;
    out.reserve(m_str.size());
    int count = 0;
    size_t done = 0;
    while (pos != Storage::npos) {
        out.append(m_str, done, pos - done);
        out.append(to.data(), to.size());
        done = pos + from.size();
        ++count;
        pos = m_str.find(from.data(), done, from.size());
    }
    out.append(m_str, done, Storage::npos);
    m_str.swap(out);
    return count;
}

int CString::Replace(WCHAR chOld, WCHAR chNew)
{
    int count = 0;
    for (WCHAR& ch : m_str) {
        if (ch == chOld) {
            ch = chNew;
            ++count;
        }
    }
    return count;
}

// Asks for the full length and leaves it to the two-argument form to cut the count to what follows
// nFirst.
CString CString::Mid(int nFirst) const
{
    return Mid(nFirst, GetLength());
}

CString CString::Mid(int nFirst, int nCount) const
{
    int len = GetLength();
    if (nFirst < 0)
        nFirst = 0;
    if (nCount < 0)
        nCount = 0;
    // The start must be clamped before the count, so that len - nFirst cannot be negative.
    // Comparing with that difference also avoids the sum nFirst + nCount, which could overflow.
    // For "hello", Mid(3, 10) has 2 units left and gives "lo".
    if (nFirst > len)
        nFirst = len;
    if (nCount > len - nFirst)
        nCount = len - nFirst;
    return CString(m_str.data() + nFirst, nCount);
}

CString CString::Left(int nCount) const
{
    return Mid(0, nCount);
}

CString CString::Right(int nCount) const
{
    int len = GetLength();
    if (nCount < 0)
        nCount = 0;
    if (nCount > len)
        nCount = len;
    return CString(m_str.data() + (len - nCount), nCount);
}

// The blanks are counted first and erased in one step, so the remaining text moves only once.
CString& CString::TrimLeft()
{
    size_t i = 0;
    while (i < m_str.size() && IsAsciiSpace(m_str[i]))
        ++i;
    m_str.erase(0, i);
    return *this;
}

CString& CString::TrimRight()
{
    size_t n = m_str.size();
    while (n > 0 && IsAsciiSpace(m_str[n - 1]))
        --n;
    m_str.resize(n);
    return *this;
}

CString& CString::MakeLower()
{
    for (WCHAR& ch : m_str)
        ch = AsciiLower(ch);
    return *this;
}

CString& CString::MakeUpper()
{
    for (WCHAR& ch : m_str)
        ch = AsciiUpper(ch);
    return *this;
}

namespace {

using FormatArg = CString::FormatArg;
using Storage = CString::Storage;

// What stands between "%" and the argument: the flags, the width and the
// conversion letter (the length letters are read past and dropped).
struct ConversionFormat {
    bool left = false;
    bool zero = false;
    bool plus = false;
    bool space = false;
    int width = 0;
    WCHAR conversion = 0;
};

// Reads a conversion from just after its "%"; p is left on the conversion
// letter, or on the terminating zero of a format that ends early.
ConversionFormat ReadConversion(LPCWSTR& p)
{
    ConversionFormat format;
    // Flags may come in any order and repeat. A "0" is a flag only before the first other digit:
    // "%08d" sets zero and width 8, while "%10d" leaves this loop at "1" and reads width 10.
    for (;; ++p) {
        if (*p == '-')
            format.left = true;
        else if (*p == '0')
            format.zero = true;
        else if (*p == '+')
            format.plus = true;
        else if (*p == ' ')
            format.space = true;
        else
            break;
    }
    while (*p >= '0' && *p <= '9')
        format.width = format.width * 10 + (*p++ - '0');
    // The digits 6 and 4 belong to "I64". Width digits are already consumed above, so these can
    // only follow a length letter.
    while (*p == 'h' || *p == 'l' || *p == 'I' || *p == '6' || *p == '4')
        ++p;
    format.conversion = *p;
    return format;
}

// A number's digits, the least significant first, and its sign (0 for none).
struct FormattedNumber {
    // Enough for any 64-bit value, which takes at most 20 decimal or 16 hexadecimal digits.
    WCHAR digits[24];
    int n = 0;
    WCHAR sign = 0;
};

FormattedNumber SignedDecimal(const FormatArg& arg, const ConversionFormat& format)
{
    FormattedNumber number;
    // An unsigned argument printed with %d shows as the signed 32-bit value.
    int64_t v = arg.kind == FormatArg::kUnsigned ? static_cast<int32_t>(static_cast<uint32_t>(arg.i)) : arg.i;
    // Negated as unsigned, because the most negative 64-bit value has no positive signed
    // counterpart.
    uint64_t mag = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    if (v < 0)
        number.sign = '-';
    else if (format.plus)
        number.sign = '+';
    else if (format.space)
        number.sign = ' ';
    // Runs at least once, so that zero yields the digit "0".
    do {
        number.digits[number.n++] = static_cast<WCHAR>('0' + mag % 10);
        mag /= 10;
    } while (mag);
    return number;
}

// %u, %x and %X: a signed argument that fits 32 bits is read as unsigned 32-bit.
FormattedNumber UnsignedDigits(const FormatArg& arg, WCHAR conversion)
{
    FormattedNumber number;
    uint64_t v = static_cast<uint64_t>(arg.i);
    // FormatArg does not keep the width of the original type, so the value decides: -1 becomes
    // 4294967295 or ffffffff, while a signed value outside the 32-bit range keeps all 64 bits.
    if (arg.kind == FormatArg::kSigned && arg.i >= INT32_MIN && arg.i <= INT32_MAX)
        v = static_cast<uint32_t>(static_cast<int32_t>(arg.i));
    unsigned base = conversion == 'u' ? 10 : 16;
    const char* set = conversion == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    do {
        number.digits[number.n++] = static_cast<WCHAR>(set[v % base]);
        v /= base;
    } while (v);
    return number;
}

// A number padded to the width: spaces before it, zeros after its sign, or
// spaces after it when left-aligned.
void AppendNumber(Storage& out, FormattedNumber number, const ConversionFormat& format)
{
    // The sign counts towards the width. For -42 with width 6, pad is 3: "%6d" puts three spaces
    // before "-42", "%06d" gives "-00042", and "%-6d" puts the spaces after. Left alignment
    // overrides the zero flag.
    int len = number.n + (number.sign ? 1 : 0);
    int pad = format.width > len ? format.width - len : 0;
    if (!format.left && !format.zero)
        out.append(static_cast<size_t>(pad), ' ');
    if (number.sign)
        out.push_back(number.sign);
    if (!format.left && format.zero)
        out.append(static_cast<size_t>(pad), '0');
    while (number.n > 0)
        out.push_back(number.digits[--number.n]);
    if (format.left)
        out.append(static_cast<size_t>(pad), ' ');
}

// A text padded with spaces to the width; "0" pads texts with spaces too.
void AppendText(Storage& out, CString::View text, const ConversionFormat& format)
{
    int len = static_cast<int>(text.size());
    // The width is a minimum: a longer text is written whole.
    int pad = format.width > len ? format.width - len : 0;
    if (!format.left)
        out.append(static_cast<size_t>(pad), ' ');
    out.append(text.data(), text.size());
    if (format.left)
        out.append(static_cast<size_t>(pad), ' ');
}

// The conversion letter, not the argument's kind, decides which field is read. A text given to %d
// thus prints 0, and a number given to %s prints an empty text, because the unused field keeps its
// default.
void AppendConversion(Storage& out, const ConversionFormat& format, const FormatArg& arg)
{
    switch (format.conversion) {
    case 'd':
    case 'i':
        AppendNumber(out, SignedDecimal(arg, format), format);
        break;
    case 'u':
    case 'x':
    case 'X':
        AppendNumber(out, UnsignedDigits(arg, format.conversion), format);
        break;
    case 'c': {
        const WCHAR ch = static_cast<WCHAR>(arg.i);
        AppendText(out, CString::View(&ch, 1), format);
        break;
    }
    case 's':
        AppendText(out, arg.text ? CString::View(arg.text) : CString::View(), format);
        break;
    default: {
        // Unknown conversion: written as it stands.
        const WCHAR unknown[] = {'%', format.conversion};
        AppendText(out, CString::View(unknown, 2), format);
        break;
    }
    }
}

} // namespace

// Formats into a temporary and swaps, so an argument may be this string's own text. A null format
// leaves the string empty.
void CString::FormatList(LPCWSTR pszFormat, const FormatArg* args, size_t count)
{
    CString out;
    out.AppendFormatList(pszFormat, args, count);
    m_str.swap(out.m_str);
}

// Appends directly to the storage, which may be reallocated on the way, so arguments must not
// point into this string.
void CString::AppendFormatList(LPCWSTR pszFormat, const FormatArg* args, size_t count)
{
    if (!pszFormat)
        return;
    size_t next = 0;
    for (LPCWSTR p = pszFormat; *p; ++p) {
        if (*p != '%') {
            m_str.push_back(*p);
            continue;
        }
        ++p;
        if (*p == '%') {
            m_str.push_back('%');
            continue;
        }
        // Leaves p on the conversion letter, which the loop's own ++p then skips.
        const ConversionFormat format = ReadConversion(p);
        // The format ended inside a conversion. Going on would let the loop step past the
        // terminating zero.
        if (!*p)
            break;
        // An argument too few formats as a zero or an empty text.
        static const FormatArg missing;
        AppendConversion(m_str, format, next < count ? args[next++] : missing);
    }
}

int WideToInt(LPCWSTR psz)
{
    if (!psz)
        return 0;
    while (IsAsciiSpace(*psz))
        ++psz;
    bool negative = false;
    if (*psz == '+' || *psz == '-')
        negative = *psz++ == '-';
    int64_t value = 0;
    // The negative limit is 2147483648, one more than INT_MAX, so that INT_MIN can be reached.
    // Clamping after each digit keeps the next multiplication by ten well inside 64 bits.
    const int64_t limit = negative ? -static_cast<int64_t>(INT_MIN) : INT_MAX;
    for (; *psz >= '0' && *psz <= '9'; ++psz) {
        value = value * 10 + (*psz - '0');
        if (value > limit)
            value = limit; // saturate, keep consuming digits
    }
    return static_cast<int>(negative ? -value : value);
}

// An empty field still counts as found: in "a,b,,c" with a comma, field 2 gives TRUE and an empty
// text, while field 4 gives FALSE. Because rString is cleared first, lpszFullString must not point
// into it.
BOOL AfxExtractSubString(CString& rString, LPCWSTR lpszFullString, int iSubString, WCHAR chSep)
{
    rString.Empty();
    if (!lpszFullString || iSubString < 0)
        return FALSE;
    LPCWSTR p = lpszFullString;
    while (iSubString--) {
        while (*p && *p != chSep)
            ++p;
        if (!*p)
            return FALSE;
        ++p; // past the separator
    }
    LPCWSTR end = p;
    while (*end && *end != chSep)
        ++end;
    rString = CString(p, static_cast<int>(end - p));
    return TRUE;
}
