/*
 * Wraps the common controls' image-list calls around one handle, which is null until Create or
 * Attach succeeds. Calls that use the handle test it first and give a failure value when there is
 * none. A drag starts from a list with BeginDrag, but the later steps are static because the
 * system keeps the drag's state; EndDrag finishes it.
 */
#include "framework/win/ImageList.h"

#include "framework/win/Wnd.h"

CImageList::~CImageList()
{
    DeleteImageList();
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    // A list already held is kept, not replaced; call DeleteImageList or Detach before creating
    // another.
    if (m_hImageList)
        return FALSE;
    m_hImageList = ImageList_Create(cx, cy, nFlags, nInitial, nGrow);
    return m_hImageList != nullptr;
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList)
        return FALSE;
    BOOL bDone = ImageList_Destroy(m_hImageList);
    // Cleared even if the destroy failed, so the destructor cannot destroy the same handle twice.
    m_hImageList = nullptr;
    return bDone;
}

BOOL CImageList::Attach(HIMAGELIST hImageList)
{
    if (m_hImageList || !hImageList)
        return FALSE;
    m_hImageList = hImageList;
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    // From here the caller must destroy the list; the destructor finds null and does nothing.
    HIMAGELIST hImageList = m_hImageList;
    m_hImageList = nullptr;
    return hImageList;
}

int CImageList::Add(HICON hIcon)
{
    return m_hImageList && hIcon ? ImageList_AddIcon(m_hImageList, hIcon) : -1;
}

int CImageList::Add(HBITMAP hBitmap, HBITMAP hMask)
{
    return m_hImageList ? ImageList_Add(m_hImageList, hBitmap, hMask) : -1;
}

int CImageList::Add(HBITMAP hBitmap, COLORREF crMask)
{
    return m_hImageList ? ImageList_AddMasked(m_hImageList, hBitmap, crMask) : -1;
}

int CImageList::GetImageCount() const
{
    return m_hImageList ? ImageList_GetImageCount(m_hImageList) : 0;
}

BOOL CImageList::GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const
{
    return m_hImageList && ImageList_GetImageInfo(m_hImageList, nImage, pImageInfo);
}

HICON CImageList::ExtractIcon(int nImage) const
{
    return m_hImageList ? ImageList_GetIcon(m_hImageList, nImage, ILD_NORMAL) : nullptr;
}

COLORREF CImageList::SetBkColor(COLORREF cr)
{
    return m_hImageList ? ImageList_SetBkColor(m_hImageList, cr) : CLR_NONE;
}

BOOL CImageList::BeginDrag(int nImage, CPoint ptHotSpot)
{
    return m_hImageList && ImageList_BeginDrag(m_hImageList, nImage, ptHotSpot.x, ptHotSpot.y);
}

BOOL CImageList::DragEnter(CWnd* pWndLock, CPoint point)
{
    // With a null window the system takes the point as relative to the screen.
    return ImageList_DragEnter(pWndLock ? pWndLock->m_hWnd : nullptr, point.x, point.y);
}

BOOL CImageList::DragMove(CPoint pt)
{
    return ImageList_DragMove(pt.x, pt.y);
}

BOOL CImageList::DragLeave(CWnd* pWndLock)
{
    return ImageList_DragLeave(pWndLock ? pWndLock->m_hWnd : nullptr);
}

void CImageList::EndDrag()
{
    ImageList_EndDrag();
}

BOOL CImageList::DragShowNolock(BOOL bShow)
{
    return ImageList_DragShowNolock(bShow);
}
