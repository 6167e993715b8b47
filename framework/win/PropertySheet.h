// CPropertySheet and CPropertyPage over the system's property sheet. The
// sheet runs modally in the framework's own loop (so PreTranslateMessage
// works inside it as in any dialog). Each page is a dialog of the resource
// chain; the sheet's notifications reach the page's OnNotify, which turns
// them into the page's operations:
//   PSN_SETACTIVE  -> OnSetActive (from the second activation on, the
//                     members are loaded into the controls again); then
//                     the focus goes into the page (see OnFocusActivePage)
//   PSN_KILLACTIVE -> OnKillActive (saves the members; a failed exchange
//                     keeps the page)
//   PSN_APPLY      -> OnApply -> OnOK, for every page that has a window
//   PSN_RESET      -> OnReset -> OnCancel
//   PSN_QUERYCANCEL-> OnQueryCancel
// Other notifications (PSN_HELP...) go on to the message map.
#pragma once

#include "framework/win/Dialog.h"

#include <commctrl.h>
#include <prsht.h>

#include <vector>

struct DialogTemplateInfo;

class FW_API CPropertyPage : public CDialog {
    DECLARE_SERIAL(CPropertyPage)
    DECLARE_MESSAGE_MAP()

public:
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
    ~CPropertyPage() override;

    virtual BOOL OnSetActive();
    virtual BOOL OnKillActive();
    virtual BOOL OnApply();
    virtual void OnReset();
    virtual BOOL OnQueryCancel();
    // A page's OK and Cancel end nothing: the sheet does.
    void OnOK() override;
    void OnCancel() override;

    // The page's entry of the sheet header. Add flags here (PSP_HASHELP)
    // before the sheet runs; the sheet fills in the template and procedure.
    PROPSHEETPAGEW m_psp;

    // The procedure of the page dialogs: attaches the page on WM_INITDIALOG.
    static INT_PTR CALLBACK PageDialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    CPropertyPage();
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // The sheet filters the page's messages.
    BOOL PreTranslateMessage(MSG* pMsg) override;

private:
    friend class CPropertySheet;
    // The template of the resource chain, sized in the dialog units of the
    // sheet's font (those in which the sheet measures its pages' place);
    // FALSE when there is none.
    BOOL FindTemplate(const DialogTemplateInfo& sheet);
    // Posted on activation, handled once the sheet shows the page: the focus
    // goes to the control of this page that last had it, or to its first tab
    // stop, whichever way the page was chosen. The sheet would otherwise
    // leave it on a control of the page it has just hidden.
    LRESULT OnFocusActivePage(WPARAM wParam, LPARAM lParam);
    HWND m_hLastFocus = nullptr; // this page's control that had the focus when it was left
    CString m_strCaption;
    BOOL m_bFirstSetActive = TRUE;
    const DLGTEMPLATE* m_pTemplate = nullptr;
    std::vector<BYTE> m_sheetSizedTemplate; // m_pTemplate's bytes while the sheet runs
};

class FW_API CPropertySheet : public CWnd {
    DECLARE_SERIAL(CPropertySheet)

public:
    explicit CPropertySheet(LPCWSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* pPage);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int nPage) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    BOOL SetActivePage(int nPage);
    // Posts the press of PSBTN_OK, PSBTN_CANCEL, PSBTN_HELP...
    BOOL PressButton(int nButton);

    // IDOK when the sheet was closed with OK, IDCANCEL when it was cancelled,
    // -1 when it could not be made. The owner is disabled meanwhile.
    virtual INT_PTR DoModal();

    // The header. Add flags here (PSH_HASHELP, PSH_NOAPPLYNOW) before the
    // sheet runs; the sheet fills in caption, parent, pages and start page.
    PROPSHEETHEADERW m_psh;

protected:
    CPropertySheet();
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL ContinueModal() override;

private:
    std::vector<CPropertyPage*> m_pages; // not owned
    CString m_strCaption;
    CWnd* m_pParentWnd = nullptr;
};
