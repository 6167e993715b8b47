// CDialog: a dialog made from a template of the resource chain and run
// modally. OnInitDialog fills the template's lists and loads the members into
// the controls (UpdateData(FALSE)); OK saves them (UpdateData(TRUE)) and ends
// the run with IDOK unless the exchange failed; Cancel ends it with IDCANCEL.
//
// Templates carry the entries of their lists in a resource of type
// "DIALOGLISTS" with the template's identifier: for each entry the control's
// identifier (a 16-bit word) and the entry's zero-terminated UTF-16 text, in
// order, ended by a word 0. In an .rc file:
//   31243 DIALOGLISTS
//   BEGIN
//       276, L"normal\0", 276, L"italic\0",
//       0
//   END
#pragma once

#include "framework/win/DataExchange.h"
#include "framework/win/Wnd.h"

class FW_API CDialog : public CWnd {
    DECLARE_SERIAL(CDialog)
    DECLARE_MESSAGE_MAP()

public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Runs the dialog with its owner disabled; returns the result given to
    // EndDialog, or -1 when the dialog could not be made.
    virtual INT_PTR DoModal();
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int nResult);

    // Runs DoDataExchange; FALSE when saving failed validation.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID);

    UINT GetTemplateID() const { return m_nIDTemplate; }
    // Moves the dialog over the middle of its owner (of the screen when it
    // has none), kept within the owner's screen.
    void CentreOnOwner();

    // The procedure of dialogs made by this class: WM_INITDIALOG calls
    // OnInitDialog; every other message has been offered to the object
    // already when it arrives here.
    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    CDialog();
    virtual void DoDataExchange(CDataExchange* pDX);
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Adds the template's list entries to its combo boxes and list boxes.
    void ApplyDialogLists();
    // The window that a modal run disables: the parent given, else the
    // thread's active window or the main window, as its top-level window.
    HWND GetModalOwner() const;

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
    // Set by DoModal when the template gives no position: after OnInitDialog
    // the dialog is centred on its owner, unless OnInitDialog moved it.
    BOOL m_bCentreOnOwner = FALSE;
    HINSTANCE m_hTemplateInstance = nullptr; // the module that holds the template
};
