/*
 * Moves blocks of global memory to and from the OLE clipboard. On the offering side a source keeps
 * one block per format, and its inner data object hands out a fresh copy for each request, so the
 * cached blocks stay with the source. On the reading side a wrapper asks an attached data object
 * for a format and gives the caller a block, or a CSharedFile over one, to own. Ownership of the
 * source passes to the clipboard once SetClipboard succeeds, after which the last reference
 * deletes source and data object together.
 */
#include "framework/win/OleData.h"

#include "framework/win/App.h"

#include <shlobj.h>

#include <cstring>
#include <new>

// The text is the same for every failure; the particular HRESULT stays in m_sc.
const char* COleException::What() const
{
    return "the clipboard operation failed";
}

namespace {

// A copy of the block (its whole size), or null.
HGLOBAL CopyGlobal(HGLOBAL hSource)
{
    // A null handle and a block of size zero both end here with null, so callers can't tell them
    // from a failed allocation.
    SIZE_T nSize = hSource ? GlobalSize(hSource) : 0;
    if (!nSize)
        return nullptr;
    HGLOBAL hCopy = GlobalAlloc(GMEM_MOVEABLE, nSize);
    if (!hCopy)
        return nullptr;
    const void* pFrom = GlobalLock(hSource);
    void* pTo = GlobalLock(hCopy);
    // Movable memory has no fixed address, so both blocks are locked for the copy. Each is
    // unlocked only if its own lock succeeded, and a copy that was never filled is freed below.
    if (pFrom && pTo)
        std::memcpy(pTo, pFrom, nSize);
    if (pTo)
        GlobalUnlock(hCopy);
    if (pFrom)
        GlobalUnlock(hSource);
    if (!pFrom || !pTo) {
        GlobalFree(hCopy);
        return nullptr;
    }
    return hCopy;
}

// The one format description used for offering, querying and fetching: content aspect, all of the
// data (index -1), in global memory. COleDataSource::DataObject::Find accepts just this shape, so
// the two must change together.
FORMATETC GlobalFormat(CLIPFORMAT cfFormat)
{
    return FORMATETC{cfFormat, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

} // namespace

// --- CSharedFile -----------------------------------------------------------------

CSharedFile::CSharedFile(UINT nAllocFlags, UINT nGrowBytes)
    : m_nAllocFlags(nAllocFlags), m_nGrowBytes(nGrowBytes ? nGrowBytes : 4096)
{
}

CSharedFile::~CSharedFile()
{
    Free();
}

// Leaves the object as an empty file that can be written again, since Write allocates a new block
// when m_hMem is null.
void CSharedFile::Free()
{
    if (m_hMem)
        GlobalFree(m_hMem);
    m_hMem = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
}

void CSharedFile::Close()
{
    Free();
}

UINT CSharedFile::Read(void* lpBuf, UINT nCount)
{
    if (m_nPosition >= m_nFileSize || !m_hMem)
        return 0;
    // Cuts the request down to what is left: with a length of 10 and a position of 8, asking for 5
    // bytes copies 2 and returns 2.
    size_t n = m_nFileSize - m_nPosition < nCount ? m_nFileSize - m_nPosition : nCount;
    const BYTE* pData = static_cast<const BYTE*>(GlobalLock(m_hMem));
    if (!pData)
        return 0;
    std::memcpy(lpBuf, pData + m_nPosition, n);
    GlobalUnlock(m_hMem);
    m_nPosition += n;
    return static_cast<UINT>(n);
}

void CSharedFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    size_t nEnd = m_nPosition + nCount;
    if (nEnd > m_nBufferSize) {
        if (!m_bAllowGrow)
            AfxThrowMemoryException();
        // Rounds the needed end up to whole growth steps. With steps of 4096, writing 200 bytes at
        // position 4000 gives an end of 4200 and a buffer of 8192.
        size_t nNewSize = (nEnd + m_nGrowBytes - 1) / m_nGrowBytes * m_nGrowBytes;
        HGLOBAL hNew = m_hMem ? GlobalReAlloc(m_hMem, nNewSize, m_nAllocFlags)
                              : GlobalAlloc(m_nAllocFlags, nNewSize);
        // A failed GlobalReAlloc leaves the old block valid. Because m_hMem is assigned only after
        // this check, the file still owns its earlier contents when the exception leaves.
        if (!hNew)
            AfxThrowMemoryException();
        m_hMem = hNew;
        m_nBufferSize = nNewSize;
    }
    BYTE* pData = static_cast<BYTE*>(GlobalLock(m_hMem));
    if (!pData)
        AfxThrowMemoryException();
    std::memcpy(pData + m_nPosition, lpBuf, nCount);
    GlobalUnlock(m_hMem);
    m_nPosition = nEnd;
    // The length grows only when the write passes the old end; overwriting bytes inside the file
    // leaves it as it was.
    if (nEnd > m_nFileSize)
        m_nFileSize = nEnd;
}

HGLOBAL CSharedFile::Detach()
{
    // Clears the members without freeing, so the destructor has nothing to release and the caller
    // must free the block.
    HGLOBAL hMem = m_hMem;
    m_hMem = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
    return hMem;
}

void CSharedFile::SetHandle(HGLOBAL hGlobalMemory, BOOL bAllowGrow)
{
    Free();
    m_hMem = hGlobalMemory;
    // GlobalSize can report more than was once asked for, because allocations may be rounded up,
    // so the length can include trailing bytes that hold no data.
    m_nBufferSize = m_nFileSize = hGlobalMemory ? GlobalSize(hGlobalMemory) : 0;
    m_bAllowGrow = bAllowGrow;
}

// --- COleDataSource --------------------------------------------------------------

class COleDataSource::DataObject : public IDataObject {
public:
    // Keeps a plain pointer to the source, which owns this object and deletes it in its
    // destructor. Neither can outlive the other.
    explicit DataObject(COleDataSource* pSource) : m_pSource(pSource) {}
    virtual ~DataObject() = default;

