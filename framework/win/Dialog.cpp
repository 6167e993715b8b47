/*
 * Runs a modal dialog from a template resource. DoModal disables the owner, creates the window,
 * runs the message loop and then undoes these steps in a fixed order. During creation DialogProc
 * calls OnInitDialog, which fills the lists and loads the controls through UpdateData; OnOK saves
 * through the same DoDataExchange and ends the loop only if that succeeds. EndDialog just ends the
 * loop with a result, and DoModal destroys the window afterwards.
 */
#include "framework/win/Dialog.h"

#include "framework/win/App.h"
#include "framework/win/ResourceChain.h"

#include <algorithm>

IMPLEMENT_SERIAL(CDialog, CWnd, 0xFFFF)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

namespace {

// The template's own position: x and y of DLGTEMPLATEEX (which starts with
// the version 1 and the signature 0xFFFF) or of DLGTEMPLATE.
POINT TemplatePosition(const void* pTemplate)
{
    // Counted in 16-bit words, x is word 9 of the extended template (2 + 2 + 2 + 2 + 1) and word 5
    // of the plain one (2 + 2 + 1); y follows it.
    const auto* pWords = static_cast<const WORD*>(pTemplate);
    // DLGTEMPLATEEX: version, signature, help id, extended style, style,
    // item count, then x and y; DLGTEMPLATE: style, extended style, item
    // count, then x and y.
    size_t nAt = pWords[0] == 1 && pWords[1] == 0xFFFF ? 2 + 2 + 2 + 2 + 1 : 2 + 2 + 1;
    // The coordinates are signed: a word of 0xFFFF means -1, not 65535.
    return {static_cast<short>(pWords[nAt]), static_cast<short>(pWords[nAt + 1])};
}

} // namespace

CDialog::CDialog()
    : m_nIDTemplate(0), m_pParentWnd(nullptr)
{
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd)
{
}

CDialog::~CDialog() = default;

HWND CDialog::GetModalOwner() const
{
    HWND hOwner = m_pParentWnd ? m_pParentWnd->m_hWnd : ::GetActiveWindow();
    if (!hOwner) {
        CWnd* pMain = AfxGetMainWnd();
        hOwner = pMain ? pMain->m_hWnd : nullptr;
    }
    // A child window cannot own a dialog, so the search climbs to the top-level window that
    // contains it.
    while (hOwner && (GetWindowLongW(hOwner, GWL_STYLE) & WS_CHILD))
        hOwner = ::GetParent(hOwner);
    return hOwner;
}

