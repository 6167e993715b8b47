/*
 * Runs a set of dialog pages inside the system's property sheet while keeping the framework's own
 * modal loop. DoModal prepares each page's template, creates the sheet modeless, loops until it
 * has no current page and then reads the result. The sheet talks to its pages through PSN
 * notifications, which OnNotify turns into the overridable OnSetActive, OnKillActive, OnApply,
 * OnReset and OnQueryCancel. Sheet and pages share the note of each page's last focus, so that
 * returning to a page can put the focus back.
 */
#include "framework/win/PropertySheet.h"

#include "framework/win/DialogTemplate.h"
#include "framework/win/ResourceChain.h"

#include <algorithm>

IMPLEMENT_SERIAL(CPropertyPage, CDialog, 0xFFFF)
IMPLEMENT_SERIAL(CPropertySheet, CWnd, 0xFFFF)

// --- CPropertyPage ---------------------------------------------------------------

namespace {

// Private message a page posts to itself from PSN_SETACTIVE, handled by OnFocusActivePage.
constexpr UINT WM_FOCUS_ACTIVE_PAGE = WM_APP + 0x3F0;

bool TakesFocus(HWND hWnd)
{
    return hWnd && ::IsWindowVisible(hWnd) && ::IsWindowEnabled(hWnd);
}

// The page's first control in the tab order that can take the focus.
HWND FirstTabStop(HWND hPage)
{
    for (HWND hChild = ::GetWindow(hPage, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        if ((::GetWindowLongW(hChild, GWL_STYLE) & WS_TABSTOP) && TakesFocus(hChild))
            return hChild;
    }
    return nullptr;
}

CString LoadStringFromChain(UINT nID)
{
    // Strings live in blocks of 16; the block's identifier is nID / 16 + 1.
    HINSTANCE hInstance = AfxFindResourceHandle(MAKEINTRESOURCEW(nID / 16 + 1), RT_STRING);
    const WCHAR* pText = nullptr;
    // With a buffer size of 0, LoadStringW stores a pointer to the resource itself and returns its
    // length. That text need not end in a null, so the length is passed on. String 100, for
    // example, is looked for in block 100 / 16 + 1 = 7.
    int nLength = hInstance ? LoadStringW(hInstance, nID, reinterpret_cast<LPWSTR>(&pText), 0) : 0;
    return nLength > 0 ? CString(pText, nLength) : CString();
}

} // namespace

BEGIN_MESSAGE_MAP(CPropertyPage, CDialog)
    ON_MESSAGE(WM_FOCUS_ACTIVE_PAGE, OnFocusActivePage)
END_MESSAGE_MAP()

CPropertyPage::CPropertyPage()
    : CPropertyPage(0)
{
}

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption)
    : CDialog(nIDTemplate), m_psp{}
{
    m_psp.dwSize = sizeof(m_psp);
    m_psp.dwFlags = PSP_DEFAULT;
    m_psp.pszTemplate = MAKEINTRESOURCEW(nIDTemplate);
    // Without a caption identifier the tab shows the title in the dialog template. With one,
    // pszTitle points into m_strCaption, which must stay unchanged until the sheet has been
    // created.
    if (nIDCaption) {
        m_strCaption = LoadStringFromChain(nIDCaption);
        m_psp.dwFlags |= PSP_USETITLE;
        m_psp.pszTitle = m_strCaption;
    }
}

CPropertyPage::~CPropertyPage() = default;