    // The maker deletes the source until the clipboard has it; from then on
    // the last release does.
    BOOL m_bOwnedByClipboard = FALSE;
    ULONG m_cRef = 0;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDataObject)) {
            *ppv = static_cast<IDataObject*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_cRef; }
    STDMETHODIMP_(ULONG) Release() override
    {
        // The count is kept in a local because the delete below destroys this object too; no
        // member may be touched after it.
        ULONG cRef = --m_cRef;
        if (cRef == 0 && m_bOwnedByClipboard)
            delete m_pSource; // and with it this object
        return cRef;
    }

    STDMETHODIMP GetData(FORMATETC* pFormat, STGMEDIUM* pMedium) override
    {
        if (!pFormat || !pMedium)
            return E_INVALIDARG;
        const Entry* pEntry = Find(pFormat);
        if (!pEntry)
            return DV_E_FORMATETC;
        // The receiver gets its own block. The null pUnkForRelease set below tells it that it must
        // free the block itself.
        HGLOBAL hCopy = CopyGlobal(pEntry->hGlobal);
        if (!hCopy)
            return E_OUTOFMEMORY;
        pMedium->tymed = TYMED_HGLOBAL;
        pMedium->hGlobal = hCopy;
        pMedium->pUnkForRelease = nullptr;
        return S_OK;
    }
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryGetData(FORMATETC* pFormat) override
    {
        return pFormat && Find(pFormat) ? S_OK : DV_E_FORMATETC;
    }
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC* pFormatOut) override
    {
        if (pFormatOut)
            pFormatOut->ptd = nullptr;
        return DATA_S_SAMEFORMATETC;
    }
    STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppEnum) override
    {
        if (!ppEnum)
            return E_POINTER;
        *ppEnum = nullptr;
        if (dwDirection != DATADIR_GET)
            return E_NOTIMPL;
        // SHCreateStdEnumFmtEtc copies the array, so the local vector may go when this returns.
        std::vector<FORMATETC> formats;
        for (const Entry& entry : m_pSource->m_entries)
            formats.push_back(GlobalFormat(entry.cfFormat));
        return SHCreateStdEnumFmtEtc(static_cast<UINT>(formats.size()), formats.data(), ppEnum);
    }
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    const Entry* Find(const FORMATETC* pFormat) const
    {
        // tymed is a set of bits: a caller that accepts TYMED_HGLOBAL or TYMED_ISTREAM still
        // matches, while one that accepts just a stream does not.
        if (!(pFormat->tymed & TYMED_HGLOBAL) || pFormat->dwAspect != DVASPECT_CONTENT || pFormat->lindex != -1)
            return nullptr;
        for (const Entry& entry : m_pSource->m_entries) {
            if (entry.cfFormat == pFormat->cfFormat)
                return &entry;
        }
        return nullptr;
    }

    COleDataSource* m_pSource;
};

