// The drawing layer on Windows: each operation is the GDI call of the same
// name on the wrapped handle.
#include "framework/canvas/Canvas.h"

#include "framework/base/Exceptions.h"

#include <cstring>
#include <new>

// --- GDI objects ---

BOOL CGdiObject::CreateStockObject(int nIndex)
{
    return Attach(::GetStockObject(nIndex));
}

// Clears the member before deleting, so a second call finds null and returns FALSE instead of
// passing the same handle to GDI twice. The object must be selected out of every device context
// first, since GDI refuses to delete a pen, brush, font or bitmap in use.
BOOL CGdiObject::DeleteObject()
{
    HGDIOBJ hObject = m_hObject;
    m_hObject = nullptr;
    // Deleting a stock object is harmless: GDI ignores it.
    return hObject ? ::DeleteObject(hObject) : FALSE;
}

BOOL CFont::CreateFontIndirect(const LOGFONTW* lpLogFont)
{
    if (!lpLogFont)
        return FALSE;
    // Works on a copy so that the face name can be terminated without touching the caller's
    // record: a name that fills all 32 characters with no zero is cut to 31.
    LOGFONTW lf = *lpLogFont;
    lf.lfFaceName[LF_FACESIZE - 1] = 0;
    return Attach(::CreateFontIndirectW(&lf));
}

BOOL CFont::GetLogFont(LOGFONTW* lpLogFont) const
{
    if (!m_hObject || !lpLogFont)
        return FALSE;
    // GetObjectW returns the number of bytes it stored, so a short or failed read counts as
    // failure too.
    return ::GetObjectW(m_hObject, sizeof(LOGFONTW), lpLogFont) == sizeof(LOGFONTW);
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    return Attach(::CreatePen(nPenStyle, nWidth, crColor));
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor)
{
    return Attach(::CreateSolidBrush(crColor));
}

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2)
{
    return Attach(::CreateRectRgn(x1, y1, x2, y2));
}

// --- device context ---

int CDC::GetClipBox(RECT* lpRect) const
{
    return ::GetClipBox(m_hDC, lpRect);
}

// A null region removes the clipping altogether. GDI selects a copy, so the caller may change or
// delete pRgn right afterwards.
int CDC::SelectClipRgn(CRgn* pRgn)
{
    return ::SelectClipRgn(m_hDC, pRgn ? static_cast<HRGN>(pRgn->m_hObject) : nullptr);
}

// Returns the object that was selected before; the caller keeps it to select it back before
// deleting its own. Null means that nothing was selected.
HGDIOBJ CDC::SelectObject(HGDIOBJ hObject)
{
    if (!hObject || !m_hDC)
        return nullptr;
    HGDIOBJ hPrevious = ::SelectObject(m_hDC, hObject);
    // Text is measured on the attribute context, so a separate one must receive the same font and
    // other objects as the drawing context. The result is then the attribute context's previous
    // object.
    if (m_hAttribDC && m_hAttribDC != m_hDC)
        hPrevious = ::SelectObject(m_hAttribDC, hObject);
    return hPrevious;
}

HGDIOBJ CDC::SelectStockObject(int nIndex)
{
    HGDIOBJ hObject = ::GetStockObject(nIndex);
    return hObject ? SelectObject(hObject) : nullptr;
}

HGDIOBJ CDC::GetCurrentObject(UINT nObjectType) const
{
    return ::GetCurrentObject(m_hDC, nObjectType);
}

COLORREF CDC::SetTextColor(COLORREF crColor)
{
    return ::SetTextColor(m_hDC, crColor);
}

COLORREF CDC::GetTextColor() const
{
    return ::GetTextColor(m_hDC);
}

COLORREF CDC::SetBkColor(COLORREF crColor)
{
    return ::SetBkColor(m_hDC, crColor);
}

COLORREF CDC::GetBkColor() const
{
    return ::GetBkColor(m_hDC);
}

int CDC::SetBkMode(int nBkMode)
{
    return ::SetBkMode(m_hDC, nBkMode);
}

int CDC::GetBkMode() const
{
    return ::GetBkMode(m_hDC);
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2)
{
    return ::Rectangle(m_hDC, x1, y1, x2, y2);
}

