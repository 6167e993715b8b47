#include "designview/DesignView.h"

#include "icons/IconTable.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

// The host gives this background colour for "no background": boxes are then
// framed with it (the pen takes the value as it is) and left unfilled.
constexpr COLORREF kNoBackground = 0xFF000000;

LOGFONTW StockGuiFont()
{
    LOGFONTW lf{};
    CFont stock;
    if (stock.CreateStockObject(DEFAULT_GUI_FONT))
        stock.GetLogFont(&lf);
    return lf;
}

// Puts the context's text colour and background mode back however Draw ends.
class CTextStateRestore {
public:
    explicit CTextStateRestore(CDC& dc) : m_dc(dc), m_clrText(dc.GetTextColor()), m_nBkMode(dc.GetBkMode()) {}
    CTextStateRestore(const CTextStateRestore&) = delete;
    CTextStateRestore& operator=(const CTextStateRestore&) = delete;
    ~CTextStateRestore()
    {
        m_dc.SetBkMode(m_nBkMode);
        m_dc.SetTextColor(m_clrText);
    }

private:
    CDC& m_dc;
    COLORREF m_clrText;
    int m_nBkMode;
};

// Leaves the context without a clip region however Draw ends; declared after
// the region so that the region is deselected before it is deleted.
class CClipRelease {
public:
    explicit CClipRelease(CDC& dc) : m_dc(dc) {}
    CClipRelease(const CClipRelease&) = delete;
    CClipRelease& operator=(const CClipRelease&) = delete;
    ~CClipRelease() { m_dc.SelectClipRgn(nullptr); }

private:
    CDC& m_dc;
};

// Attaches to the host's context for one call; the host keeps it.
class CAttachedDC : public CDC {
public:
    explicit CAttachedDC(HDC hDC) { Attach(hDC); }
    ~CAttachedDC() override { Detach(); }
};

int ClampToInt(int64_t nValue)
{
    return static_cast<int>(std::clamp<int64_t>(nValue, INT_MIN, INT_MAX));
}

} // namespace

int ScaleTo96Dpi(int nValue, int nDpi)
{
    if (nDpi == 96)
        return nValue;
    return MulDiv(nValue, 96, nDpi);
}

void DrawArrow(CDC* pDC, int x, int y, COLORREF crColor)
{
    // Column x + c holds the rows y + c to y + 8 - c; at the edge of the
    // int range the triangle is cut, never wrapped.
    for (int column = 1; column <= 4; ++column) {
        for (int row = column; row <= 8 - column; ++row) {
            if (int64_t(x) + column <= INT_MAX && int64_t(y) + row <= INT_MAX)
                pDC->SetPixel(x + column, y + row, crColor);
        }
    }
}

LONG DesignFontHeight(int nPoints, int nOutputDpi, int nAttribDpi)
{
    return ScaleTo96Dpi(-MulDiv(nPoints, nOutputDpi, 72), nAttribDpi);
}

void SetFaceName(LOGFONTW& lf, LPCWSTR lpszFaceName)
{
    int length = 0;
    while (lpszFaceName && length < LF_FACESIZE - 1 && lpszFaceName[length])
        ++length;
    for (int i = 0; i < length; ++i)
        lf.lfFaceName[i] = lpszFaceName[i];
    lf.lfFaceName[length] = 0;
}

LOGFONTW DesignTextFont(LPCWSTR lpszFaceName, int nPoints, int nFontStyle, int nOutputDpi, int nAttribDpi)
{
    LOGFONTW lf = StockGuiFont();
    SetFaceName(lf, lpszFaceName);
    lf.lfHeight = DesignFontHeight(nPoints, nOutputDpi, nAttribDpi);
    lf.lfWeight = nFontStyle >= 2 ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (nFontStyle == 1 || nFontStyle == 3) ? 1 : 0;
    lf.lfQuality = CLEARTYPE_NATURAL_QUALITY;
    return lf;
}

LOGFONTW DesignIconFont(LONG lHeight)
{
    LOGFONTW lf{};
    SetFaceName(lf, _T("FontAwesome"));
    lf.lfHeight = lHeight;
    lf.lfWeight = FW_NORMAL;
    return lf;
}

