// CString: a UTF-16 text value (WCHAR code units), with the operations the
// module uses. Indexes and lengths count code units. Case folding and white
// space are ASCII only, as the C runtime has them in its default locale.
#pragma once

#include "framework/base/Allocator.h"
#include "framework/base/Types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

class FW_API CString {
public:
    using Storage = std::basic_string<WCHAR, std::char_traits<WCHAR>, FwAllocator<WCHAR>>;
    using View = std::basic_string_view<WCHAR>;

    CString() = default;
    CString(LPCWSTR psz) { if (psz) m_str.assign(psz); }
    CString(LPCWSTR pch, int nLength) { if (pch && nLength > 0) m_str.assign(pch, static_cast<size_t>(nLength)); }
    CString(WCHAR ch, int nRepeat = 1) { if (nRepeat > 0) m_str.assign(static_cast<size_t>(nRepeat), ch); }
    explicit CString(View v) : m_str(v.data(), v.size()) {}
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(LPCWSTR psz)
    {
        if (psz)
            m_str.assign(psz);
        else
            m_str.clear();
        return *this;
    }
    CString& operator=(WCHAR ch)
    {
        m_str.assign(1, ch);
        return *this;
    }

    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    void Preallocate(int nLength) { if (nLength > 0) m_str.reserve(static_cast<size_t>(nLength)); }

    // Element access; an index outside the text raises CInvalidArgException.
    WCHAR GetAt(int i) const { CheckIndex(i); return m_str[static_cast<size_t>(i)]; }
    WCHAR operator[](int i) const { return GetAt(i); }
    void SetAt(int i, WCHAR ch) { CheckIndex(i); m_str[static_cast<size_t>(i)] = ch; }

    LPCWSTR GetString() const { return m_str.c_str(); }
    operator LPCWSTR() const { return m_str.c_str(); }
    View view() const { return View(m_str.data(), m_str.size()); }

    CString& operator+=(const CString& s) { m_str.append(s.m_str); return *this; }
    CString& operator+=(LPCWSTR psz) { if (psz) m_str.append(psz); return *this; }
    CString& operator+=(WCHAR ch) { m_str.push_back(ch); return *this; }
    CString& operator+=(View v) { m_str.append(v.data(), v.size()); return *this; }
    void Append(LPCWSTR pch, int nLength) { if (nLength > 0) m_str.append(pch, static_cast<size_t>(nLength)); }
    void AppendChar(WCHAR ch) { m_str.push_back(ch); }

    // Ordinal comparison by code unit: <0, 0 or >0.
    int Compare(LPCWSTR psz) const;
    // Comparison with the ASCII letters folded to lower case.
    int CompareNoCase(LPCWSTR psz) const;

    // First index of ch or sub at or after nStart, or -1.
    int Find(WCHAR ch, int nStart = 0) const;
    int Find(LPCWSTR sub, int nStart = 0) const;
    // Last index of ch, or -1.
    int ReverseFind(WCHAR ch) const;

    // Replaces every non-overlapping occurrence, left to right; returns the count.
    // An empty old text replaces nothing.
    int Replace(LPCWSTR pszOld, LPCWSTR pszNew);
    int Replace(WCHAR chOld, WCHAR chNew);

    // Sub-texts; out-of-range positions and counts are clamped to the text.
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;

    CString& TrimLeft();
    CString& TrimRight();
    CString& Trim() { TrimRight(); return TrimLeft(); }
    CString& MakeLower();
    CString& MakeUpper();

    // printf-style formatting into this string. Conversions: d i u x X c s %,
    // with flags - 0 + space, a width and the length letters h l ll I64
    // (accepted and ignored). %s takes a WCHAR text (LPCWSTR or CString).
    template <class... Args>
    void Format(LPCWSTR pszFormat, const Args&... args)
    {
        const FormatArg list[] = {FormatArg(args)..., FormatArg()};
        FormatList(pszFormat, list, sizeof...(Args));
    }
    template <class... Args>
    void AppendFormat(LPCWSTR pszFormat, const Args&... args)
    {
        const FormatArg list[] = {FormatArg(args)..., FormatArg()};
        AppendFormatList(pszFormat, list, sizeof...(Args));
    }