// Sets m_pTemplate to the resource or to a resized copy in m_sheetSizedTemplate, which must
// therefore live until the sheet has built the page. FALSE means that no template was found; one
// whose header can't be read is used as it is.
BOOL CPropertyPage::FindTemplate(const DialogTemplateInfo& sheet)
{
    HINSTANCE hInstance = nullptr;
    DWORD cbTemplate = 0;
    m_pTemplate = static_cast<const DLGTEMPLATE*>(
        AfxFindResourceData(MAKEINTRESOURCEW(m_nIDTemplate), RT_DIALOG, &hInstance, &cbTemplate));
    m_hTemplateInstance = hInstance;
    m_sheetSizedTemplate.clear();
    DialogTemplateInfo page;
    if (!m_pTemplate || !AfxReadDialogTemplate(m_pTemplate, cbTemplate, page))
        return m_pTemplate != nullptr;
    // The sheet gives every page the place of the largest template in its
    // own font's dialog units; a page in another font would fill that place
    // only in part and leave a band below. Its size goes to the sheet in
    // the sheet's units, rounded down, so the page keeps its own layout and
    // loses less than one unit of its margin.
    SIZE pixels = AfxDialogUnitsToPixels(page, page.size);
    // 4 by 8 dialog units are one base unit each way, so this gives the sheet font's base size in
    // pixels.
    SIZE base = AfxDialogUnitsToPixels(sheet, {4, 8});
    if (pixels.cx > 0 && pixels.cy > 0 && base.cx > 0 && base.cy > 0) {
        // A page of 400 by 200 pixels on a sheet with a base of 6 by 13 becomes 400 * 4 / 6 = 266
        // by 200 * 8 / 13 = 123 units. If the result equals the page's own size, no copy is made.
        SIZE units = {pixels.cx * 4 / base.cx, pixels.cy * 8 / base.cy};
        if (units.cx != page.size.cx || units.cy != page.size.cy)
            m_sheetSizedTemplate = AfxDialogTemplateResized(m_pTemplate, cbTemplate, units);
    }
    if (!m_sheetSizedTemplate.empty())
        m_pTemplate = reinterpret_cast<const DLGTEMPLATE*>(m_sheetSizedTemplate.data());
    return TRUE;
}

INT_PTR CALLBACK CPropertyPage::PageDialogProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    // For a page, WM_INITDIALOG carries the PROPSHEETPAGEW it was made from, whose lParam DoModal
    // set to the page object.
    auto* pSheetPage = reinterpret_cast<PROPSHEETPAGEW*>(lParam);
    auto* pPage = pSheetPage ? reinterpret_cast<CPropertyPage*>(pSheetPage->lParam) : nullptr;
    if (!pPage)
        return TRUE;
    // Stays TRUE if an exception ends the call before OnInitDialog returns a value.
    BOOL bResult = TRUE;
    AfxCallReportingExceptions([&] {
        // The sheet owns the page's window.
        if (!pPage->m_hWnd)
            pPage->SubclassWindow(hWnd);
        bResult = pPage->OnInitDialog();
    });
    return bResult;
}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* pHeader = reinterpret_cast<NMHDR*>(lParam);
    // Only notifications from the sheet, the page's parent, are taken here; those from the page's
    // own controls go on to CDialog.
    if (pHeader && m_hWnd && pHeader->hwndFrom == ::GetParent(m_hWnd)) {
        switch (pHeader->code) {
        case PSN_SETACTIVE:
            *pResult = OnSetActive() ? 0 : -1;
            // Posted, not sent, so the focus moves after the sheet has finished changing pages. A
            // refused activation (-1) posts nothing.
            if (*pResult == 0)
                PostMessage(WM_FOCUS_ACTIVE_PAGE);
            return TRUE;
        case PSN_KILLACTIVE:
            // The focus is noted before OnKillActive runs, in case that call moves it.
            if (HWND hFocus = ::GetFocus(); hFocus && ::IsChild(m_hWnd, hFocus))
                m_hLastFocus = hFocus;
            *pResult = OnKillActive() ? FALSE : TRUE;
            return TRUE;
        // A refusal keeps the sheet open on the current page.
        case PSN_APPLY:
            *pResult = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
            return TRUE;
        case PSN_RESET:
            OnReset();
            return TRUE;
        // The answer is turned round: TRUE in the result stops the cancel, so a page that agrees
        // must give FALSE.
        case PSN_QUERYCANCEL:
            *pResult = OnQueryCancel() ? FALSE : TRUE;
            return TRUE;
        default:
            break;
        }
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}

