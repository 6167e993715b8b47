/*
 * Exchanges a combo box's text with a string, matching whole entries when it loads.
 */
#include "ui/TargetExchange.h"

#include <windows.h>

void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    if (pDX->m_bSaveAndValidate) {
        DDX_CBString(pDX, nIDC, value);
        return;
    }
    HWND hCombo = pDX->PrepareCtrl(nIDC);
    LRESULT nIndex = SendMessageW(hCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(value.GetString()));
    if (nIndex != CB_ERR) {
        SendMessageW(hCombo, CB_SETCURSEL, static_cast<WPARAM>(nIndex), 0);
        return;
    }
    // Clearing the selection also empties the edit field, so the text has to be set after it.
    SendMessageW(hCombo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SetWindowTextW(hCombo, value);
}
