#include "icons/DesignView.h"

#include "extension/OrvaneExtension.h"
#include "icons/IconTable.h"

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

} // namespace

int ScaleTo96Dpi(int nValue, int nDpi)
{
    if (nDpi == 96)
        return nValue;
    return MulDiv(nValue, 96, nDpi);
}

void DrawArrow(CDC* pDC, int x, int y, COLORREF crColor)
{
    // Column x + c holds the rows y + c to y + 8 - c.
    for (int column = 1; column <= 4; ++column) {
        for (int row = column; row <= 8 - column; ++row)
            pDC->SetPixel(x + column, y + row, crColor);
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

void COrvaneExtension::Draw(HDC hDC, const RECT* lpRect)
{
    if (!hDC || !lpRect)
        return;
    CAttachedDC dc(hDC);
    const RECT rc = *lpRect;

    // The clip region goes in device coordinates: R moved by minus the clip
    // box's corner, which is how the host's design view lines the two up.
    RECT clipBox{0, 0, 0, 0};
    dc.GetClipBox(&clipBox);
    CRgn region;
    region.CreateRectRgn(rc.left - clipBox.left, rc.top - clipBox.top, rc.right - clipBox.left, rc.bottom - clipBox.top);
    CClipRelease clipRelease(dc);
    dc.SelectClipRgn(&region);

    CFont textFont;
    const LOGFONTW lfText = DesignTextFont(m_strFontName, m_nFontSize, m_nFontStyle, dc.GetDeviceCaps(LOGPIXELSY),
                                           CDC::GetDeviceCaps(dc.m_hAttribDC, LOGPIXELSY));
    textFont.CreateFontIndirect(&lfText);
    CFont iconFont;
    const LOGFONTW lfIcon = DesignIconFont(lfText.lfHeight);
    iconFont.CreateFontIndirect(&lfIcon);

    CTextStateRestore textState(dc);
    CSelection textFontSelection(dc, textFont);
    dc.SetTextColor(m_clrText);
    dc.SetBkMode(TRANSPARENT);

    const int nTextHeight = dc.GetTextExtent(_T("XYxy")).cy;
    m_nItemHeight = m_nPaddingTop + nTextHeight + m_nPaddingBottom + 1;
    const int nItemHeight = m_nItemHeight;

    int y = rc.top;
    for (int i = 0; i < m_arrItems.GetSize(); ++i) {
        const CMenuItem& item = m_arrItems[i];
        const RECT box{rc.left, y, rc.right, y + nItemHeight};

        dc.SetTextColor(m_clrText);
        CPen pen;
        pen.CreatePen(PS_INSIDEFRAME, 1, m_clrBackground);
        CBrush brush;
        brush.CreateSolidBrush(m_clrBackground);
        {
            CSelection penSelection(dc, pen);
            if (m_clrBackground == kNoBackground) {
                CSelection brushSelection(dc, NULL_BRUSH);
                dc.Rectangle(&box);
            } else {
                CSelection brushSelection(dc, brush);
                dc.Rectangle(&box);
            }
        }

        // An item with a single child gets no arrow.
        if (item.m_arrChildren.GetSize() > 1)
            DrawArrow(&dc, rc.right - m_nPaddingRight - 6, y + (nItemHeight - 8) / 2, m_clrText);

        // The text box keeps the width of R, so it reaches past R's right
        // edge by the left padding; the clip region cuts it there.
        RECT textBox{box.left + m_nPaddingLeft, box.top + m_nPaddingTop, box.right + m_nPaddingLeft, box.bottom + m_nPaddingTop};
        if (!item.m_strIcon.IsEmpty())
            textBox.left += nTextHeight + 4;
        dc.DrawText(item.m_strText, &textBox, DT_SINGLELINE | DT_NOPREFIX);

        if (!item.m_strIcon.IsEmpty()) {
            const int iconTop = textBox.top + (nItemHeight - nTextHeight) / 2 - m_nPaddingTop;
            RECT iconBox{rc.left + m_nPaddingLeft, iconTop, rc.left + m_nPaddingLeft + nTextHeight, iconTop + nTextHeight};
            CSelection iconFontSelection(dc, iconFont);
            // A name that is not in the catalogue gives an empty glyph: nothing
            // is drawn, and the text keeps its shifted place.
            dc.DrawText(FindIconGlyph(item.m_strIcon), &iconBox, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        y += nItemHeight;
    }
    // The selections end first (font, colour, mode back), then the fonts and
    // the clip region go.
}

void COrvaneExtension::GetMinimumSize(int& nWidth, int& nHeight)
{
    nWidth = 10;
    nHeight = 10;
    CClientDC dc(nullptr);
    // Only face and height change: weight, italic and quality stay the stock
    // font's.
    LOGFONTW lf = StockGuiFont();
    SetFaceName(lf, m_strFontName);
    lf.lfHeight = DesignFontHeight(m_nFontSize, dc.GetDeviceCaps(LOGPIXELSY), CDC::GetDeviceCaps(dc.m_hAttribDC, LOGPIXELSY));
    CFont font;
    font.CreateFontIndirect(&lf);
    CSelection selection(dc, font);
    nHeight = dc.GetTextExtent(_T("XYxy")).cy + m_nPaddingTop + m_nPaddingBottom;
}
