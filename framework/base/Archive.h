// CArchive: the binary encodings of stored records over a CFile or CMemFile.
// Numbers are little-endian. Counts use 2 bytes below 0xFFFF, else FF FF and
// 4 bytes, else FF FF FF FF FF FF and 8 bytes. Strings are written wide: the
// tag FF FE FF, a length in code units (1 byte below 0xFF, else FF + 2 bytes
// below 0xFFFE, else FF FF FF + 4 bytes, else FF FF FF FF FF FF FF + 8 bytes),
// then UTF-16LE. Reading also accepts narrow strings (no tag, ANSI bytes).
#pragma once

#include "framework/base/File.h"
#include "framework/base/String.h"

#include <cstdint>
#include <cstring>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

class FW_API CArchive {
public:
    enum Mode : UINT { store = 0, load = 1 };

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;
    // Flushes a storing archive that was not closed; a failure there is lost,
    // so callers that must know call Close().
    ~CArchive();

    BOOL IsLoading() const { return m_nMode == load; }
    BOOL IsStoring() const { return m_nMode == store; }
    // Writes out what is buffered (storing) and detaches from the file.
    void Close();
    void Flush();

    // Raw bytes. Read returns how many were read (fewer at the end of the data).
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);

    // Integers of 1, 2, 4 or 8 bytes, little-endian.
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    CArchive& operator<<(T value)
    {
        BYTE bytes[sizeof(T)];
        PutNumber(bytes, value);
        if (m_nWriteLim - m_nCur >= sizeof(T)) {
            std::memcpy(m_pBuf + m_nCur, bytes, sizeof(T));
            m_nCur += sizeof(T);
        } else {
            WriteBytes(bytes, sizeof(T));
        }
        return *this;
    }
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    CArchive& operator>>(T& value)
    {
        BYTE bytes[sizeof(T)];
        if (m_nLim - m_nCur >= sizeof(T)) {
            std::memcpy(bytes, m_pBuf + m_nCur, sizeof(T));
            m_nCur += sizeof(T);
        } else {
            ReadExact(bytes, sizeof(T));
        }
        uint64_t u = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            u |= static_cast<uint64_t>(bytes[i]) << (8 * i);
        value = static_cast<T>(static_cast<std::make_unsigned_t<T>>(u));
        return *this;
    }

    CArchive& operator<<(const CString& s);
    CArchive& operator<<(LPCWSTR psz);
    CArchive& operator>>(CString& s);

    void WriteCount(uint64_t nCount);
    uint64_t ReadCount();

    // A record whose size is known before it is written: room for exactly
    // nBytes in one piece (in the buffer, in the file's own bytes when the
    // buffer cannot hold them, else in the buffer grown for them), written
    // through the pointer and then committed, with no check per field.
    BYTE* GetWriteRoom(size_t nBytes);
    void CommitWrite(size_t nBytes);

    // The encodings of counts and strings written through a pointer, which
    // the operators above use too: the bytes each takes, and the writer,
    // which returns the end of what it wrote.
    static constexpr size_t CountBytes(uint64_t nCount)
    {
        return nCount < 0xFFFF ? 2 : nCount < 0xFFFFFFFF ? 6 : 14;
    }
    static BYTE* PutCount(BYTE* p, uint64_t nCount);
    static constexpr uint64_t StringBytes(uint64_t nLength)
    {
        return 2 * nLength + (nLength < 0xFF ? 4 : nLength < 0xFFFE ? 6 : nLength < 0xFFFFFFFF ? 10 : 18);
    }
    static BYTE* PutString(BYTE* p, const CString& s)
    {
        const size_t nLength = static_cast<size_t>(s.GetLength());
        if (nLength >= 0xFF)
            return PutLongString(p, s);
        p = PutNumber(p, 0x00FFFEFFu | static_cast<uint32_t>(nLength) << 24);
        CopyShortBytes(p, s.GetString(), 2 * nLength);
        return p + 2 * nLength;
    }
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    static BYTE* PutNumber(BYTE* p, T value)
    {
        auto u = static_cast<std::make_unsigned_t<T>>(value);
        for (size_t i = 0; i < sizeof(T); ++i)
            p[i] = static_cast<BYTE>(static_cast<uint64_t>(u) >> (8 * i));
        return p + sizeof(T);
    }

    // Bytes from the start of the archive's data to the read or write position.
    int64_t GetPosition() const;
    // Bytes left to load.
    uint64_t GetRemaining() const;
    // Raises CArchiveException(endOfFile) unless at least nBytes remain. Loaders
    // call it before allocating for a count or a length read from the data.
    void EnsureRemaining(uint64_t nBytes) const;
    // Raises CArchiveException(endOfFile) at the end of the data.
    [[noreturn]] void ThrowEndOfFile() const;

    // Depth of the record being read or written, kept by nested records.
    int& Nesting() { return m_nNesting; }