    struct FormatArg {
        enum Kind { kNone, kSigned, kUnsigned, kChar, kText } kind = kNone;
        int64_t i = 0;
        LPCWSTR text = nullptr;
        FormatArg() = default;
        FormatArg(const CString& s) : kind(kText), text(s.GetString()) {}
        FormatArg(LPCWSTR s) : kind(kText), text(s) {}
        FormatArg(WCHAR* s) : kind(kText), text(s) {}
        template <class T, std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>, int> = 0>
        FormatArg(T v)
        {
            if constexpr (std::is_same_v<T, WCHAR>) {
                kind = kChar;
                i = static_cast<int64_t>(v);
            } else if constexpr (std::is_enum_v<T>) {
                kind = kSigned;
                i = static_cast<int64_t>(v);
            } else if constexpr (std::is_signed_v<T>) {
                kind = kSigned;
                i = static_cast<int64_t>(v);
            } else {
                kind = kUnsigned;
                i = static_cast<int64_t>(static_cast<uint64_t>(v));
            }
        }
    };

    // Direct access to the storage for code that builds large texts.
    Storage& Str() { return m_str; }
    const Storage& Str() const { return m_str; }

private:
    void CheckIndex(int i) const;
    void FormatList(LPCWSTR pszFormat, const FormatArg* args, size_t count);
    void AppendFormatList(LPCWSTR pszFormat, const FormatArg* args, size_t count);

    Storage m_str;
};

inline bool operator==(const CString& a, const CString& b) { return a.Str() == b.Str(); }
inline bool operator==(const CString& a, LPCWSTR b) { return a.Compare(b) == 0; }
inline bool operator==(LPCWSTR a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return !(a == b); }
inline bool operator!=(const CString& a, LPCWSTR b) { return !(a == b); }
inline bool operator!=(LPCWSTR a, const CString& b) { return !(a == b); }
inline bool operator<(const CString& a, const CString& b) { return a.Str() < b.Str(); }

inline CString operator+(const CString& a, const CString& b) { CString r(a); r += b; return r; }
inline CString operator+(CString&& a, const CString& b) { a += b; return std::move(a); }
inline CString operator+(const CString& a, LPCWSTR b) { CString r(a); r += b; return r; }
inline CString operator+(CString&& a, LPCWSTR b) { a += b; return std::move(a); }
inline CString operator+(LPCWSTR a, const CString& b) { CString r(a); r += b; return r; }
inline CString operator+(const CString& a, WCHAR b) { CString r(a); r += b; return r; }
inline CString operator+(CString&& a, WCHAR b) { a += b; return std::move(a); }
inline CString operator+(WCHAR a, const CString& b) { CString r(a); r += b; return r; }

template <>
struct std::hash<CString> {
    size_t operator()(const CString& s) const noexcept { return std::hash<CString::View>()(s.view()); }
};

// Length of a zero-terminated WCHAR text.
inline int WideLength(LPCWSTR psz)
{
    return psz ? static_cast<int>(std::char_traits<WCHAR>::length(psz)) : 0;
}

// The conversion rule of the C runtime's _wtoi: leading ASCII white space, an
// optional sign, then decimal digits up to the first other character; no digits
// give 0 and a value beyond the int range saturates at INT_MIN or INT_MAX.
FW_API int WideToInt(LPCWSTR psz);

// Extracts field iSubString of a text whose fields are separated by chSep.
// Returns FALSE, with rString empty, when the text has fewer fields.
FW_API BOOL AfxExtractSubString(CString& rString, LPCWSTR lpszFullString, int iSubString, WCHAR chSep = '\n');
