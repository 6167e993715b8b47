/*
 * Paints a button as a colour field and carries a choice from the popup to the button's parent.
 * AdjustSize must run before painting, because it computes the arrow rectangle that DrawItem uses.
 * OnClicked opens the popup, whose accept and cancel messages meet in EndPopup, while hover goes
 * straight to NotifyParent. The open flag links both ends: the button is drawn pressed from the
 * click until EndPopup.
 */
#include "controls/ColorPicker.h"

#include "controls/ColorPickerLayout.h"
#include "controls/ColorPopup.h"
#include "framework/base/Exceptions.h"
#include "framework/win/App.h"

IMPLEMENT_SERIAL(CColorPicker, CButton, 0xFFFF)

BEGIN_MESSAGE_MAP(CColorPicker, CButton)
    ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
    ON_WM_CREATE()
    ON_MESSAGE(WM_COLORPICK_ACCEPT, OnColorAccept)
    ON_MESSAGE(WM_COLORPICK_CANCEL, OnColorCancel)
    ON_MESSAGE(WM_COLORPICK_HOVER, OnColorHover)
END_MESSAGE_MAP()

namespace {

// The theme's drop-down button of a combo box, normal and pressed.
constexpr int kDropDownPart = 1;
constexpr int kDropDownNormal = 1;
constexpr int kDropDownPressed = 3;
// The colour value that stands for "no colour": the swatch shows the face.
constexpr COLORREF kNoColor = 0xFF000000;

} // namespace

CColorPicker::CColorPicker() : m_clrColor(GetSysColor(COLOR_BTNFACE))
{
}

CColorPicker::CColorPicker(LPCWSTR lpszVisualStyles)
    : m_visualStyles(lpszVisualStyles), m_clrColor(GetSysColor(COLOR_BTNFACE))
{
}

CColorPicker::~CColorPicker() = default;

void CColorPicker::SetColor(COLORREF clrColor)
{
    m_clrColor = clrColor;
    // RDW_UPDATENOW paints before returning, so in EndPopup the button already shows the new
    // colour when the parent is told. Without a window the colour just waits for the first
    // DrawItem.
    if (m_hWnd && ::IsWindow(m_hWnd))
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CColorPicker::PreSubclassWindow()
{
    // A button from a dialog template may come without this style, and DrawItem would then not be
    // called.
    ModifyStyle(0, BS_OWNERDRAW);
    CButton::PreSubclassWindow();
    AdjustSize();
}

int CColorPicker::OnCreate(LPCREATESTRUCTW lpCreateStruct)
{
    if (CButton::OnCreate(lpCreateStruct) == -1)
        return -1;
    AdjustSize();
    return 0;
}

void CColorPicker::AdjustSize()
{
    const int cxEdge = GetSystemMetrics(SM_CXEDGE);
    const int cyEdge = GetSystemMetrics(SM_CYEDGE);
    CRect rc;
    GetWindowRect(&rc);
    if (CWnd* pParent = GetParent())
        pParent->ScreenToClient(&rc);
    PickerMetrics metrics = CalcPickerMetrics(cxEdge, cyEdge, GetSystemMetrics(SM_CXHTHUMB),
        GetSystemMetrics(SM_CYVTHUMB), rc.Width());
    // For a child window MoveWindow takes parent coordinates, hence the conversion above. The
    // width is just raised to a minimum, so a second run changes nothing.
    MoveWindow(rc.left, rc.top, metrics.cx, metrics.cy, TRUE);

    GetWindowRect(&rc);
    // DrawItem paints in the button's own coordinates, so the rectangle is read again after the
    // move and converted.
    ScreenToClient(&rc);
    m_rcArrow = PickerArrowRect(rc, metrics.nArrowSize, cxEdge, cyEdge);
}

void CColorPicker::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC dc;
    dc.Attach(lpDrawItemStruct->hDC);
    HDC hDC = lpDrawItemStruct->hDC;
    const CRect rcItem = lpDrawItemStruct->rcItem;
    UINT nState = lpDrawItemStruct->itemState;
    if (m_bPopupOpen)
        nState |= ODS_SELECTED;
    const bool bSelected = (nState & ODS_SELECTED) != 0;
    const bool bDisabled = (nState & ODS_DISABLED) != 0;

    if (m_visualStyles.IsThemed()) {
        CWnd* pMain = AfxGetMainWnd();
        if (m_visualStyles.OpenTheme(pMain ? pMain->m_hWnd : nullptr, L"COMBOBOX"))
            m_visualStyles.DrawBackground(hDC, kDropDownPart, bSelected ? kDropDownPressed : kDropDownNormal,
                &m_rcArrow, &m_rcArrow);
    } else {
        UINT nFlags = DFCS_SCROLLDOWN | (bSelected ? DFCS_PUSHED : 0) | (bDisabled ? DFCS_INACTIVE : 0);
        CRect rcArrow = m_rcArrow;
        DrawFrameControl(hDC, &rcArrow, DFC_SCROLL, nFlags);
    }

    FrameRect(hDC, &rcItem, GetSysColorBrush(COLOR_BTNSHADOW));

    CRect rcSwatch = PickerSwatchRect(rcItem, m_rcArrow);
    COLORREF clrSwatch = bDisabled || m_clrColor == kNoColor ? GetSysColor(COLOR_BTNFACE) : m_clrColor;
    CBrush brush;
    brush.CreateSolidBrush(clrSwatch);
    {
        // The braces end both selections before Detach and before the brush is destroyed.
        CSelection selectBrush(dc, brush);
        CSelection selectPen(dc, NULL_PEN);
        dc.Rectangle(&rcSwatch);
    }
    if (nState & ODS_FOCUS) {
        rcSwatch.DeflateRect(1, 1);
        DrawFocusRect(hDC, &rcSwatch);
    }
    // The DC belongs to the system; without Detach the CDC would delete it.
    dc.Detach();
}