LRESULT CPropertyPage::OnFocusActivePage(WPARAM, LPARAM)
{
    HWND hSheet = ::GetParent(m_hWnd);
    // The message was queued, so another page may have become current, or this one may have been
    // hidden, since it was posted.
    if (!hSheet || reinterpret_cast<HWND>(::SendMessageW(hSheet, PSM_GETCURRENTPAGEHWND, 0, 0)) != m_hWnd ||
        !::IsWindowVisible(m_hWnd))
        return 0;
    // The focus may be elsewhere in this program (a dialog over the sheet)
    // or in another one: only the sheet's own focus is moved.
    HWND hFocus = ::GetFocus();
    if (hFocus && hFocus != hSheet && !::IsChild(hSheet, hFocus))
        return 0;
    // A control of this page that already has the focus keeps it.
    if (hFocus && ::IsChild(m_hWnd, hFocus) && TakesFocus(hFocus))
        return 0;
    // The remembered control may have been destroyed, hidden or disabled since; then the first
    // usable tab stop takes its place.
    HWND hTarget = m_hLastFocus && ::IsChild(m_hWnd, m_hLastFocus) && TakesFocus(m_hLastFocus) ? m_hLastFocus
                                                                                               : FirstTabStop(m_hWnd);
    // WM_NEXTDLGCTL with TRUE takes a window handle and, unlike a bare SetFocus, also keeps the
    // dialog's default button up to date.
    if (hTarget)
        ::SendMessageW(hSheet, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hTarget), TRUE);
    return 0;
}

BOOL CPropertyPage::OnSetActive()
{
    // The first activation follows OnInitDialog, which loaded the controls.
    if (m_bFirstSetActive)
        m_bFirstSetActive = FALSE;
    else
        UpdateData(FALSE);
    return TRUE;
}

// Moves the controls' values into the members; a failure keeps the user on the page. The sheet
// also sends this to the active page before PSN_APPLY, so the members are current when OnApply
// runs.
BOOL CPropertyPage::OnKillActive()
{
    return UpdateData(TRUE);
}

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset()
{
    OnCancel();
}

BOOL CPropertyPage::OnQueryCancel()
{
    return TRUE;
}

// Empty, as OnCancel is: a page has nothing to close, because the sheet's window and the loop in
// DoModal decide when everything ends.
void CPropertyPage::OnOK()
{
}

void CPropertyPage::OnCancel()
{
}

// Leaves the message alone here; the sheet's PreTranslateMessage handles keys for its pages as
// well.
BOOL CPropertyPage::PreTranslateMessage(MSG*)
{
    return FALSE;
}

// --- CPropertySheet --------------------------------------------------------------

CPropertySheet::CPropertySheet()
    : CPropertySheet(L"")
{
}

CPropertySheet::CPropertySheet(LPCWSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_psh{}, m_strCaption(pszCaption), m_pParentWnd(pParentWnd)
{
    m_psh.dwSize = sizeof(m_psh);
    m_psh.dwFlags = PSH_PROPSHEETPAGE;
    m_psh.nStartPage = iSelectPage;
}

CPropertySheet::~CPropertySheet() = default;

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    // Only the pointer is kept, so the page must outlive its use by the sheet. A null page is
    // ignored, and a page added while the sheet is open does not appear in it.
    if (pPage)
        m_pages.push_back(pPage);
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    if (nPage < 0 || nPage >= GetPageCount())
        AfxThrowInvalidArgException();
    return m_pages[static_cast<size_t>(nPage)];
}

int CPropertySheet::GetActiveIndex() const
{
    if (!m_hWnd)
        return static_cast<int>(m_psh.nStartPage);
    auto hPage = reinterpret_cast<HWND>(::SendMessageW(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0));
    for (size_t i = 0; i < m_pages.size(); ++i) {
        // Pages not yet shown have a null m_hWnd, so without the test of hPage they would match a
        // sheet that has no current page.
        if (hPage && m_pages[i]->m_hWnd == hPage)
            return static_cast<int>(i);
    }
    return -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    int nIndex = GetActiveIndex();
    // Before the sheet opens, the index is the requested start page, which nothing has checked: 5
    // on a sheet of three pages gives null here.
    return nIndex >= 0 && nIndex < GetPageCount() ? m_pages[static_cast<size_t>(nIndex)] : nullptr;
}

BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (!m_hWnd) {
        // Stored unchecked. DoModal limits it to the last page, and a negative number, being huge
        // as a UINT, ends up there too.
        m_psh.nStartPage = static_cast<UINT>(nPage);
        return TRUE;
    }
    return static_cast<BOOL>(::SendMessageW(m_hWnd, PSM_SETCURSEL, static_cast<WPARAM>(nPage), 0));
}

BOOL CPropertySheet::PressButton(int nButton)
{
    // Posted, so this returns before the button has taken effect.
    return m_hWnd && ::PostMessageW(m_hWnd, PSM_PRESSBUTTON, static_cast<WPARAM>(nButton), 0);
}

namespace {

// The header of the system's sheet template (comctl32's dialog 1006), in
// whose font's dialog units the sheet measures the place of its pages.
DialogTemplateInfo SheetTemplate()
{
    DialogTemplateInfo sheet;
    // These values serve when the system's template can't be found, can't be read or names no
    // font. The header is read into a separate variable so that a failed read can't spoil them.
    sheet.bFont = TRUE;
    sheet.strFace = L"MS Shell Dlg";
    sheet.nPoints = 8;
    DWORD cbTemplate = 0;
    HMODULE hCommonControls = GetModuleHandleW(L"comctl32.dll");
    const void* pTemplate = hCommonControls
        ? AfxLoadResourceData(hCommonControls, MAKEINTRESOURCEW(1006), RT_DIALOG, &cbTemplate)
        : nullptr;
    DialogTemplateInfo read;
    if (pTemplate && AfxReadDialogTemplate(pTemplate, cbTemplate, read) && read.bFont)
        sheet = read;
    return sheet;
}

// A sheet without an owner has nothing to open over: the system would put it
// in the screen's top-left corner, where every such sheet covers the last.
void CentreInWorkArea(HWND hWnd)
{
    RECT rect = {};
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    if (!::GetWindowRect(hWnd, &rect) ||
        !GetMonitorInfoW(MonitorFromWindow(hWnd, MONITOR_DEFAULTTOPRIMARY), &monitor))
        return;
    const RECT& area = monitor.rcWork;
    int cx = rect.right - rect.left;
    int cy = rect.bottom - rect.top;
    // Centres by halving the spare room: 1920 wide with a sheet of 400 gives 760. A sheet of 2000
    // would give -40, and the limit keeps its left edge in view.
    int x = std::max<int>(area.left, area.left + (area.right - area.left - cx) / 2);
    int y = std::max<int>(area.top, area.top + (area.bottom - area.top - cy) / 2);
    ::SetWindowPos(hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

INT_PTR CPropertySheet::DoModal()
{
    // Refuses a sheet without pages, which also keeps nPages - 1 below from wrapping, and one that
    // is already open.
    if (m_pages.empty() || m_hWnd)
        return -1;
    AfxInitCommonControls();
    std::vector<PROPSHEETPAGEW> pages;
    const DialogTemplateInfo sheet = SheetTemplate();
    for (CPropertyPage* pPage : m_pages) {
        // Returning here is harmless to the owner, which is not disabled until every page has its
        // template.
        if (!pPage->FindTemplate(sheet))
            return -1;
        // The additions go into a copy, so the page's own m_psp is the same for the next run.
        PROPSHEETPAGEW psp = pPage->m_psp;
        psp.dwFlags |= PSP_DLGINDIRECT;
        psp.hInstance = pPage->m_hTemplateInstance;
        psp.pResource = pPage->m_pTemplate;
        psp.pfnDlgProc = &CPropertyPage::PageDialogProc;
        psp.lParam = reinterpret_cast<LPARAM>(pPage);
        pPage->m_bFirstSetActive = TRUE;
        pages.push_back(psp);
    }

    // An owner must be a top-level window, so a child window is followed up to its first parent
    // that is not a child.
    HWND hOwner = m_pParentWnd ? m_pParentWnd->m_hWnd : ::GetActiveWindow();
    while (hOwner && (GetWindowLongW(hOwner, GWL_STYLE) & WS_CHILD))
        hOwner = ::GetParent(hOwner);

    // The sheet runs modeless in the framework's loop, which ends when the
    // sheet has no current page any more (OK or Cancel pressed).
    PROPSHEETHEADERW psh = m_psh;
    psh.dwFlags |= PSH_PROPSHEETPAGE | PSH_MODELESS;
    psh.hwndParent = hOwner;
    psh.hInstance = GetModuleHandleW(nullptr);
    psh.pszCaption = m_strCaption;
    psh.nPages = static_cast<UINT>(pages.size());
    psh.nStartPage = std::min<UINT>(m_psh.nStartPage, psh.nPages - 1);
    psh.ppsp = pages.data();

    // Remembers whether this call disabled the owner; one that was disabled already stays so at
    // the end.
    BOOL bEnableOwner = hOwner && ::IsWindowEnabled(hOwner);
    if (bEnableOwner)
        ::EnableWindow(hOwner, FALSE);

    m_nModalResult = -1;
    m_bContinueModal = TRUE;
    // While the hook is set, the dialog window created by PropertySheetW is attached to this
    // object. It is removed straight after the call so that later windows are not caught.
    AfxHookWindowCreate(this, L"#32770");
    INT_PTR nCreated = PropertySheetW(&psh);
    AfxUnhookWindowCreate();
    HWND hWnd = nCreated > 0 ? reinterpret_cast<HWND>(nCreated) : nullptr;

    INT_PTR nResult = -1;
    // Equal handles show that the hook attached the sheet. Otherwise the loop could not work on
    // it, and the window is destroyed.
    if (hWnd && m_hWnd == hWnd) {
        if (!hOwner)
            CentreInWorkArea(hWnd);
        RunModalLoop();
        if (m_hWnd) {
            // The result must be read while the window still exists. A value above zero counts as
            // OK, while zero or an error counts as Cancel.
            LRESULT lResult = ::SendMessageW(m_hWnd, PSM_GETRESULT, 0, 0);
            nResult = lResult > 0 ? IDOK : IDCANCEL;
            SetWindowPos(nullptr, 0, 0, 0, 0,
                SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
        }
    } else if (hWnd) {
        ::DestroyWindow(hWnd);
    }
    m_bContinueModal = FALSE;

    // The owner is enabled and activated before the sheet is destroyed; otherwise the system could
    // activate some other program's window.
    if (bEnableOwner)
        ::EnableWindow(hOwner, TRUE);
    if (hOwner)
        ::SetActiveWindow(hOwner);
    if (m_hWnd)
        DestroyWindow();
    m_nModalResult = static_cast<int>(nResult);
    return nResult;
}

BOOL CPropertySheet::ContinueModal()
{
    // The handle is tested before the message is sent, so a sheet destroyed during the loop ends
    // it too.
    return CWnd::ContinueModal() && m_hWnd && ::SendMessageW(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0) != 0;
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg)
{
    if (!m_hWnd || !pMsg->hwnd || (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)))
        return FALSE;
    // A click or key may change the page, and a click on a tab takes the
    // focus before the page is left: the page notes its focus first.
    if (pMsg->message == WM_LBUTTONDOWN || pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) {
        HWND hFocus = ::GetFocus();
        for (CPropertyPage* pPage : m_pages) {
            if (hFocus && pPage->m_hWnd && ::IsChild(pPage->m_hWnd, hFocus))
                pPage->m_hLastFocus = hFocus;
        }
    }
    // A nonzero result means the sheet has already handled the message, so it must not be
    // dispatched again.
    return static_cast<BOOL>(::SendMessageW(m_hWnd, PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(pMsg)));
}