INT_PTR CDialog::DoModal()
{
    HINSTANCE hInstance = nullptr;
    const void* pTemplate = AfxFindResourceData(MAKEINTRESOURCEW(m_nIDTemplate), RT_DIALOG, &hInstance);
    // Refuses a missing template or an object that already has a window, before the owner is
    // disabled, so there is nothing to undo.
    if (!pTemplate || m_hWnd)
        return -1;
    m_hTemplateInstance = hInstance;
    AfxInitCommonControls();

    HWND hOwner = GetModalOwner();
    // Remembers whether the owner was enabled, so that an owner already disabled by someone else
    // is not enabled on the way out.
    BOOL bEnableOwner = hOwner && ::IsWindowEnabled(hOwner);
    if (bEnableOwner)
        ::EnableWindow(hOwner, FALSE);

    POINT position = TemplatePosition(pTemplate);
    // A template position of 0, 0 counts as no position.
    m_bCentreOnOwner = position.x == 0 && position.y == 0;

    // Remains the result if the window cannot be created.
    m_nModalResult = -1;
    m_bContinueModal = TRUE; // EndDialog may come as early as OnInitDialog
    // DialogProc looks the object up by window handle while the creation call is still running, so
    // the window must be attached to this object before that call returns.
    AfxHookWindowCreate(this, L"#32770");
    HWND hWnd = CreateDialogIndirectParamW(hInstance, static_cast<LPCDLGTEMPLATEW>(pTemplate), hOwner,
        &CDialog::DialogProc, 0);
    AfxUnhookWindowCreate();

    if (hWnd && m_hWnd == hWnd) {
        // A dialog that OnInitDialog has already ended is not shown, which avoids a flash on the
        // screen.
        if (m_bContinueModal && !(GetStyle() & WS_VISIBLE))
            ShowWindow(SW_SHOWNORMAL);
        RunModalLoop();
        // Hidden here but destroyed only after the owner is enabled and active again. The handle
        // is tested here and again below because the window may already be gone.
        if (m_hWnd)
            SetWindowPos(nullptr, 0, 0, 0, 0,
                SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    m_bContinueModal = FALSE;

    // The owner comes back before the dialog goes, so that activation
    // returns to it rather than to some other program's window.
    if (bEnableOwner)
        ::EnableWindow(hOwner, TRUE);
    if (hOwner)
        ::SetActiveWindow(hOwner);
    if (m_hWnd)
        DestroyWindow();
    return m_nModalResult;
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hWnd, UINT message, WPARAM, LPARAM)
{
    // FALSE leaves the message to the system's default dialog handling.
    if (message != WM_INITDIALOG)
        return FALSE;
    auto* pDialog = static_cast<CDialog*>(CWnd::FromHandlePermanent(hWnd));
    if (!pDialog)
        return TRUE;
    // The top-left corner before and after OnInitDialog tells whether it moved the dialog; a
    // change of size alone still gets centred.
    RECT before = {};
    ::GetWindowRect(hWnd, &before);
    // Stays TRUE when OnInitDialog throws, in which case the system sets the default focus.
    BOOL bResult = TRUE;
    AfxCallReportingExceptions([&] { bResult = pDialog->OnInitDialog(); });
    // A template without a position of its own opens over the middle of its
    // owner, unless OnInitDialog placed the dialog itself.
    RECT after = {};
    if (pDialog->m_bCentreOnOwner && ::IsWindow(hWnd) && ::GetWindowRect(hWnd, &after) &&
        after.left == before.left && after.top == before.top)
        pDialog->CentreOnOwner();
    return bResult;
}

void CDialog::CentreOnOwner()
{
    HWND hOwner = ::GetWindow(m_hWnd, GW_OWNER);
    RECT dialog = {};
    ::GetWindowRect(m_hWnd, &dialog);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    if (!::GetMonitorInfoW(::MonitorFromWindow(hOwner ? hOwner : m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    RECT area = monitor.rcWork;
    // The work area stands in for an owner that is absent, hidden or minimized.
    RECT over = area;
    if (hOwner && ::IsWindowVisible(hOwner) && !::IsIconic(hOwner))
        ::GetWindowRect(hOwner, &over);
    int cx = dialog.right - dialog.left;
    int cy = dialog.bottom - dialog.top;
    // With an owner from 100 to 900 and a dialog 300 wide, x is (100 + 900 - 300) / 2 = 350.
    int x = (over.left + over.right - cx) / 2;
    int y = (over.top + over.bottom - cy) / 2;
    // Wholly on the owner's screen where it fits, its top-left corner first.
    x = std::max<int>(area.left, std::min<int>(x, area.right - cx));
    // The upper limit is applied before the lower one, so the top edge wins when the dialog is too
    // tall: with an area from 0 to 700 and a height of 800, the minimum gives at most -100 and the
    // maximum brings it back to 0.
    y = std::max<int>(area.top, std::min<int>(y, area.bottom - cy));
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CDialog::OnInitDialog()
{
    // The lists must be filled before the load, since a combo box selection can only be set among
    // entries that exist.
    ApplyDialogLists();
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // A failed validation keeps the dialog open.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int nResult)
{
    EndModalLoop(nResult);
}

void CDialog::DoDataExchange(CDataExchange*)
{
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    try {
        // Only CUserException becomes FALSE; exceptions of unrelated types pass on to the caller.
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        return FALSE;
    }
    return TRUE;
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    // Takes only messages for the dialog or its descendants; thread messages have no window and
    // are left alone.
    if (!m_hWnd || !pMsg->hwnd || (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)))
        return FALSE;
    // TRUE means the message has already been processed, so the caller must not dispatch it again.
    return ::IsDialogMessageW(m_hWnd, pMsg);
}

void CDialog::ApplyDialogLists()
{
    DWORD dwSize = 0;
    auto* pWords = static_cast<const WORD*>(
        AfxLoadResourceData(m_hTemplateInstance, MAKEINTRESOURCEW(m_nIDTemplate), L"DIALOGLISTS", &dwSize));
    if (!pWords)
        return;
    size_t nWords = dwSize / sizeof(WORD);
    size_t i = 0;
    // Each entry is a control identifier, the text and a zero word; a zero in place of an
    // identifier ends the list. The words 1001, 'A', 'B', 0, 1001, 'C', 0, 0 add "AB" and then "C"
    // to control 1001.
    while (i < nWords && pWords[i] != 0) {
        int nID = pWords[i++];
        size_t nStart = i;
        while (i < nWords && pWords[i] != 0)
            ++i;
        if (i == nWords)
            return; // an entry without its terminator: the resource is cut short
        CString text(reinterpret_cast<const WCHAR*>(pWords + nStart), static_cast<int>(i - nStart));
        // Steps over the terminator before the control is looked up; otherwise a skipped entry
        // would leave the loop on that zero, which it would take for the end of the list.
        ++i;
        HWND hControl = ::GetDlgItem(m_hWnd, nID);
        if (!hControl)
            continue;
        WCHAR className[32] = {};
        ::GetClassNameW(hControl, className, 32);
        if (CString(className).CompareNoCase(L"ComboBox") == 0)
            ::SendMessageW(hControl, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
        else if (CString(className).CompareNoCase(L"ListBox") == 0)
            ::SendMessageW(hControl, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    }
}

void CDialog::NextDlgCtrl() const
{
    SendMessage(WM_NEXTDLGCTL, 0, 0);
}

void CDialog::PrevDlgCtrl() const
{
    SendMessage(WM_NEXTDLGCTL, 1, 0);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    // TRUE as the last argument marks the first as a window handle rather than a direction.
    if (pWndCtrl)
        SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), TRUE);
}

void CDialog::SetDefID(UINT nID)
{
    SendMessage(DM_SETDEFID, nID, 0);
}
