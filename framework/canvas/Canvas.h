// framework/canvas: the drawing operations the design view paints with, and
// nothing more: a device context with a rectangular clip region, rectangles
// framed inside with a pen and filled with a solid or null brush, single
// pixels, one line of text in a rectangle, text extents, text colour and
// background mode, fonts from a LOGFONTW record, stock objects and the
// context's resolution.
//
// On Windows every call is the GDI call of the same name and HDC is a real
// device context (Canvas_win.cpp). Elsewhere (Canvas_cairo.cpp) HDC is the
// handle of a framework context that draws with Cairo, and fonts are found by
// fontconfig and measured the way GDI measures them: the text height is the
// sum of the font's Windows ascent and descent, each scaled and rounded, and
// advances are whole pixels.
#pragma once

#include "framework/base/String.h"
#include "framework/base/Types.h"
#include "framework/canvas/PngEncoder.h"

#include <cstdint>

#ifndef _WIN32
// The Win32 names and values the design view uses, so that it reads the same
// on every platform.
struct FwGdiObject;
typedef FwGdiObject* HGDIOBJ;

constexpr int LF_FACESIZE = 32;
struct LOGFONTW {
    LONG lfHeight;      // < 0: character height (em) in pixels; > 0: cell height
    LONG lfWidth;       // ignored
    LONG lfEscapement;  // ignored
    LONG lfOrientation; // ignored
    LONG lfWeight;      // 0 or 100..900
    BYTE lfItalic;
    BYTE lfUnderline;   // ignored
    BYTE lfStrikeOut;   // ignored
    BYTE lfCharSet;     // ignored
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;     // NONANTIALIASED_QUALITY draws without antialiasing
    BYTE lfPitchAndFamily;
    WCHAR lfFaceName[LF_FACESIZE];
};

constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE NONANTIALIASED_QUALITY = 3;
constexpr BYTE ANTIALIASED_QUALITY = 4;
constexpr BYTE CLEARTYPE_QUALITY = 5;
constexpr BYTE CLEARTYPE_NATURAL_QUALITY = 6;

constexpr int PS_SOLID = 0;
constexpr int PS_INSIDEFRAME = 6;

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_NOPREFIX = 0x0800;

constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

constexpr int WHITE_BRUSH = 0;
constexpr int NULL_BRUSH = 5;
constexpr int BLACK_PEN = 7;
constexpr int DEFAULT_GUI_FONT = 17;

constexpr UINT OBJ_PEN = 1;
constexpr UINT OBJ_BRUSH = 2;
constexpr UINT OBJ_FONT = 6;

constexpr int RGN_ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// nNumber * nNumerator / nDenominator with a 64-bit product, rounded half away
// from zero; -1 when the denominator is 0 or the result leaves the int range.
FW_API int MulDiv(int nNumber, int nNumerator, int nDenominator);
#endif

struct CSize {
    int cx = 0;
    int cy = 0;
};

// A GDI object: font, pen, brush or region. The wrapper owns its handle and
// deletes it when it goes; stock objects are shared and never deleted.
class FW_API CGdiObject {
public:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject();

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    // Wraps the stock object nIndex (WHITE_BRUSH, NULL_BRUSH, BLACK_PEN,
    // DEFAULT_GUI_FONT).
    BOOL CreateStockObject(int nIndex);
    // Deletes the object; one still selected into a context goes when it is
    // deselected.
    BOOL DeleteObject();

    HGDIOBJ m_hObject = nullptr;

protected:
    BOOL Attach(HGDIOBJ hObject);
};

class FW_API CFont : public CGdiObject {
public:
    // A font as close to the record as the installed faces allow. A face name
    // without its terminator in the 32 characters is read as its first 31.
    BOOL CreateFontIndirect(const LOGFONTW* lpLogFont);
    // The record the font was made from (a stock font's own record).
    BOOL GetLogFont(LOGFONTW* lpLogFont) const;
};

class FW_API CPen : public CGdiObject {
public:
    // PS_SOLID or PS_INSIDEFRAME. Rectangles draw their frame inside
    // the rectangle; the colour is used as given, and of a value with a high
    // byte only the red, green and blue bytes count.
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
};

class FW_API CBrush : public CGdiObject {
public:
    BOOL CreateSolidBrush(COLORREF crColor);
};

class FW_API CRgn : public CGdiObject {
public:
    // The rectangle from (x1, y1) up to, but not including, (x2, y2).
    BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
};

// A device context: attaches to a context that somebody else owns (a drawing
// surface, a client DC, the host's HDC) and never releases it.
class FW_API CDC {
public:
    CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC() = default;

