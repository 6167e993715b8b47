// CImageList: owns an image list and destroys it when it goes (unless the
// list was detached). The drag operations are the system's image-list drag.
#pragma once

#include "framework/base/Types.h"
#include "framework/base/Geometry.h"

#include <commctrl.h>

class CWnd;

class FW_API CImageList {
public:
    CImageList() = default;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;
    virtual ~CImageList();

    // nFlags: ILC_COLORDDB, ILC_COLOR32, ILC_MASK...
    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    BOOL DeleteImageList();
    // Takes ownership of the list; FALSE when this object holds one already.
    BOOL Attach(HIMAGELIST hImageList);
    HIMAGELIST Detach();
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    operator HIMAGELIST() const { return m_hImageList; }

    // Returns the new image's index, or -1. The icon stays the caller's.
    int Add(HICON hIcon);
    int Add(HBITMAP hBitmap, HBITMAP hMask);
    int Add(HBITMAP hBitmap, COLORREF crMask);
    int GetImageCount() const;
    BOOL GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const;
    // A new icon of the image; the caller destroys it.
    HICON ExtractIcon(int nImage) const;
    COLORREF SetBkColor(COLORREF cr);

    BOOL BeginDrag(int nImage, CPoint ptHotSpot);
    static BOOL DragEnter(CWnd* pWndLock, CPoint point);
    static BOOL DragMove(CPoint pt);
    static BOOL DragLeave(CWnd* pWndLock);
    static void EndDrag();
    static BOOL DragShowNolock(BOOL bShow);

    HIMAGELIST m_hImageList = nullptr;
};
