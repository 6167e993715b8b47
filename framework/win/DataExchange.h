// Dialog data exchange: DoDataExchange names, control by control, which
// member goes with which control. Loading (m_bSaveAndValidate FALSE) writes
// the members into the controls; saving reads them back and validates. A
// failed validation has told the user already: Fail() puts the focus back on
// the control and ends the exchange, and UpdateData returns FALSE.
#pragma once

#include "framework/base/String.h"
#include "framework/base/Types.h"
#include "framework/win/ExceptionReport.h"

class CWnd;

class FW_API CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    // The dialog's control with that identifier; raises CInvalidArgException
    // when the dialog has none. The Edit form marks it as an edit, whose text
    // gets selected when the exchange fails.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Focus back on the last prepared control; throws CUserException.
    [[noreturn]] void Fail();

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    int m_idLastControl = 0;
    BOOL m_bEditLastControl = FALSE;
};

// Attaches the control object to the dialog's control (subclassing it) on the
// first exchange; later exchanges leave it as it is.
FW_API void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

// The control's text.
FW_API void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// The control's text as a decimal integer ("%d"). Saving accepts blanks
// around an optional sign and digits, within the int range; anything else
// shows the integer-check message "Please enter an integer." and fails.
FW_API void DDX_Text(CDataExchange* pDX, int nIDC, int& value);

// The index of a combo box's selection (-1 for none).
FW_API void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
// A combo box's text. Loading selects the first entry that begins with the
// value (without regard to case); when none does, the value becomes the edit
// field's text (a drop-down list has none and keeps its selection). Saving
// reads the edit field, or a drop-down list's selected entry (empty when
// nothing is selected).
FW_API void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);

// A check box's state (BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE).
FW_API void DDX_Check(CDataExchange* pDX, int nIDC, int& value);

// The decimal-integer rule of DDX_Text: TRUE and the value when the text is
// blanks, an optional sign, at least one digit and blanks, within the int range.
FW_API BOOL AfxParseInteger(LPCWSTR lpszText, int& value);