    BOOL Attach(HDC hDC);
    HDC Detach();
    HDC GetSafeHdc() const { return m_hDC; }

    // The bounds of what may be painted, in logical coordinates; returns
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int GetClipBox(RECT* lpRect) const;
    // Makes a copy of the region (device coordinates) the clip region; null
    // removes the clip region.
    int SelectClipRgn(CRgn* pRgn);

    // Select an object and return the previously selected object of its kind.
    HGDIOBJ SelectObject(CGdiObject* pObject);
    HGDIOBJ SelectObject(HGDIOBJ hObject);
    HGDIOBJ SelectStockObject(int nIndex);
    // OBJ_FONT, OBJ_PEN or OBJ_BRUSH.
    HGDIOBJ GetCurrentObject(UINT nObjectType) const;

    COLORREF SetTextColor(COLORREF crColor);
    COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF crColor);
    COLORREF GetBkColor() const;
    // TRANSPARENT or OPAQUE (text background filled with the background colour).
    int SetBkMode(int nBkMode);
    int GetBkMode() const;

    // Fills with the brush and frames with the pen, right and bottom edges
    // excluded.
    BOOL Rectangle(int x1, int y1, int x2, int y2);
    BOOL Rectangle(const RECT* lpRect);
    COLORREF SetPixel(int x, int y, COLORREF crColor);

    // One line of text in the rectangle, with DT_LEFT/DT_CENTER/DT_RIGHT,
    // DT_TOP/DT_VCENTER/DT_BOTTOM, DT_SINGLELINE, DT_NOPREFIX and DT_NOCLIP.
    // Without DT_NOCLIP the text is cut at the rectangle; without DT_NOPREFIX
    // "&&" shows one "&" and any other "&" is dropped. Returns the text height.
    int DrawText(const CString& str, RECT* lpRect, UINT nFormat);
    // The extent of one line in the selected font, measured on the attribute
    // context.
    CSize GetTextExtent(const CString& str) const;

    int GetDeviceCaps(int nIndex) const { return GetDeviceCaps(m_hDC, nIndex); }
    static int GetDeviceCaps(HDC hDC, int nIndex);

    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr;
};

// Selects an object for the lifetime of the selection and puts the previous
// object back before the object itself can be deleted (declare the object
// first).
class FW_API CSelection {
public:
    CSelection(CDC& dc, CGdiObject& object) : m_dc(dc), m_hPrevious(dc.SelectObject(&object)) {}
    CSelection(CDC& dc, int nStockObject) : m_dc(dc), m_hPrevious(dc.SelectStockObject(nStockObject)) {}
    CSelection(const CSelection&) = delete;
    CSelection& operator=(const CSelection&) = delete;
    ~CSelection()
    {
        if (m_hPrevious)
            m_dc.SelectObject(m_hPrevious);
    }

private:
    CDC& m_dc;
    HGDIOBJ m_hPrevious;
};

// A context for a window's client area, or for the screen when no window is
// given. Elsewhere than Windows there are no windows, and the screen is a
// context of 96 dots per inch without pixels to show: it measures text.
class FW_API CClientDC : public CDC {
public:
    explicit CClientDC(HWND hWnd = nullptr);
    ~CClientDC() override;

private:
#ifdef _WIN32
    HWND m_hWnd; // the window whose context is released
#endif
};

// An off-screen image of 32-bit pixels and a context that draws into it: a DIB
// section in a memory DC on Windows, a Cairo image surface elsewhere. A new
// surface is white.
class FW_API CDrawingSurface {
public:
    // Raises CMemoryException when the image cannot be made.
    CDrawingSurface(int nWidth, int nHeight);
    CDrawingSurface(const CDrawingSurface&) = delete;
    CDrawingSurface& operator=(const CDrawingSurface&) = delete;
    ~CDrawingSurface();

    HDC GetSafeHdc() const { return m_hDC; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }

    // Paints every pixel, whatever the context's clip region.
    void Fill(COLORREF crColor);
    // The pixel as a COLORREF; CLR_INVALID outside the image.
    COLORREF GetPixel(int x, int y) const;
    // The image as a PNG file's bytes (8-bit RGB).
    CByteBuffer EncodePng() const;

private:
    // Row y of the image: 0x00RRGGBB per pixel.
    const uint32_t* Row(int y) const;
    uint32_t* Row(int y);
    void Flush() const;

    int m_nWidth;
    int m_nHeight;
    HDC m_hDC = nullptr;
    void* m_pImpl = nullptr;
};
