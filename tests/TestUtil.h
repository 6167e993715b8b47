// Helpers shared by the tests: byte strings written as hex, archives over
// memory, readable printing of framework strings.
#pragma once

#include "framework/base/Archive.h"
#include "framework/base/Convert.h"
#include "framework/base/File.h"
#include "framework/base/String.h"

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

// Runs fn on a thread with a stack of the given size (the Windows default for
// a host's thread is 1 MB).
void RunWithStack(size_t stackBytes, void (*fn)(void*), void* arg);
