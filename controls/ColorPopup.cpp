/*
 * Runs a popup grid of colours with a custom-colour button below it, from creation to its own
 * deletion. Mouse moves and arrow keys both go through SetHot, which redraws the two positions
 * concerned and sends the hover message. Mouse release, Enter, Space, Escape and loss of
 * activation end in EndSelection, which reports one colour to the owner and then destroys the
 * window. The window owns the object, so no member may be touched once DestroyWindow has returned.
 */
#include "controls/ColorPopup.h"
#include "framework/win/Dpi.h"

#include "controls/ColorPickMessages.h"
#include "controls/ColorTable.h"
#include "framework/win/CommonDialogs.h"
#include "framework/win/PaintDC.h"

#include <commctrl.h>

#include <vector>

BEGIN_MESSAGE_MAP(CColorPopup, CWnd)
    ON_WM_NCDESTROY()
    ON_WM_LBUTTONUP()
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_KEYDOWN()
    ON_WM_QUERYNEWPALETTE()
    ON_WM_PALETTECHANGED()
    ON_WM_KILLFOCUS()
    ON_WM_ACTIVATEAPP()
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kHighlightFill = 0x00C2F1FC;
constexpr COLORREF kHighlightFrame = 0x003695F2;
// The message font of the non-client metrics record of this size.
constexpr UINT kNonClientMetricsSize = 504;
// The system is told it may fill this many bytes, so the record must be at least that large.
static_assert(sizeof(NONCLIENTMETRICSW) >= kNonClientMetricsSize);

void FillSolid(HDC hDC, const RECT& rc, COLORREF clr)
{
    CBrush brush;
    brush.CreateSolidBrush(clr);
    FillRect(hDC, &rc, static_cast<HBRUSH>(brush.GetSafeHandle()));
}

void Frame(HDC hDC, const RECT& rc, COLORREF clr)
{
    CBrush brush;
    brush.CreateSolidBrush(clr);
    FrameRect(hDC, &rc, static_cast<HBRUSH>(brush.GetSafeHandle()));
}

void HorizontalLine(HDC hDC, int x, int y, int cx, COLORREF clr)
{
    RECT rc = {x, y, x + cx, y + 1};
    FillSolid(hDC, rc, clr);
}

} // namespace

CColorPopup* CColorPopup::Open(CPoint ptTopLeft, COLORREF clrInitial, CWnd* pOwner, LPCWSTR lpszCustomText)
{
    auto* pPopup = new CColorPopup(clrInitial, pOwner, lpszCustomText);
    if (!pPopup->CreatePopup(ptTopLeft)) {
        // A window that was made and failed later has deleted the object.
        if (!pPopup->m_hWnd)
            delete pPopup;
        // On success the object belongs to its window and PostNcDestroy deletes it, so the caller
        // must not.
        return nullptr;
    }
    return pPopup;
}

CColorPopup::CColorPopup(COLORREF clrInitial, CWnd* pOwner, LPCWSTR lpszCustomText)
    : m_nCount(kColorTableCount), m_nMargin(GetSystemMetrics(SM_CXEDGE)), m_strCustomText(lpszCustomText),
      m_clrInitial(clrInitial), m_clrCurrent(clrInitial), m_pOwner(pOwner)
{
    // Rounds up so that a partly filled last row counts: with 8 columns, 40 colours give 47 / 8 =
    // 5 rows and 41 give 48 / 8 = 6.
    m_nRows = (m_nCount + m_nColumns - 1) / m_nColumns;
    m_nBoxSize = PopupBoxSize(m_nMargin, static_cast<int>(AfxGetWindowDpi(pOwner ? pOwner->m_hWnd : nullptr)));

    NONCLIENTMETRICSW ncm = {};
    ncm.cbSize = kNonClientMetricsSize;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, kNonClientMetricsSize, &ncm, 0))
        m_font.CreateFontIndirect(&ncm.lfMessageFont);
    else
        m_font.CreateStockObject(DEFAULT_GUI_FONT);

    // LOGPALETTE ends in an open array, so its entries need room behind the header. The structure
    // already contains one entry, which leaves one to spare.
    std::vector<BYTE> buffer(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * static_cast<size_t>(m_nCount));
    auto* pLogPalette = reinterpret_cast<LOGPALETTE*>(buffer.data());
    pLogPalette->palVersion = 0x300;
    pLogPalette->palNumEntries = static_cast<WORD>(m_nCount);
    for (int i = 0; i < m_nCount; ++i) {
        COLORREF clr = ColorTable[i].clrColor;
        pLogPalette->palPalEntry[i] = {GetRValue(clr), GetGValue(clr), GetBValue(clr), 0};
    }
    m_palette.CreatePalette(pLogPalette);
}

