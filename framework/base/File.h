// Byte stores that archives read and write: CMemFile (memory) and CFile (a
// disk file). Both know their length, so an archive can tell how many bytes
// remain before it allocates for a count or a length.
#pragma once

#include "framework/base/Allocator.h"
#include "framework/base/String.h"

#include <cstdint>
#include <cstdio>
#include <new>
#include <utility>
#include <vector>

// The allocator of a CMemFile's bytes: the framework's blocks, with the bytes
// that growing adds left unwritten (rather than zeroed), since the file
// writes them next.
template <class T>
struct FwUnfilledAllocator : FwAllocator<T> {
    template <class U>
    struct rebind {
        using other = FwUnfilledAllocator<U>;
    };
    FwUnfilledAllocator() noexcept = default;
    template <class U>
    FwUnfilledAllocator(const FwUnfilledAllocator<U>&) noexcept
    {
    }
    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using CByteVector = std::vector<BYTE, FwUnfilledAllocator<BYTE>>;

class FW_API CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        modeCreate = 0x1000,
    };

    CFile() = default;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    virtual ~CFile();

    // Opens a disk file: modeRead, or modeWrite | modeCreate to create or truncate.
    virtual BOOL Open(LPCWSTR lpszFileName, UINT nOpenFlags);
    // Reads up to nCount bytes; returns how many were read (0 at the end).
    virtual UINT Read(void* lpBuf, UINT nCount);
    // Writes all nCount bytes; raises CArchiveException(generic) on failure.
    virtual void Write(const void* lpBuf, UINT nCount);
    // Room for nBytes at the position, to be written in place and counted as
    // written at once; null where the file keeps no bytes of its own (a disk
    // file), so that the caller writes them through Write.
    virtual BYTE* GetWriteRoom(size_t nBytes);
    virtual uint64_t GetLength() const;
    virtual uint64_t GetPosition() const;
    virtual void Flush();
    virtual void Close();

private:
    std::FILE* m_pStream = nullptr;
    uint64_t m_nPosition = 0;
};

class FW_API CMemFile : public CFile {
public:
    CMemFile() = default;
    // Reads from a copy of the given bytes.
    CMemFile(const BYTE* data, size_t size);

    BOOL Open(LPCWSTR, UINT) override { return FALSE; }
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    BYTE* GetWriteRoom(size_t nBytes) override;
    uint64_t GetLength() const override { return m_data.size(); }
    uint64_t GetPosition() const override { return m_nPosition; }
    void Flush() override {}
    void Close() override {}

    // Moves the read and write position back to the first byte.
    void SeekToBegin() { m_nPosition = 0; }
    const CByteVector& Data() const { return m_data; }

private:
    CByteVector m_data;
    size_t m_nPosition = 0;
};