BOOL CDC::Rectangle(const RECT* lpRect)
{
    return ::Rectangle(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

COLORREF CDC::SetPixel(int x, int y, COLORREF crColor)
{
    return ::SetPixel(m_hDC, x, y, crColor);
}

int CDC::DrawText(const CString& str, RECT* lpRect, UINT nFormat)
{
    // The length is passed explicitly, so the text is not searched for a terminating zero. With
    // DT_CALCRECT in nFormat nothing is drawn and lpRect receives the size needed.
    return ::DrawTextW(m_hDC, str.GetString(), str.GetLength(), lpRect, nFormat);
}

// Measures with the font selected in m_hAttribDC. If the call fails, size keeps its zeros and an
// empty extent is returned.
CSize CDC::GetTextExtent(const CString& str) const
{
    SIZE size{0, 0};
    ::GetTextExtentPoint32W(m_hAttribDC, str.GetString(), str.GetLength(), &size);
    CSize result;
    result.cx = size.cx;
    result.cy = size.cy;
    return result;
}

int CDC::GetDeviceCaps(HDC hDC, int nIndex)
{
    return hDC ? ::GetDeviceCaps(hDC, nIndex) : 0;
}

// --- contexts that own their pixels ---

CClientDC::CClientDC(HWND hWnd) : m_hWnd(hWnd)
{
    // A null window gives the context of the whole screen.
    Attach(::GetDC(hWnd));
}

CClientDC::~CClientDC()
{
    // A context from GetDC goes back through ReleaseDC, with the window it was taken from, and not
    // through DeleteDC.
    if (m_hDC)
        ::ReleaseDC(m_hWnd, Detach());
}

namespace {

// What a CDrawingSurface keeps behind m_pImpl: its bitmap, the bitmap that the memory context held
// at first, and the address of the pixels, which belong to the bitmap and go with it.
struct DibSection {
    HBITMAP hBitmap = nullptr;
    HGDIOBJ hPreviousBitmap = nullptr;
    uint32_t* pBits = nullptr;
};

} // namespace

// Creates a bitmap whose pixels are directly addressable and a memory context that draws into it,
// then paints it white. A size below 1 raises the invalid-argument exception; failing to get any
// of the resources raises the memory exception.
CDrawingSurface::CDrawingSurface(int nWidth, int nHeight) : m_nWidth(nWidth), m_nHeight(nHeight)
{
    if (nWidth < 1 || nHeight < 1)
        AfxThrowInvalidArgException();
    // 32 bits per pixel, top-down (negative height): row y starts at
    // y * width pixels, each pixel 0x00RRGGBB as a little-endian word.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = nWidth;
    info.bmiHeader.biHeight = -nHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    auto* dib = new (std::nothrow) DibSection;
    if (!dib)
        AfxThrowMemoryException();
    void* pBits = nullptr;
    dib->hBitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    m_hDC = ::CreateCompatibleDC(nullptr);
    // The destructor does not run for an object whose constructor throws, so whatever was created
    // is released here.
    if (!dib->hBitmap || !pBits || !m_hDC) {
        if (m_hDC)
            ::DeleteDC(m_hDC);
        if (dib->hBitmap)
            ::DeleteObject(dib->hBitmap);
        delete dib;
        AfxThrowMemoryException();
    }
    dib->pBits = static_cast<uint32_t*>(pBits);
    // The context's first bitmap is kept because ours must be selected out again before it can be
    // deleted.
    dib->hPreviousBitmap = ::SelectObject(m_hDC, dib->hBitmap);
    m_pImpl = dib;
    Fill(0xFFFFFF);
}

// The order matters: the old bitmap goes back in, then the context goes, and only then is the
// bitmap free to be deleted together with its pixels.
CDrawingSurface::~CDrawingSurface()
{
    auto* dib = static_cast<DibSection*>(m_pImpl);
    ::SelectObject(m_hDC, dib->hPreviousBitmap);
    ::DeleteDC(m_hDC);
    ::DeleteObject(dib->hBitmap);
    delete dib;
}

// GDI may batch drawing calls; this finishes them, so that the pixels in memory are up to date
// before they are read or written directly.
void CDrawingSurface::Flush() const
{
    ::GdiFlush();
}

// At 32 bits a pixel the rows need no padding, so the stride equals the width: with a width of
// 100, row 3 starts at pixel 300. y is not checked.
const uint32_t* CDrawingSurface::Row(int y) const
{
    return static_cast<DibSection*>(m_pImpl)->pBits + static_cast<size_t>(y) * static_cast<size_t>(m_nWidth);
}

uint32_t* CDrawingSurface::Row(int y)
{
    return static_cast<DibSection*>(m_pImpl)->pBits + static_cast<size_t>(y) * static_cast<size_t>(m_nWidth);
}

void CDrawingSurface::Fill(COLORREF crColor)
{
    // Pending drawing is finished first; otherwise it could land on top of the fill.
    Flush();
    // COLORREF holds red in the low byte and the pixel holds blue there, so the two swap: RGB(255,
    // 128, 0) is 0x000080FF as a COLORREF and becomes 0x00FF8000.
    const uint32_t pixel = (uint32_t{GetRValue(crColor)} << 16) | (uint32_t{GetGValue(crColor)} << 8) | GetBValue(crColor);
    for (int y = 0; y < m_nHeight; ++y) {
        uint32_t* row = Row(y);
        for (int x = 0; x < m_nWidth; ++x)
            row[x] = pixel;
    }
}

COLORREF CDrawingSurface::GetPixel(int x, int y) const
{
    // A point outside the surface gives CLR_INVALID, which no real colour equals because its top
    // byte is set.
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return CLR_INVALID;
    Flush();
    const uint32_t pixel = Row(y)[x];
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

// Hands the encoder the pixels in place from row 0, with the width as the stride in pixels.
CByteBuffer CDrawingSurface::EncodePng() const
{
    Flush();
    return EncodePngRgb(m_nWidth, m_nHeight, Row(0), static_cast<size_t>(m_nWidth));
}
