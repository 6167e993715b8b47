/*
 * Paints the rows of an owner-drawn combo box, a glyph beside the text on all but the first, and
 * works out their height. MeasureItem answers with a scaled default until ApplyEntryHeight has
 * measured the control's font, and with the stored result from then on. Drawing takes its scale
 * from the context it is handed, measuring from the control's window.
 */
#include "icons/IconComboBox.h"

#include "framework/win/ComboItemBlocks.h"
#include "framework/win/Dpi.h"
#include "icons/IconTable.h"

#include <algorithm>
#include <cwchar>

BEGIN_MESSAGE_MAP(CIconComboBox, CComboBox)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// Pixels at 96 dots per inch; every one grows with the resolution.
constexpr int kGlyphSquare = 14;
constexpr int kGlyphIndent = 2;
constexpr int kTextIndent = 20;
constexpr int kItemHeight = 18;
constexpr int kTextMargin = 2; // above and below the text in a row

} // namespace

int IconGlyphFontHeight(int nLogPixelsY)
{
    // Negative, so GDI reads it as character height without internal leading; 96 dots per inch
    // gives -13 (10 * 96 / 72 = 13.33, rounded).
    return -MulDiv(10, nLogPixelsY, 72);
}

CIconComboBox::CIconComboBox() = default;
CIconComboBox::~CIconComboBox() = default;

void CIconComboBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC dc;
    // The context is borrowed from the message, so both exits detach it before dc is destroyed.
    dc.Attach(lpDrawItemStruct->hDC);
    dc.SetBkMode(TRANSPARENT);
    const CRect rcItem = lpDrawItemStruct->rcItem;
    const bool bSelected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    FillRect(dc.GetSafeHdc(), &rcItem, GetSysColorBrush(bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    dc.SetTextColor(GetSysColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));

    const int nItem = static_cast<int>(lpDrawItemStruct->itemID);
    // An itemID of -1 means there is no entry to draw, as in an empty list, so no text may be
    // fetched.
    if (nItem == -1) {
        DrawFocusRect(dc.GetSafeHdc(), &rcItem);
        dc.Detach();
        return;
    }

    CString strText = GetLBText(nItem);
    const UINT nDpi = static_cast<UINT>(dc.GetDeviceCaps(LOGPIXELSY));
    const int nGlyphIndent = AfxScaleForDpi(kGlyphIndent, nDpi);
    const int nGlyphSquare = AfxScaleForDpi(kGlyphSquare, nDpi);
    // At 96 dots per inch the glyph spans 2 to 16 from the row's left edge and the text starts at
    // 20.
    CRect rcGlyph(rcItem.left + nGlyphIndent, rcItem.top, rcItem.left + nGlyphIndent + nGlyphSquare,
        rcItem.top + nGlyphSquare);
    if (nItem != 0) {
        // Made per entry: the item's context may have another resolution than
        // the screen (a printer, a test's memory context).
        LOGFONTW lf = {};
        std::wcscpy(lf.lfFaceName, L"FontAwesome");
        lf.lfWeight = FW_NORMAL;
        lf.lfHeight = IconGlyphFontHeight(dc.GetDeviceCaps(LOGPIXELSY));
        CFont font;
        font.CreateFontIndirect(&lf);
        // Declared after font so that it is destroyed first, before the font it refers to.
        CSelection selection(dc, font);
        dc.DrawText(GetIconGlyph(nItem - 1), &rcGlyph, DT_SINGLELINE | DT_VCENTER);
    }
    CRect rcText = rcItem;
    rcText.OffsetRect(AfxScaleForDpi(kTextIndent, nDpi), 0);
    dc.DrawText(strText, &rcText, DT_SINGLELINE | DT_VCENTER);
    dc.Detach();
}

void CIconComboBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    // Before the control is attached (during its creation) only the
    // resolution is known; ApplyEntryHeight measures the font afterwards.
    lpMeasureItemStruct->itemHeight = m_nEntryHeight > 0 ? static_cast<UINT>(m_nEntryHeight)
        : static_cast<UINT>(AfxScaleForDpi(kItemHeight, AfxGetWindowDpi(m_hWnd)));
}

int CIconComboBox::MeasureEntryHeight()
{
    const UINT nDpi = AfxGetWindowDpi(m_hWnd);
    int nHeight = AfxScaleForDpi(kItemHeight, nDpi);
    HDC hDC = ::GetDC(m_hWnd);
    if (!hDC)
        return nHeight;
    HGDIOBJ hOld = nullptr;
    // The context does not start with the control's font, so that is selected before measuring and
    // the old one put back before release.
    if (HFONT hFont = GetFont())
        hOld = ::SelectObject(hDC, hFont);
    TEXTMETRICW metrics = {};
    // At 96 dots per inch a font 20 high gives 20 + 2 * 2 = 24, while one 13 high gives 17 and the
    // row stays at 18.
    if (::GetTextMetricsW(hDC, &metrics))
        nHeight = std::max(nHeight, static_cast<int>(metrics.tmHeight) + 2 * AfxScaleForDpi(kTextMargin, nDpi));
    if (hOld)
        ::SelectObject(hDC, hOld);
    ::ReleaseDC(m_hWnd, hDC);
    return nHeight;
}

void CIconComboBox::ApplyEntryHeight()
{
    // Stored first, because the MeasureItem call below reads it.
    m_nEntryHeight = MeasureEntryHeight();
    MEASUREITEMSTRUCT mis = {};
    mis.CtlType = ODT_COMBOBOX;
    mis.CtlID = static_cast<UINT>(GetDlgCtrlID());
    MeasureItem(&mis);
    // Index 0 addresses the list's entries; the selection field would be index -1.
    SetItemHeight(0, mis.itemHeight);
}

void CIconComboBox::OnDestroy()
{
    AfxFreeItemBlocks(*this);
    CComboBox::OnDestroy();
}