void CColorPicker::OnClicked()
{
    m_bPopupOpen = TRUE;
    // Drawn pressed from now on, though the mouse button is up.
    Invalidate(FALSE);
    CRect rc;
    GetWindowRect(&rc);
    // The pointer is tested but not kept, since the popup deletes itself when its window goes.
    if (!CColorPopup::Open(CPoint(rc.left, rc.bottom), m_clrColor, this, m_strCustomText)) {
        m_bPopupOpen = FALSE;
        Invalidate(FALSE);
        return;
    }
    NotifyParent(WM_COLORPICK_DROPDOWN, m_clrColor);
}

void CColorPicker::NotifyParent(UINT nMessage, COLORREF clrColor)
{
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(nMessage, clrColor, static_cast<LPARAM>(GetDlgCtrlID()));
}

void CColorPicker::EndPopup(UINT nMessage, COLORREF clrColor)
{
    // The flag goes first so that SetColor repaints the button unpressed. The colour is stored
    // before the parent hears of it, so a parent that calls GetColor in its handler gets the new
    // one.
    m_bPopupOpen = FALSE;
    SetColor(clrColor);
    NotifyParent(WM_COLORPICK_CLOSEUP, clrColor);
    NotifyParent(nMessage, clrColor);
}

LRESULT CColorPicker::OnColorAccept(WPARAM wParam, LPARAM)
{
    EndPopup(WM_COLORPICK_ACCEPT, static_cast<COLORREF>(wParam));
    return 1;
}

LRESULT CColorPicker::OnColorCancel(WPARAM wParam, LPARAM)
{
    EndPopup(WM_COLORPICK_CANCEL, static_cast<COLORREF>(wParam));
    return 1;
}

LRESULT CColorPicker::OnColorHover(WPARAM wParam, LPARAM)
{
    // Hover leaves the button's stored colour alone; the parent can preview it without a later
    // cancel having to undo anything here.
    NotifyParent(WM_COLORPICK_HOVER, static_cast<COLORREF>(wParam));
    return 1;
}

void DDX_PickerColor(CDataExchange* pDX, int nIDC, COLORREF& value)
{
    HWND hControl = pDX->PrepareCtrl(nIDC);
    CWnd* pWnd = CWnd::FromHandlePermanent(hControl);
    // The class test guards the cast: a control attached to another kind of CWnd ends in the
    // exception.
    auto* pPicker = pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CColorPicker)) ? static_cast<CColorPicker*>(pWnd) : nullptr;
    if (!pPicker)
        AfxThrowInvalidArgException();
    if (pDX->m_bSaveAndValidate)
        value = pPicker->GetColor();
    else
        pPicker->SetColor(value);
}
