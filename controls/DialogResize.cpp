/*
 * Keeps a dialog's controls anchored by recording a base layout once and computing every later
 * placement from it. InitResize stores the client size and the control rectangles, and OnSize
 * passes each new client size to UpdateLayout, which hands the growth to PlaceResizedControl.
 * InitResize needs the window and its controls to exist; until it has run the record list is empty
 * and sizing moves nothing.
 */
#include "controls/DialogResize.h"

BEGIN_MESSAGE_MAP(CDialogResize, CDialog)
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

namespace {

// SBS_SIZEGRIP | SBS_SIZEBOX | SBS_SIZEBOXBOTTOMRIGHTALIGN with a visible,
// sibling-clipping child: the system puts a standard size box in the corner.
constexpr DWORD kGripperStyle = 0x5400001C;
constexpr DWORD kGripperFlags = RESIZE_GRIPPER | RESIZE_REPAINT | RESIZE_MOVE_Y | RESIZE_MOVE_X;

} // namespace

CDialogResize::CDialogResize(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd)
{
}

CDialogResize::~CDialogResize() = default;

const ResizeMapEntry* CDialogResize::GetResizeMap() const
{
    // Just the terminator, so a class without its own map gets no anchored controls. It is static
    // because the caller walks the returned pointer.
    static const ResizeMapEntry s_map[] = {{-1, 0}};
    return s_map;
}

CRect CDialogResize::ChildRect(HWND hChild) const
{
    CRect rc;
    ::GetWindowRect(hChild, &rc);
    ScreenToClient(&rc);
    return rc;
}

void CDialogResize::InitResize(BOOL bAddGripper, BOOL bUseMinTrackSize, DWORD dwForceStyle)
{
    // The frame is recomputed at once: a thick frame added later would shrink
    // the client area under the recorded layout and shift every control.
    if ((GetStyle() & dwForceStyle) != dwForceStyle)
        ModifyStyle(0, dwForceStyle, SWP_FRAMECHANGED);
    m_arrData.RemoveAll();
    m_ptMinTrackSize = {-1, -1};
    CRect rcClient;
    GetClientRect(&rcClient);
    m_sizeDialog = {rcClient.Width(), rcClient.Height()};
    m_bGripper = FALSE;

    if (bAddGripper && !::GetDlgItem(m_hWnd, kResizeGripperID)) {
        // The whole client area is passed, but the alignment style makes the system shrink the box
        // into the bottom right corner, so its real rectangle is read back afterwards.
        m_wndGripper.CreateEx(0, L"SCROLLBAR", L"", kGripperStyle, rcClient.left, rcClient.top, rcClient.Width(),
            rcClient.Height(), m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kResizeGripperID)));
        if (HWND hGripper = ::GetDlgItem(m_hWnd, kResizeGripperID)) {
            m_bGripper = TRUE;
            m_arrData.Add({kResizeGripperID, kGripperFlags, ChildRect(hGripper)});
        }
    }

    if (bUseMinTrackSize) {
        CRect rcWindow;
        GetWindowRect(&rcWindow);
        m_ptMinTrackSize = {rcWindow.Width(), rcWindow.Height()};
    }

    // Only {-1, 0} ends the walk; a map without it would be read past its end.
    for (const ResizeMapEntry* pEntry = GetResizeMap(); pEntry->nCtlID != -1 || pEntry->dwResizeFlags != 0;
         ++pEntry) {
        // Group markers (-1 with a flag) are not supported; they are skipped.
        if (pEntry->nCtlID == -1)
            continue;
        if (HWND hControl = ::GetDlgItem(m_hWnd, pEntry->nCtlID))
            m_arrData.Add({pEntry->nCtlID, pEntry->dwResizeFlags, ChildRect(hControl)});
    }
}

void CDialogResize::UpdateLayout(int cx, int cy)
{
    // Measured from the recorded size, not the previous one: recorded at 300 and now 360 wide
    // gives 60, and going back to 300 gives 0.
    int dx = cx - m_sizeDialog.cx;
    int dy = cy - m_sizeDialog.cy;
    for (int i = 0; i < m_arrData.GetSize(); ++i) {
        const AfxResizeData& data = m_arrData[i];
        HWND hControl = ::GetDlgItem(m_hWnd, data.m_nCtlID);
        if (!hControl)
            continue;
        CRect rc = PlaceResizedControl(data.m_dwResizeFlags, data.m_rect, ChildRect(hControl), dx, dy);
        if (data.m_dwResizeFlags & RESIZE_REPAINT)
            ::InvalidateRect(hControl, nullptr, TRUE);
        if (data.m_dwResizeFlags & kResizePlacingFlags)
            ::SetWindowPos(hControl, nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Invalidate(TRUE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CDialogResize::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    switch (nType) {
    case SIZE_MINIMIZED:
        // A minimized window reports an empty client area, and laying out for it would collapse
        // the controls.
        return;
    case SIZE_MAXIMIZED:
        if (m_bGripper)
            m_wndGripper.ShowWindow(SW_HIDE);
        break;
    case SIZE_RESTORED:
        if (m_bGripper)
            m_wndGripper.ShowWindow(SW_SHOW);
        break;
    default:
        break;
    }
    UpdateLayout(cx, cy);
}

void CDialogResize::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    // The value -1 means no minimum was asked for, and the system's own limit stays.
    if (m_ptMinTrackSize.x != -1 && m_ptMinTrackSize.y != -1)
        lpMMI->ptMinTrackSize = m_ptMinTrackSize;
    CDialog::OnGetMinMaxInfo(lpMMI);
}