CColorPopup::~CColorPopup()
{
    if (m_wndToolTip.m_hWnd)
        m_wndToolTip.DestroyWindow();
}

BOOL CColorPopup::CreatePopup(CPoint ptTopLeft)
{
    LPCWSTR lpszClass = AfxRegisterWndClass(CS_SAVEBITS | CS_CLASSDC | CS_HREDRAW | CS_VREDRAW, nullptr,
        reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)), nullptr);
    if (!lpszClass || !CreateEx(0, lpszClass, L"", WS_POPUP | WS_VISIBLE, ptTopLeft.x, ptTopLeft.y, 100, 100,
                          m_pOwner ? m_pOwner->m_hWnd : nullptr, nullptr))
        return FALSE;
    // The window is created at a provisional 100 by 100, because Layout needs its handle to
    // measure the text and its position as input. The tooltips come after Layout, since they are
    // registered on the final cells.
    Layout();
    AddToolTips();
    int nIndex = FindColorIndex(m_clrInitial);
    // An initial colour that is not in the table counts as a custom one.
    m_nChosen = nIndex >= 0 ? nIndex : kPopupCustom;
    // With the capture, a release outside the popup arrives here too and can cancel it.
    SetCapture();
    return TRUE;
}

void CColorPopup::Layout()
{
    CSize text;
    {
        // The braces deselect the font and release the DC as soon as the text is measured.
        CClientDC dc(m_hWnd);
        CSelection selection(dc, m_font);
        text = dc.GetTextExtent(m_strCustomText);
    }
    CRect rcOwner;
    if (m_pOwner)
        m_pOwner->GetWindowRect(&rcOwner);
    CRect rcNow;
    GetWindowRect(&rcNow);
    PopupLayoutInput in = {m_nMargin, m_nBoxSize, m_nCount, text.cx, text.cy, rcNow.left, rcNow.top,
        GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), rcOwner.Height()};
    PopupLayout layout = CalcPopupLayout(in);
    m_nColumns = layout.nColumns;
    m_nRows = layout.nRows;
    m_rcWindow = layout.rcWindow;
    m_rcCustom = layout.rcCustom;
    MoveWindow(m_rcWindow, TRUE);
}

void CColorPopup::AddToolTips()
{
    // Tooltips are optional: if the control cannot be made, the popup works without them.
    if (!m_wndToolTip.CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr))
        return;
    for (int i = 0; i < m_nCount; ++i) {
        TTTOOLINFOW ti = {};
        ti.cbSize = sizeof(ti);
        ti.hwnd = m_hWnd;
        ti.uId = 1;
        ti.rect = GetCellRect(i);
        // The cast is needed because the field is not const; adding a tool does not write to the
        // text.
        ti.lpszText = const_cast<LPWSTR>(ColorTable[i].pszName);
        m_wndToolTip.SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    }
}

CRect CColorPopup::GetCellRect(int nIndex) const
{
    return PopupCellRect(nIndex, m_nMargin, m_nBoxSize);
}

BOOL CColorPopup::PreTranslateMessage(MSG* pMsg)
{
    // The tools are added without subclassing, so the tooltip learns of mouse messages just
    // through this relay.
    if (m_wndToolTip.m_hWnd)
        m_wndToolTip.SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(pMsg));
    HWND hCapture = ::GetCapture();
    // Takes the capture back from another window of this thread. When nobody holds it, as after
    // OnKillFocus, it stays released.
    if (hCapture && hCapture != m_hWnd)
        SetCapture();
    return CWnd::PreTranslateMessage(pMsg);
}

void CColorPopup::PostNcDestroy()
{
    // This requires an object made with new, as Open does.
    delete this;
}

void CColorPopup::OnNcDestroy()
{
    CWnd::OnNcDestroy();
}

// --- painting --------------------------------------------------------------------

void CColorPopup::OnPaint()
{
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    CBitmap bitmap;
    // The bitmap is made for the window's DC, because one made for a fresh memory DC would be
    // monochrome. Drawing there and copying once avoids flicker.
    bitmap.CreateCompatibleBitmap(dc.GetSafeHdc(), rcClient.Width(), rcClient.Height());
    CMemoryDC memory(dc.GetSafeHdc());
    {
        CSelection selectBitmap(memory, bitmap);
        FillSolid(memory.GetSafeHdc(), rcClient, GetSysColor(COLOR_WINDOW));
        for (int i = 0; i < m_nCount; ++i)
            DrawCell(memory, i);
        DrawCustomButton(memory);
        // The frame comes last so that no cell can paint over it.
        Frame(memory.GetSafeHdc(), rcClient, GetSysColor(COLOR_BTNSHADOW));
        BitBlt(dc.GetSafeHdc(), 0, 0, rcClient.Width(), rcClient.Height(), memory.GetSafeHdc(), 0, 0, SRCCOPY);
    }
}