COleDataSource::COleDataSource()
    : m_pDataObject(new DataObject(this))
{
}

COleDataSource::~COleDataSource()
{
    for (const Entry& entry : m_entries)
        GlobalFree(entry.hGlobal);
    delete m_pDataObject;
}

void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal)
{
    for (Entry& entry : m_entries) {
        if (entry.cfFormat == cfFormat) {
            // The replaced block is freed here because the source owned it; the entry keeps its
            // place in the order of formats.
            GlobalFree(entry.hGlobal);
            entry.hGlobal = hGlobal;
            return;
        }
    }
    m_entries.push_back(Entry{cfFormat, hGlobal});
}

void COleDataSource::SetClipboard()
{
    if (!AfxOleInit())
        throw COleException(CO_E_NOTINITIALIZED);
    // Our own reference keeps the count above zero during the call, whatever references OLE takes
    // and drops meanwhile.
    m_pDataObject->AddRef();
    HRESULT hr = OleSetClipboard(m_pDataObject);
    if (FAILED(hr)) {
        // Lowers the count directly instead of through Release, so this path can't delete the
        // source, which stays with the maker.
        --m_pDataObject->m_cRef;
        throw COleException(hr);
    }
    // The flag must be set before Release: if ours is the last reference, that call deletes the
    // source. Nothing may use this object afterwards.
    m_pDataObject->m_bOwnedByClipboard = TRUE;
    m_pDataObject->Release(); // the clipboard holds its own reference
}

IDataObject* COleDataSource::GetInterface()
{
    return m_pDataObject;
}

// --- COleDataObject --------------------------------------------------------------

COleDataObject::~COleDataObject()
{
    Release();
}

BOOL COleDataObject::AttachClipboard()
{
    Release();
    if (!AfxOleInit())
        return FALSE;
    IDataObject* pDataObject = nullptr;
    if (FAILED(OleGetClipboard(&pDataObject)) || !pDataObject)
        return FALSE;
    // OleGetClipboard returned a reference that belongs to us, so it is attached with automatic
    // release.
    Attach(pDataObject, TRUE);
    return TRUE;
}

// Adds no reference. With bAutoRelease the caller's reference passes to this object; without it
// the caller must keep the data object alive while it is attached.
void COleDataObject::Attach(IDataObject* pDataObject, BOOL bAutoRelease)
{
    Release();
    m_pDataObject = pDataObject;
    m_bAutoRelease = bAutoRelease;
}

void COleDataObject::Release()
{
    if (m_pDataObject && m_bAutoRelease)
        m_pDataObject->Release();
    m_pDataObject = nullptr;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cfFormat) const
{
    if (!m_pDataObject)
        return FALSE;
    FORMATETC format = GlobalFormat(cfFormat);
    return m_pDataObject->QueryGetData(&format) == S_OK;
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT cfFormat) const
{
    if (!m_pDataObject)
        return nullptr;
    FORMATETC format = GlobalFormat(cfFormat);
    STGMEDIUM medium = {};
    if (FAILED(m_pDataObject->GetData(&format, &medium)))
        return nullptr;
    // A medium of another kind is still ours to release, even though it can't be used.
    if (medium.tymed != TYMED_HGLOBAL) {
        ReleaseStgMedium(&medium);
        return nullptr;
    }
    if (!medium.pUnkForRelease)
        return medium.hGlobal; // ours now
    // A set pUnkForRelease means the provider keeps control of the block, so the data is copied
    // before the medium is released.
    HGLOBAL hCopy = CopyGlobal(medium.hGlobal);
    ReleaseStgMedium(&medium);
    return hCopy;
}

CFile* COleDataObject::GetFileData(CLIPFORMAT cfFormat) const
{
    HGLOBAL hGlobal = GetGlobalData(cfFormat);
    if (!hGlobal)
        return nullptr;
    auto* pFile = new (std::nothrow) CSharedFile;
    if (!pFile) {
        GlobalFree(hGlobal);
        AfxThrowMemoryException();
    }
    // The file now frees the block when it is deleted. It may not grow, so a write past the
    // block's end raises a memory exception.
    pFile->SetHandle(hGlobal, FALSE);
    return pFile;
}