namespace {

// What every item's box shares: the text's height and the paddings, in 64
// bits (see DrawDesignView).
struct ItemMetrics {
    int nTextHeight;
    int64_t nPaddingLeft;
    int64_t nPaddingTop;
    int64_t nItemHeight;
};

// One top-level item at y: its box, its arrow when it has sub-items, its
// text and its icon.
void DrawItem(CDC& dc, const CMenuItem& item, const RECT& rc, int64_t y, const ItemMetrics& m,
              const CMenuSettings& settings, CFont& iconFont)
{
    const RECT box{rc.left, ClampToInt(y), rc.right, ClampToInt(y + m.nItemHeight)};

    dc.SetTextColor(settings.m_clrText);
    CPen pen;
    pen.CreatePen(PS_INSIDEFRAME, 1, settings.m_clrBackground);
    CBrush brush;
    brush.CreateSolidBrush(settings.m_clrBackground);
    {
        CSelection penSelection(dc, pen);
        if (settings.m_clrBackground == kNoBackground) {
            CSelection brushSelection(dc, NULL_BRUSH);
            dc.Rectangle(&box);
        } else {
            CSelection brushSelection(dc, brush);
            dc.Rectangle(&box);
        }
    }

    // An item with a single child gets no arrow.
    if (item.m_arrChildren.GetSize() > 1)
        DrawArrow(&dc, ClampToInt(int64_t(rc.right) - settings.m_nPaddingRight - 6), ClampToInt(y + (m.nItemHeight - 8) / 2),
                  settings.m_clrText);

    // The text box keeps the width of R, so it reaches past R's right
    // edge by the left padding; the clip region cuts it there.
    const int64_t textTop = y + m.nPaddingTop;
    int64_t textLeft = box.left + m.nPaddingLeft;
    if (!item.m_strIcon.IsEmpty())
        textLeft += m.nTextHeight + 4;
    RECT textBox{ClampToInt(textLeft), ClampToInt(textTop), ClampToInt(box.right + m.nPaddingLeft),
                 ClampToInt(y + m.nItemHeight + m.nPaddingTop)};
    dc.DrawText(item.m_strText, &textBox, DT_SINGLELINE | DT_NOPREFIX);

    if (!item.m_strIcon.IsEmpty()) {
        const int64_t iconTop = textTop + (m.nItemHeight - m.nTextHeight) / 2 - m.nPaddingTop;
        const int64_t iconLeft = rc.left + m.nPaddingLeft;
        RECT iconBox{ClampToInt(iconLeft), ClampToInt(iconTop), ClampToInt(iconLeft + m.nTextHeight),
                     ClampToInt(iconTop + m.nTextHeight)};
        CSelection iconFontSelection(dc, iconFont);
        // A name that is not in the catalogue gives an empty glyph: nothing
        // is drawn, and the text keeps its shifted place.
        dc.DrawText(FindIconGlyph(item.m_strIcon), &iconBox, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

} // namespace

int DrawDesignView(HDC hDC, const RECT& rc, const CMenuItemArray& arrItems, const CMenuSettings& settings)
{
    CAttachedDC dc(hDC);

    // The clip region goes in device coordinates: R moved by minus the clip
    // box's corner, which is how the host's design view lines the two up.
    RECT clipBox{0, 0, 0, 0};
    dc.GetClipBox(&clipBox);
    CRgn region;
    region.CreateRectRgn(rc.left - clipBox.left, rc.top - clipBox.top, rc.right - clipBox.left, rc.bottom - clipBox.top);
    CClipRelease clipRelease(dc);
    dc.SelectClipRgn(&region);

    CFont textFont;
    const LOGFONTW lfText = DesignTextFont(settings.m_strFontName, settings.m_nFontSize, settings.m_nFontStyle, dc.GetDeviceCaps(LOGPIXELSY),
                                           CDC::GetDeviceCaps(dc.m_hAttribDC, LOGPIXELSY));
    textFont.CreateFontIndirect(&lfText);
    CFont iconFont;
    const LOGFONTW lfIcon = DesignIconFont(lfText.lfHeight);
    iconFont.CreateFontIndirect(&lfIcon);

    CTextStateRestore textState(dc);
    CSelection textFontSelection(dc, textFont);
    dc.SetTextColor(settings.m_clrText);
    dc.SetBkMode(TRANSPARENT);

    // Paddings may hold any int: positions are worked out in 64 bits and
    // clamped to the int range, so that a huge padding only moves the drawing
    // off the surface.
    const int nTextHeight = dc.GetTextExtent(_T("XYxy")).cy;
    const int64_t nPaddingLeft = settings.m_nPaddingLeft;
    const int64_t nPaddingTop = settings.m_nPaddingTop;
    const int64_t nItemHeight = nPaddingTop + nTextHeight + settings.m_nPaddingBottom + 1;

    const ItemMetrics metrics{nTextHeight, nPaddingLeft, nPaddingTop, nItemHeight};
    int64_t y = rc.top;
    for (int i = 0; i < arrItems.GetSize(); ++i) {
        DrawItem(dc, arrItems[i], rc, y, metrics, settings, iconFont);
        y += nItemHeight;
    }
    // The selections end first (font, colour, mode back), then the fonts and
    // the clip region go.
    return ClampToInt(nItemHeight);
}

void GetDesignViewMinimumSize(const CMenuSettings& settings, int& nWidth, int& nHeight)
{
    nWidth = 10;
    nHeight = 10;
    CClientDC dc(nullptr);
    // Only face and height change: weight, italic and quality stay the stock
    // font's.
    LOGFONTW lf = StockGuiFont();
    SetFaceName(lf, settings.m_strFontName);
    lf.lfHeight = DesignFontHeight(settings.m_nFontSize, dc.GetDeviceCaps(LOGPIXELSY), CDC::GetDeviceCaps(dc.m_hAttribDC, LOGPIXELSY));
    CFont font;
    font.CreateFontIndirect(&lf);
    CSelection selection(dc, font);
    nHeight = ClampToInt(int64_t(dc.GetTextExtent(_T("XYxy")).cy) + settings.m_nPaddingTop + settings.m_nPaddingBottom);
}