void CColorPopup::DrawPosition(CDC& dc, int nPosition)
{
    // A position that is neither the button nor a valid cell, such as kPopupNone, draws nothing,
    // so SetHot need not check.
    if (nPosition == kPopupCustom)
        DrawCustomButton(dc);
    else if (nPosition >= 0 && nPosition < m_nCount)
        DrawCell(dc, nPosition);
}

void CColorPopup::DrawCell(CDC& dc, int nIndex)
{
    HDC hDC = dc.GetSafeHdc();
    HPALETTE hOldPalette = nullptr;
    const bool bPalette = (GetDeviceCaps(hDC, RASTERCAPS) & RC_PALETTE) != 0;
    if (bPalette) {
        // On a palette display the colours must be realized before drawing; the old palette is put
        // back at the end.
        hOldPalette = SelectPalette(hDC, m_palette.GetSafePalette(), FALSE);
        RealizePalette(hDC);
    }
    CRect rc = GetCellRect(nIndex);
    const bool bMarked = IsMarked(nIndex);
    // Filling the whole cell first also erases an earlier highlight, so a single cell can be
    // redrawn without the background.
    FillSolid(hDC, rc, bMarked ? kHighlightFill : GetSysColor(COLOR_WINDOW));
    if (bMarked)
        Frame(hDC, rc, kHighlightFrame);

    // The extra pixel keeps the swatch clear of the highlight frame: with a margin of 2 it starts
    // 3 pixels inside the cell.
    rc.DeflateRect(m_nMargin + 1, m_nMargin + 1);
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    CBrush brush;
    // The high byte 2 marks a palette-relative colour, which GDI matches against the selected
    // palette. The mask clears that byte first, so 0x000000FF becomes 0x020000FF.
    brush.CreateSolidBrush(0x02000000 | (ColorTable[nIndex].clrColor & 0x00FFFFFF));
    {
        CSelection selectPen(dc, pen);
        CSelection selectBrush(dc, brush);
        dc.Rectangle(&rc);
    }
    if (bPalette)
        SelectPalette(hDC, hOldPalette, FALSE);
}

