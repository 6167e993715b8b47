#include "framework/base/Archive.h"

#include "framework/base/Convert.h"

#include <cstring>
#include <new>

[[gnu::noinline]] void CArchive::CopyBytes(void* pTo, const void* pFrom, size_t nBytes)
{
    std::memcpy(pTo, pFrom, nBytes);
}

namespace {

// A loaded text replaces the target's: in its block when that is large
// enough, else made at its exact length and moved in (assigning would first
// grow the block to twice the old capacity and check for overlap).
void AssignLoaded(CString& s, const WCHAR* pch, size_t nLength)
{
    CString::Storage& str = s.Str();
    if (nLength <= str.capacity())
        str.assign(pch, nLength);
    else
        str = CString::Storage(pch, nLength);
}

} // namespace

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize)
    : m_pFile(pFile), m_nMode(nMode), m_nBufSize(nBufSize < 256 ? 256 : static_cast<size_t>(nBufSize))
{
    m_pBuf = static_cast<BYTE*>(::operator new(m_nBufSize, std::nothrow));
    if (!m_pBuf)
        AfxThrowMemoryException();
    m_nBase = m_pFile->GetPosition();
    m_nLength = IsLoading() ? m_pFile->GetLength() : 0;
    m_nWriteLim = IsStoring() ? m_nBufSize : 0;
}

CArchive::~CArchive()
{
    if (m_pFile && IsStoring()) {
        try {
            Flush();
        } catch (const CException&) {
        }
    }
    ::operator delete(m_pBuf);
}

void CArchive::Close()
{
    if (m_pFile && IsStoring())
        Flush();
    // The unread rest of the buffer is dropped, so that nothing is read or
    // written through the inline paths after closing.
    m_nBase += m_nCur;
    m_nCur = m_nLim = m_nWriteLim = 0;
    m_pFile = nullptr;
}

void CArchive::Flush()
{
    if (!m_pFile || !IsStoring())
        return;
    WriteBuffered();
    m_pFile->Flush();
}

// Hands the buffered bytes to the file, in pieces that its UINT counts hold
// (a buffer grown for a record may be larger).
void CArchive::WriteBuffered()
{
    for (size_t done = 0; done < m_nCur;) {
        const size_t chunk = m_nCur - done > 0x40000000 ? 0x40000000 : m_nCur - done;
        m_pFile->Write(m_pBuf + done, static_cast<UINT>(chunk));
        done += chunk;
    }
    m_nBase += m_nCur;
    m_nCur = 0;
}

BYTE* CArchive::GetWriteRoom(size_t nBytes)
{
    CheckStoring();
    m_bRoomInFile = false;
    if (m_nWriteLim - m_nCur >= nBytes)
        return m_pBuf + m_nCur;
    WriteBuffered();
    if (nBytes > m_nBufSize) {
        // Written straight into a memory file: no copy through the buffer.
        if (BYTE* pRoom = m_pFile->GetWriteRoom(nBytes)) {
            m_bRoomInFile = true;
            return pRoom;
        }
        auto* pBuf = static_cast<BYTE*>(::operator new(nBytes, std::nothrow));
        if (!pBuf)
            AfxThrowMemoryException();
        ::operator delete(m_pBuf);
        m_pBuf = pBuf;
        m_nBufSize = m_nWriteLim = nBytes;
    }
    return m_pBuf;
}

int64_t CArchive::GetPosition() const
{
    return static_cast<int64_t>(m_nBase + m_nCur);
}

void CArchive::CommitWrite(size_t nBytes)
{
    if (m_bRoomInFile) {
        m_nBase += nBytes;
        m_bRoomInFile = false;
    } else {
        m_nCur += nBytes;
    }
}

uint64_t CArchive::GetRemaining() const
{
    uint64_t pos = m_nBase + m_nCur;
    return m_nLength > pos ? m_nLength - pos : 0;
}

void CArchive::ThrowEndOfFile() const
{
    AfxThrowArchiveException(CArchiveException::endOfFile, static_cast<int64_t>(m_nLength));
}

