/*
 * Implements two byte stores behind one interface, one over a C stdio stream and one over a
 * growing vector in memory. Each keeps its own position, which reading and writing share and
 * advance. A failed disk write, flush or close raises CArchiveException with that position, while
 * a read just returns a short count. In memory, Write goes through GetWriteRoom, which does all
 * the growing.
 */
#include "framework/base/File.h"

#include "framework/base/Convert.h"

#include <algorithm>
#include <cstring>

CFile::~CFile()
{
    if (m_pStream)
        std::fclose(m_pStream);
}

BOOL CFile::Open(LPCWSTR lpszFileName, UINT nOpenFlags)
{
    Close();
    bool write = (nOpenFlags & (modeWrite | modeReadWrite)) != 0;
    bool create = (nOpenFlags & modeCreate) != 0;
    // modeCreate counts only together with a write flag: modeWrite | modeCreate gives "wb", which
    // empties an existing file, while modeWrite alone gives "r+b", which fails when the file is
    // missing.
    const char* mode = write ? (create ? "wb" : "r+b") : "rb";
#ifdef _WIN32
    wchar_t wmode[4] = {0};
    for (int i = 0; mode[i]; ++i)
        wmode[i] = static_cast<wchar_t>(mode[i]);
    m_pStream = _wfopen(lpszFileName, wmode);
#else
    m_pStream = std::fopen(WideToUtf8(CString(lpszFileName)).c_str(), mode);
#endif
    m_nPosition = 0;
    return m_pStream ? TRUE : FALSE;
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    if (!m_pStream || nCount == 0)
        return 0;
    size_t n = std::fread(lpBuf, 1, nCount, m_pStream);
    m_nPosition += n;
    return static_cast<UINT>(n);
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    if (!m_pStream || std::fwrite(lpBuf, 1, nCount, m_pStream) != nCount)
        AfxThrowArchiveException(CArchiveException::generic, static_cast<int64_t>(m_nPosition));
    m_nPosition += nCount;
}

BYTE* CFile::GetWriteRoom(size_t)
{
    return nullptr;
}

uint64_t CFile::GetLength() const
{
    if (!m_pStream)
        return 0;
    long here = std::ftell(m_pStream);
    if (here < 0 || std::fseek(m_pStream, 0, SEEK_END) != 0)
        return 0;
    long end = std::ftell(m_pStream);
    std::fseek(m_pStream, here, SEEK_SET);
    return end < 0 ? 0 : static_cast<uint64_t>(end);
}

uint64_t CFile::GetPosition() const
{
    return m_nPosition;
}

void CFile::Flush()
{
    if (m_pStream && std::fflush(m_pStream) != 0)
        AfxThrowArchiveException(CArchiveException::generic, static_cast<int64_t>(m_nPosition));
}

void CFile::Close()
{
    if (m_pStream) {
        std::FILE* stream = m_pStream;
        // Cleared before fclose, which ends the stream even when it fails, so that after the throw
        // below the destructor does not close it again.
        m_pStream = nullptr;
        if (std::fclose(stream) != 0)
            AfxThrowArchiveException(CArchiveException::generic, static_cast<int64_t>(m_nPosition));
    }
}

CMemFile::CMemFile(const BYTE* data, size_t size)
    : m_data(data, data + size)
{
}

UINT CMemFile::Read(void* lpBuf, UINT nCount)
{
    // The position never passes the size, so this cannot wrap.
    size_t left = m_data.size() - m_nPosition;
    size_t n = nCount < left ? nCount : left;
    if (n)
        std::memcpy(lpBuf, m_data.data() + m_nPosition, n);
    m_nPosition += n;
    return static_cast<UINT>(n);
}

void CMemFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount)
        std::memcpy(GetWriteRoom(nCount), lpBuf, nCount);
}

BYTE* CMemFile::GetWriteRoom(size_t nBytes)
{
    constexpr size_t kRoomBeyond = 4096;
    // The vector grows geometrically, its bytes moved in one copy (its own
    // growth moves them one by one, as for any allocator not the standard
    // one); the bytes it adds are not zeroed (FwUnfilledAllocator), so each
    // is written once.
    const size_t end = m_nPosition + nBytes;
    if (end > m_data.capacity()) {
        // From capacity 0, a request for 100 bytes reserves 4196; from capacity 10000, an end of
        // 12000 reserves 20000.
        CByteVector grown;
        // Room beyond, so that the short fields an archive writes after a
        // large record of known size do not move the record once more.
        grown.reserve(std::max(end + kRoomBeyond, 2 * m_data.capacity()));
        grown.resize(m_data.size());
        if (!m_data.empty())
            std::memcpy(grown.data(), m_data.data(), m_data.size());
        m_data.swap(grown);
    }
    if (end > m_data.size())
        m_data.resize(end);
    // Taken after any growth, which moves the bytes; the pointer holds only until the next one.
    BYTE* p = m_data.data() + m_nPosition;
    m_nPosition = end;
    return p;
}