private:
    void ReadExact(void* lpBuf, size_t n);
    void WriteBytes(const void* lpBuf, size_t n);
    void FillBuffer();
    void CheckLoading() const;
    void CheckStoring() const;
    uint64_t ReadStringLengthTail(uint16_t first);
    static BYTE* PutTiered(BYTE* p, uint64_t n, uint64_t nTwoByteLimit);
    static BYTE* PutStringHead(BYTE* p, uint64_t nLength);
    static BYTE* PutLongString(BYTE* p, const CString& s);
    // The C library's copy, never expanded inline: for a length the compiler
    // knows to be below a few hundred bytes it emits "rep movs" instead,
    // which takes longer to start than the short strings of a record take
    // to copy.
    static void CopyBytes(void* pTo, const void* pFrom, size_t nBytes);
    // The copy of a short string's code units (below 510 bytes), inline: in
    // blocks of sixteen bytes, the last one overlapping the one before, and
    // below sixteen in two moves of eight, four or two that overlap. A
    // record's strings are a few dozen bytes each, where the call into the C
    // library and its choice of a method by the length took longer than the
    // copy.
    static void CopyShortBytes(BYTE* pTo, const void* pFrom, size_t nBytes)
    {
        const auto* from = static_cast<const BYTE*>(pFrom);
#if defined(__SSE2__)
        if (nBytes >= 16) {
            const auto block = [](const BYTE* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
            // Loaded before the blocks are stored, as a copy through memcpy
            // would be, whatever the two places.
            const __m128i last = block(from + nBytes - 16);
            for (size_t at = 0; at + 16 < nBytes; at += 16)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(pTo + at), block(from + at));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pTo + nBytes - 16), last);
            return;
        }
#else
        if (nBytes >= 16) {
            CopyBytes(pTo, pFrom, nBytes);
            return;
        }
#endif
        const auto move = [pTo, from, nBytes](auto word) {
            decltype(word) head, tail;
            std::memcpy(&head, from, sizeof head);
            std::memcpy(&tail, from + nBytes - sizeof tail, sizeof tail);
            std::memcpy(pTo, &head, sizeof head);
            std::memcpy(pTo + nBytes - sizeof tail, &tail, sizeof tail);
        };
        if (nBytes >= 8)
            move(uint64_t{});
        else if (nBytes >= 4)
            move(uint32_t{});
        else if (nBytes >= 2)
            move(uint16_t{});
    }
    void WriteBuffered();

    CFile* m_pFile;
    UINT m_nMode;
    BYTE* m_pBuf;
    size_t m_nBufSize;
    // The inline paths of the number operators test only these: m_nLim is 0
    // unless loading, m_nWriteLim is 0 unless storing, and both are 0 once
    // the archive is closed, so those paths need no check of the mode.
    size_t m_nCur = 0;      // next byte in the buffer
    size_t m_nLim = 0;      // end of valid bytes (loading)
    size_t m_nWriteLim = 0; // end of the room for bytes (storing)
    uint64_t m_nBase;    // file position of the buffer's first byte
    uint64_t m_nLength;  // length of the data when loading
    int m_nNesting = 0;
    bool m_bRoomInFile = false; // the room last made is the file's
};
