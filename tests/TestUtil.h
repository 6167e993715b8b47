// Helpers shared by the tests: byte strings written as hex, archives over
// memory, readable printing of framework strings.
#pragma once

#include "framework/base/Archive.h"
#include "framework/base/Convert.h"
#include "framework/base/Exceptions.h"
#include "framework/base/File.h"
#include "framework/base/String.h"
#include "model/MenuSettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline void PrintTo(const CString& s, std::ostream* os)
{
    *os << '"' << WideToUtf8(s) << '"';
}

// The settings by name, so that a failed comparison shows which differ.
inline void PrintTo(const CMenuSettings& settings, std::ostream* os)
{
    *os << "{";
    ForEachSetting(settings, [os](const auto& row, const auto& value) {
        *os << " " << row.pszName << "=";
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, CString>)
            PrintTo(value, os);
        else
            *os << value;
    });
    *os << " }";
}

// The settings of a new object, written out.
inline CMenuSettings DefaultSettings()
{
    return {.m_strFontName = _T("Arial"), .m_nFontSize = 10, .m_nReserved1 = 0,
            .m_clrText = 0xFFFFFF, .m_clrTextHover = 0x000000, .m_clrBackground = 0x424242,
            .m_clrBackgroundHover = 0xA9A9A9, .m_nFontStyle = 0, .m_nReserved2 = 2,
            .m_nPaddingLeft = 20, .m_nPaddingTop = 10, .m_nPaddingRight = 20, .m_nPaddingBottom = 10,
            .m_nAnimation = 1, .m_nDuration = 200, .m_nEasing = 0, .m_nReserved3 = 0x424242};
}

// "FF FE 01" -> {0xFF, 0xFE, 0x01}; blanks and commas are ignored.
inline Bytes Hex(const char* text)
{
    Bytes out;
    int nibble = -1;
    for (const char* p = text; *p; ++p) {
        int v;
        if (*p >= '0' && *p <= '9')
            v = *p - '0';
        else if (*p >= 'A' && *p <= 'F')
            v = *p - 'A' + 10;
        else if (*p >= 'a' && *p <= 'f')
            v = *p - 'a' + 10;
        else
            continue;
        if (nibble < 0) {
            nibble = v;
        } else {
            out.push_back(static_cast<uint8_t>(nibble * 16 + v));
            nibble = -1;
        }
    }
    return out;
}

inline std::string ToHex(const Bytes& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i)
            out += ' ';
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

inline CString U8(const char* utf8)
{
    return Utf8ToWide(utf8);
}

// The bytes that obj.Serialize writes into a storing archive.
template <class T>
Bytes Store(T& obj)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        obj.Serialize(ar);
        ar.Close();
    }
    return Bytes(file.Data().begin(), file.Data().end());
}

// Loads obj from bytes with a loading archive; returns how many bytes were read.
template <class T>
int64_t Load(const Bytes& bytes, T& obj)
{
    CMemFile file(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load);
    obj.Serialize(ar);
    return ar.GetPosition();
}

// Expects statement to raise CArchiveException with this cause (a
// CArchiveException::Cause) at this archive offset.
#define EXPECT_ARCHIVE_ERROR(statement, cause, offset)                                              \
    do {                                                                                            \
        try {                                                                                       \
            statement;                                                                              \
            ADD_FAILURE() << "no CArchiveException from " #statement;                               \
        } catch (const CArchiveException& archiveError_) {                                          \
            EXPECT_EQ(archiveError_.m_cause, cause) << #statement;                                  \
            EXPECT_EQ(archiveError_.m_nOffset, static_cast<int64_t>(offset)) << #statement;         \
        }                                                                                           \
    } while (0)

// Runs fn on a thread with a stack of the given size (the Windows default for
// a host's thread is 1 MB).
void RunWithStack(size_t stackBytes, void (*fn)(void*), void* arg);
