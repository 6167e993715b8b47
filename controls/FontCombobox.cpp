/*
 * Fills a combo box with typeface names and paints each name in its own font. PreSubclassWindow
 * runs the enumeration, whose callback adds each accepted face with a LOGFONTW block as item data;
 * DrawItem reads that block back through GetEntryFont, and OnDestroy frees the blocks.
 */
#include "controls/FontCombobox.h"

#include "framework/win/ComboItemBlocks.h"

BEGIN_MESSAGE_MAP(CFontCombobox, CComboBox)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CFontCombobox::CFontCombobox() = default;
CFontCombobox::~CFontCombobox() = default;

void CFontCombobox::PreSubclassWindow()
{
    HDC hDC = ::GetDC(m_hWnd);
    // A null face name asks for one font of each typeface. The callback runs before this call
    // returns, so passing this is enough.
    EnumFontsW(hDC, nullptr, &CFontCombobox::EnumFontProc, reinterpret_cast<LPARAM>(this));
    ::ReleaseDC(m_hWnd, hDC);
    CComboBox::PreSubclassWindow();
}

int CALLBACK CFontCombobox::EnumFontProc(const LOGFONTW* lpLogFont, const TEXTMETRICW*, DWORD dwFontType,
                                         LPARAM lParam)
{
    auto* pThis = reinterpret_cast<CFontCombobox*>(lParam);
    if (dwFontType == TRUETYPE_FONTTYPE && lpLogFont->lfCharSet != SYMBOL_CHARSET &&
        lpLogFont->lfFaceName[0] != L'@' &&
        // Some systems report a face once per character set; it is listed once.
        pThis->FindStringExact(-1, lpLogFont->lfFaceName) < 0) {
        // A sorted list may insert anywhere, so the block goes to the index returned.
        int nIndex = pThis->AddString(lpLogFont->lfFaceName);
        if (nIndex >= 0)
            pThis->SetItemDataPtr(nIndex, AfxNewItemBlock(lpLogFont, sizeof(LOGFONTW)));
    }
    // Nonzero continues the enumeration, also after a skipped face.
    return 1;
}

const LOGFONTW* CFontCombobox::GetEntryFont(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    return static_cast<const LOGFONTW*>(GetItemDataPtr(nIndex));
}

void CFontCombobox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC dc;
    dc.Attach(lpDrawItemStruct->hDC);
    dc.SetBkMode(TRANSPARENT);
    CRect rcItem = lpDrawItemStruct->rcItem;
    const bool bSelected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    FillRect(dc.GetSafeHdc(), &rcItem, GetSysColorBrush(bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    dc.SetTextColor(GetSysColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const int nItem = static_cast<int>(lpDrawItemStruct->itemID);
    // An itemID of -1 means the list is empty and only focus is drawn.
    if (nItem == -1) {
        DrawFocusRect(dc.GetSafeHdc(), &rcItem);
    } else if (const LOGFONTW* pStored = GetEntryFont(nItem)) {
        // The entry's face at 9 points on this context.
        LOGFONTW lf = *pStored;
        // 90 tenths of a point at 96 dpi give -12; the negative sign asks for character height.
        lf.lfHeight = -MulDiv(90, dc.GetDeviceCaps(LOGPIXELSY), 720);
        lf.lfWidth = 0;
        CFont font;
        font.CreateFontIndirect(&lf);
        CSelection selection(dc, font);
        dc.DrawText(GetLBText(nItem), &rcItem, DT_SINGLELINE | DT_VCENTER);
    }
    // The context belongs to the caller, so it is released before dc is destroyed.
    dc.Detach();
}

void CFontCombobox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    lpMeasureItemStruct->itemHeight = 14;
}

void CFontCombobox::OnDestroy()
{
    // Comes first, while the items can still be read.
    AfxFreeItemBlocks(*this);
    CComboBox::OnDestroy();
}