void CArchive::EnsureRemaining(uint64_t nBytes) const
{
    if (nBytes > GetRemaining())
        ThrowEndOfFile();
}

void CArchive::CheckLoading() const
{
    if (!IsLoading() || !m_pFile)
        AfxThrowArchiveException(CArchiveException::writeOnly, GetPosition());
}

void CArchive::CheckStoring() const
{
    if (!IsStoring() || !m_pFile)
        AfxThrowArchiveException(CArchiveException::readOnly, GetPosition());
}

void CArchive::FillBuffer()
{
    m_nBase += m_nLim;
    m_nCur = 0;
    m_nLim = m_pFile->Read(m_pBuf, static_cast<UINT>(m_nBufSize));
}

void CArchive::ReadExact(void* lpBuf, size_t n)
{
    CheckLoading();
    auto* out = static_cast<BYTE*>(lpBuf);
    while (n) {
        if (m_nCur == m_nLim) {
            if (n >= m_nBufSize) {
                // Large reads bypass the buffer.
                m_nBase += m_nLim;
                m_nCur = m_nLim = 0;
                size_t got = 0;
                while (got < n) {
                    UINT chunk = static_cast<UINT>(n - got > 0x40000000 ? 0x40000000 : n - got);
                    UINT r = m_pFile->Read(out + got, chunk);
                    m_nBase += r;
                    got += r;
                    if (r < chunk)
                        ThrowEndOfFile();
                }
                return;
            }
            FillBuffer();
            if (m_nLim == 0)
                ThrowEndOfFile();
        }
        size_t take = m_nLim - m_nCur < n ? m_nLim - m_nCur : n;
        std::memcpy(out, m_pBuf + m_nCur, take);
        m_nCur += take;
        out += take;
        n -= take;
    }
}

UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    CheckLoading();
    size_t left = GetRemaining();
    UINT n = nMax < left ? nMax : static_cast<UINT>(left);
    ReadExact(lpBuf, n);
    return n;
}

void CArchive::WriteBytes(const void* lpBuf, size_t n)
{
    CheckStoring();
    const auto* in = static_cast<const BYTE*>(lpBuf);
    while (n) {
        if (m_nCur == m_nBufSize)
            WriteBuffered();
        size_t take = m_nBufSize - m_nCur < n ? m_nBufSize - m_nCur : n;
        std::memcpy(m_pBuf + m_nCur, in, take);
        m_nCur += take;
        in += take;
        n -= take;
    }
}

void CArchive::Write(const void* lpBuf, UINT nMax)
{
    WriteBytes(lpBuf, nMax);
}

// The tiered number that counts and string lengths share: two bytes below
// nTwoByteLimit, else FF FF and four bytes below 0xFFFFFFFF, else FF FF FF FF
// and eight bytes.
BYTE* CArchive::PutTiered(BYTE* p, uint64_t n, uint64_t nTwoByteLimit)
{
    if (n < nTwoByteLimit)
        return PutNumber(p, static_cast<uint16_t>(n));
    p = PutNumber(p, static_cast<uint16_t>(0xFFFF));
    if (n < 0xFFFFFFFF)
        return PutNumber(p, static_cast<uint32_t>(n));
    p = PutNumber(p, static_cast<uint32_t>(0xFFFFFFFF));
    return PutNumber(p, n);
}

BYTE* CArchive::PutCount(BYTE* p, uint64_t nCount)
{
    return PutTiered(p, nCount, 0xFFFF);
}

void CArchive::WriteCount(uint64_t nCount)
{
    BYTE bytes[CountBytes(UINT64_MAX)];
    WriteBytes(bytes, static_cast<size_t>(PutCount(bytes, nCount) - bytes));
}

uint64_t CArchive::ReadCount()
{
    uint16_t w;
    *this >> w;
    if (w != 0xFFFF)
        return w;
    uint32_t d;
    *this >> d;
    if (d != 0xFFFFFFFF)
        return d;
    uint64_t q;
    *this >> q;
    return q;
}

CArchive& CArchive::operator<<(LPCWSTR psz)
{
    return *this << CString(psz);
}

