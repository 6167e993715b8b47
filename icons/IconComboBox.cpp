#include "icons/IconComboBox.h"

#include "framework/win/ComboItemBlocks.h"
#include "icons/IconTable.h"

#include <cwchar>

BEGIN_MESSAGE_MAP(CIconComboBox, CComboBox)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr int kGlyphSquare = 14;
constexpr int kGlyphIndent = 2;
constexpr int kTextIndent = 20;
constexpr UINT kItemHeight = 18;

} // namespace

int IconGlyphFontHeight(int nLogPixelsY)
{
    return -MulDiv(10, nLogPixelsY, 72);
}

CIconComboBox::CIconComboBox() = default;
CIconComboBox::~CIconComboBox() = default;

void CIconComboBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC dc;
    dc.Attach(lpDrawItemStruct->hDC);
    dc.SetBkMode(TRANSPARENT);
    const CRect rcItem = lpDrawItemStruct->rcItem;
    const bool bSelected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    FillRect(dc.GetSafeHdc(), &rcItem, GetSysColorBrush(bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    dc.SetTextColor(GetSysColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));

    const int nItem = static_cast<int>(lpDrawItemStruct->itemID);
    if (nItem == -1) {
        DrawFocusRect(dc.GetSafeHdc(), &rcItem);
        dc.Detach();
        return;
    }

    CString strText = GetLBText(nItem);
    CRect rcGlyph(rcItem.left + kGlyphIndent, rcItem.top, rcItem.left + kGlyphIndent + kGlyphSquare,
        rcItem.top + kGlyphSquare);
    if (nItem != 0) {
        // Made per entry: the item's context may have another resolution than
        // the screen (a printer, a test's memory context).
        LOGFONTW lf = {};
        std::wcscpy(lf.lfFaceName, L"FontAwesome");
        lf.lfWeight = FW_NORMAL;
        lf.lfHeight = IconGlyphFontHeight(dc.GetDeviceCaps(LOGPIXELSY));
        CFont font;
        font.CreateFontIndirect(&lf);
        CSelection selection(dc, font);
        dc.DrawText(GetIconGlyph(nItem - 1), &rcGlyph, DT_SINGLELINE | DT_VCENTER);
    }
    CRect rcText = rcItem;
    rcText.OffsetRect(kTextIndent, 0);
    dc.DrawText(strText, &rcText, DT_SINGLELINE | DT_VCENTER);
    dc.Detach();
}

void CIconComboBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    lpMeasureItemStruct->itemHeight = kItemHeight;
}

void CIconComboBox::ApplyEntryHeight()
{
    MEASUREITEMSTRUCT mis = {};
    mis.CtlType = ODT_COMBOBOX;
    mis.CtlID = static_cast<UINT>(GetDlgCtrlID());
    MeasureItem(&mis);
    SetItemHeight(0, mis.itemHeight);
}

void CIconComboBox::OnDestroy()
{
    AfxFreeItemBlocks(*this);
    CComboBox::OnDestroy();
}
