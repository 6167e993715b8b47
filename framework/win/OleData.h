// The OLE clipboard: a data source that offers blocks of global memory, a
// data object that reads what the clipboard offers, and a file over global
// memory for archives. The calling thread must have OLE (AfxOleInit, which
// these classes call themselves when needed).
#pragma once

#include "framework/base/Exceptions.h"
#include "framework/base/File.h"
#include "framework/base/Types.h"

#include <ole2.h>

#include <vector>

class FW_API COleException : public CException {
public:
    explicit COleException(HRESULT sc) : m_sc(sc) {}
    const char* What() const override;
    HRESULT m_sc;
};

// A file in a block of global memory that grows in steps of nGrowBytes, so
// the block's size is always a multiple of it. The file owns the block until
// Detach hands it over.
class FW_API CSharedFile : public CFile {
public:
    explicit CSharedFile(UINT nAllocFlags = GMEM_MOVEABLE, UINT nGrowBytes = 4096);
    ~CSharedFile() override;

    BOOL Open(LPCWSTR, UINT) override { return FALSE; }
    UINT Read(void* lpBuf, UINT nCount) override;
    // Raises CMemoryException when the block cannot grow.
    void Write(const void* lpBuf, UINT nCount) override;
    uint64_t GetLength() const override { return m_nFileSize; }
    uint64_t GetPosition() const override { return m_nPosition; }
    void Flush() override {}
    void Close() override;

    // Hands the block over; the file is empty afterwards.
    HGLOBAL Detach();
    // Reads (and, with bAllowGrow, writes) the given block, which the file now
    // owns; its length is the block's size.
    void SetHandle(HGLOBAL hGlobalMemory, BOOL bAllowGrow = TRUE);

private:
    void Free();

    UINT m_nAllocFlags;
    UINT m_nGrowBytes;
    BOOL m_bAllowGrow = TRUE;
    HGLOBAL m_hMem = nullptr;
    size_t m_nBufferSize = 0;
    size_t m_nFileSize = 0;
    size_t m_nPosition = 0;
};

// Offers blocks of global memory, one per clipboard format. Made with new:
// until SetClipboard succeeds the maker owns (and may delete) it; afterwards
// the clipboard does, and releases it when something else takes the
// clipboard.
class FW_API COleDataSource {
public:
    COleDataSource();
    COleDataSource(const COleDataSource&) = delete;
    COleDataSource& operator=(const COleDataSource&) = delete;
    virtual ~COleDataSource();

    // Takes ownership of the block; a second block of the same format
    // replaces the first.
    void CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal);
    // Puts the source on the clipboard; raises COleException when the
    // clipboard refuses it (the source then stays the maker's).
    void SetClipboard();

    // The source as the clipboard sees it (no reference added).
    IDataObject* GetInterface();

private:
    class DataObject;
    friend class DataObject;
    struct Entry {
        CLIPFORMAT cfFormat;
        HGLOBAL hGlobal;
    };
    std::vector<Entry> m_entries;
    DataObject* m_pDataObject;
};

// Reads what a data object (usually the clipboard) offers.
class FW_API COleDataObject {
public:
    COleDataObject() = default;
    COleDataObject(const COleDataObject&) = delete;
    COleDataObject& operator=(const COleDataObject&) = delete;
    ~COleDataObject();

    // Attaches to what the clipboard holds now; FALSE when that fails.
    BOOL AttachClipboard();
    void Attach(IDataObject* pDataObject, BOOL bAutoRelease = TRUE);
    void Release();

    // Whether the format is offered in global memory.
    BOOL IsDataAvailable(CLIPFORMAT cfFormat) const;
    // A copy of the format's data that the caller owns, or null.
    HGLOBAL GetGlobalData(CLIPFORMAT cfFormat) const;
    // A new file over a copy of the data that the caller deletes, or null.
    CFile* GetFileData(CLIPFORMAT cfFormat) const;

private:
    IDataObject* m_pDataObject = nullptr;
    BOOL m_bAutoRelease = TRUE;
};