void CColorPopup::DrawCustomButton(CDC& dc)
{
    HDC hDC = dc.GetSafeHdc();
    CRect rc = m_rcCustom;
    // The strip above holds the separator, a dark line over a light one. With a margin of 2 the
    // button starts 4 pixels down and the lines are inset by 4 on each side, hence the width less
    // 8.
    rc.top += 2 * m_nMargin;
    FillSolid(hDC, rc, GetSysColor(COLOR_WINDOW));
    const int cxLine = m_rcCustom.Width() - 4 * m_nMargin;
    HorizontalLine(hDC, m_rcCustom.left + 2 * m_nMargin, m_rcCustom.top, cxLine, GetSysColor(COLOR_BTNSHADOW));
    HorizontalLine(hDC, m_rcCustom.left + 2 * m_nMargin, m_rcCustom.top + 1, cxLine,
        GetSysColor(COLOR_BTNHIGHLIGHT));

    rc.DeflateRect(1, 1);
    const bool bMarked = IsMarked(kPopupCustom);
    FillSolid(hDC, rc, bMarked ? kHighlightFill : GetSysColor(COLOR_WINDOW));
    if (bMarked)
        Frame(hDC, rc, kHighlightFrame);

    CSelection selectFont(dc, m_font);
    int nOldMode = dc.SetBkMode(TRANSPARENT);
    COLORREF clrOldText = dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    dc.DrawText(m_strCustomText, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The window class shares one DC among its windows, so settings left behind could show up in
    // later drawing.
    dc.SetTextColor(clrOldText);
    dc.SetBkMode(nOldMode);
}

void CColorPopup::Notify(UINT nMessage, COLORREF clr)
{
    if (m_pOwner && m_pOwner->m_hWnd)
        m_pOwner->SendMessage(nMessage, clr, 0);
}

// --- the cursor ------------------------------------------------------------------

void CColorPopup::SetHot(int nPosition)
{
    CClientDC dc(m_hWnd);
    if (m_nHot != kPopupNone) {
        int nOld = m_nHot;
        // The old position is redrawn while m_nHot no longer names it, so it loses its hot mark
        // before the new one is drawn.
        m_nHot = kPopupNone;
        DrawPosition(dc, nOld);
    }
    m_nHot = nPosition;
    DrawPosition(dc, m_nHot);
    if (m_nHot >= 0) {
        m_clrCurrent = ColorTable[m_nHot].clrColor;
        Notify(WM_COLORPICK_HOVER, m_clrCurrent);
    } else if (m_nHot == kPopupCustom) {
        // Over the custom button the owner is shown the initial colour again, as the custom one is
        // not known yet. m_clrCurrent keeps the last cell's colour.
        Notify(WM_COLORPICK_HOVER, m_clrInitial);
    }
}

void CColorPopup::OnMouseMove(UINT, CPoint point)
{
    PopupLayout layout = {m_nColumns, m_nRows, m_rcWindow, m_rcCustom};
    int nPosition = PopupHitTest(point.x, point.y, layout, m_nMargin, m_nBoxSize, m_nCount, m_nHot);
    // Moves within the same position are dropped, which spares redrawing and repeated hover
    // messages.
    if (nPosition != m_nHot)
        SetHot(nPosition);
    Default();
}

void CColorPopup::OnLButtonUp(UINT, CPoint)
{
    // Default comes before EndSelection, which may delete this object.
    Default();
    DWORD dwPos = GetMessagePos();
    // The position is in screen coordinates, like m_rcWindow. The casts keep the sign for monitors
    // left of or above the primary one: 0xFFF6 is -10, not 65526.
    CPoint pt(static_cast<short>(LOWORD(dwPos)), static_cast<short>(HIWORD(dwPos)));
    EndSelection(m_rcWindow.PtInRect(pt));
}

void CColorPopup::OnKeyDown(UINT nChar, UINT, UINT)
{
    switch (nChar) {
    case VK_DOWN:
    case VK_UP:
    case VK_RIGHT:
    case VK_LEFT: {
        PopupKey key = nChar == VK_DOWN ? PopupKey::Down
                       : nChar == VK_UP ? PopupKey::Up
                       : nChar == VK_RIGHT ? PopupKey::Right
                                           : PopupKey::Left;
        SetHot(PopupKeyStep(key, m_nHot, m_nCount));
        Default();
        return;
    }
    case VK_RETURN:
    case VK_SPACE:
        // These keys return without Default, because the object may be gone by then.
        EndSelection(true);
        return;
    case VK_ESCAPE:
        EndSelection(false);
        return;
    default:
        Default();
        return;
    }
}

// --- the end ---------------------------------------------------------------------

void CColorPopup::EndSelection(bool bAccept)
{
    ReleaseCapture();
    if (bAccept && m_nHot == kPopupCustom) {
        // While the dialog runs, switching to another application reaches EndSelection again
        // through OnActivateApp. The flag keeps that inner call from destroying the window, which
        // the dialog and this call still need.
        m_bColorDialogOpen = TRUE;
        CColorDialog dialog(m_clrInitial, CC_FULLOPEN | CC_ANYCOLOR, this);
        if (dialog.DoModal() == IDOK)
            m_clrCurrent = dialog.GetColor();
        else
            bAccept = false;
        m_bColorDialogOpen = FALSE;
    }
    // Cancelling the dialog counts as cancelling the popup. Accepting with no position hot reports
    // m_clrCurrent, the last hovered colour or else the initial one.
    if (!bAccept)
        m_clrCurrent = m_clrInitial;
    // The owner is told first, since DestroyWindow ends this object.
    Notify(bAccept ? WM_COLORPICK_ACCEPT : WM_COLORPICK_CANCEL, m_clrCurrent);
    if (!m_bColorDialogOpen)
        DestroyWindow();
}

BOOL CColorPopup::OnQueryNewPalette()
{
    Invalidate(FALSE);
    return static_cast<BOOL>(Default());
}

void CColorPopup::OnPaletteChanged(CWnd* pFocusWnd)
{
    Default();
    // A change this window caused itself is skipped; repainting would realize the palette again
    // and could go round in circles.
    if (!pFocusWnd || pFocusWnd->m_hWnd != m_hWnd)
        Invalidate(FALSE);
}

void CColorPopup::OnKillFocus(CWnd*)
{
    Default();
    // Losing the focus gives up the mouse but leaves the popup open.
    ReleaseCapture();
}

void CColorPopup::OnActivateApp(BOOL bActive, DWORD)
{
    Default();
    // Leaving the application counts as a cancel, so the owner gets the initial colour back.
    if (!bActive)
        EndSelection(false);
}