BYTE* CArchive::PutStringHead(BYTE* p, uint64_t nLength)
{
    // The usual short string's 4-byte head is stored as one number (a head
    // built byte by byte and then copied stalls on reading back what was
    // just stored).
    if (nLength < 0xFF)
        return PutNumber(p, 0x00FFFEFFu | static_cast<uint32_t>(nLength) << 24);
    return PutTiered(PutNumber(p, 0xFFFFFEFFu), nLength, 0xFFFE);
}

// The code units are UTF-16LE as they stand in memory on the little-endian
// machines we build for.
BYTE* CArchive::PutLongString(BYTE* p, const CString& s)
{
    const size_t nBytes = 2 * static_cast<size_t>(s.GetLength());
    p = PutStringHead(p, static_cast<uint64_t>(s.GetLength()));
    CopyBytes(p, s.GetString(), nBytes);
    return p + nBytes;
}

CArchive& CArchive::operator<<(const CString& s)
{
    const uint64_t nLength = static_cast<uint64_t>(s.GetLength());
    const uint64_t nBytes = StringBytes(nLength);
    if (m_nWriteLim - m_nCur >= nBytes) {
        m_nCur = static_cast<size_t>(PutString(m_pBuf + m_nCur, s) - m_pBuf);
        return *this;
    }
    BYTE head[18]; // the longest head
    WriteBytes(head, static_cast<size_t>(PutStringHead(head, nLength) - head));
    WriteBytes(s.GetString(), static_cast<size_t>(nLength) * 2);
    return *this;
}

uint64_t CArchive::ReadStringLengthTail(uint16_t first)
{
    if (first < 0xFFFF)
        return first;
    uint32_t d;
    *this >> d;
    if (d < 0xFFFFFFFF)
        return d;
    uint64_t q;
    *this >> q;
    return q;
}

CArchive& CArchive::operator>>(CString& s)
{
    // The usual short wide string, head and text in the buffer: one check.
    if (m_nLim - m_nCur >= 4) {
        const BYTE* p = m_pBuf + m_nCur;
        const size_t nBytes = 2 * static_cast<size_t>(p[3]);
        if (p[0] == 0xFF && p[1] == 0xFE && p[2] == 0xFF && p[3] < 0xFF && m_nLim - m_nCur - 4 >= nBytes &&
            m_nCur % alignof(WCHAR) == 0) {
            AssignLoaded(s, reinterpret_cast<const WCHAR*>(p + 4), nBytes / 2);
            m_nCur += 4 + nBytes;
            return *this;
        }
    }
    uint8_t b;
    *this >> b;
    bool wide = false;
    uint64_t len;
    if (b < 0xFF) {
        len = b;
    } else {
        uint16_t w;
        *this >> w;
        if (w == 0xFFFE) {
            wide = true;
            *this >> b;
            if (b < 0xFF) {
                len = b;
            } else {
                *this >> w;
                len = ReadStringLengthTail(w);
            }
        } else {
            len = ReadStringLengthTail(w);
        }
    }
    if (wide) {
        if (len > GetRemaining() / 2)
            ThrowEndOfFile();
        const size_t nBytes = static_cast<size_t>(len) * 2;
        // Usually the whole text is in the buffer, on a code-unit boundary:
        // it is then copied once, into the target, with nothing zero-filled.
        if (m_nLim - m_nCur >= nBytes && m_nCur % alignof(WCHAR) == 0) {
            AssignLoaded(s, reinterpret_cast<const WCHAR*>(m_pBuf + m_nCur), static_cast<size_t>(len));
            m_nCur += nBytes;
            return *this;
        }
        CString text;
        text.Str().resize(static_cast<size_t>(len));
        ReadExact(text.Str().data(), static_cast<size_t>(len) * 2);
        s = std::move(text);
    } else {
        EnsureRemaining(len);
        std::vector<char, FwAllocator<char>> bytes(static_cast<size_t>(len));
        ReadExact(bytes.data(), bytes.size());
        s = AnsiToWide(bytes.data(), bytes.size());
    }
    return *this;
}
