/*
 * Moves values between a dialog's controls and variables, one call per control, in the direction
 * m_bSaveAndValidate gives. Each exchange function looks its control up through a Prepare call,
 * which also records what Fail() needs to return the focus there. Failure travels as an exception,
 * so values exchanged before the failing control keep what they were given.
 */
#include "framework/win/DataExchange.h"

#include "framework/win/Wnd.h"

#include <climits>

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{
}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    // The identifier is recorded only once the lookup has succeeded, so after a throw the
    // previously prepared control is still the last one.
    HWND hControl = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    if (!hControl)
        AfxThrowInvalidArgException();
    m_idLastControl = nIDC;
    m_bEditLastControl = FALSE;
    return hControl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND hControl = PrepareCtrl(nIDC);
    // Has to follow PrepareCtrl, which clears this flag.
    m_bEditLastControl = TRUE;
    return hControl;
}

void CDataExchange::Fail()
{
    // While loading there is no user input to correct, so the focus stays where it is.
    if (!m_bSaveAndValidate)
        throw CUserException();
    if (HWND hControl = ::GetDlgItem(m_pDlgWnd->m_hWnd, m_idLastControl)) {
        ::SetFocus(hControl);
        // The range 0 to -1 selects the whole text, so that typing replaces it.
        if (m_bEditLastControl)
            ::SendMessageW(hControl, EM_SETSEL, 0, -1);
    }
    throw CUserException();
}

namespace {

CString WindowText(HWND hWnd)
{
    int nLength = ::GetWindowTextLengthW(hWnd);
    CString::Storage buffer(static_cast<size_t>(nLength) + 1, 0);
    // The reported length may exceed the real one, so the string is built from the count actually
    // copied.
    int nGot = ::GetWindowTextW(hWnd, buffer.data(), nLength + 1);
    return CString(buffer.data(), nGot);
}

bool IsBlank(WCHAR ch)
{
    return ch == L' ' || ch == L'\t' || ch == L'\r' || ch == L'\n' || ch == L'\v' || ch == L'\f';
}

} // namespace

BOOL AfxParseInteger(LPCWSTR lpszText, int& value)
{
    const WCHAR* p = lpszText ? lpszText : L"";
    while (IsBlank(*p))
        ++p;
    bool bNegative = false;
    // One sign at most is consumed, so "+-5" and "- 5" both fail the digit test below.
    if (*p == L'+' || *p == L'-')
        bNegative = *p++ == L'-';
    if (*p < L'0' || *p > L'9')
        return FALSE;
    long long n = 0;
    while (*p >= L'0' && *p <= L'9') {
        n = n * 10 + (*p++ - L'0');
        // The bound is one above INT_MAX so that "-2147483648" gets through to the negation;
        // without the minus the last range check refuses it. Stopping here also keeps n from
        // overflowing on long digit strings.
        if (n > static_cast<long long>(INT_MAX) + 1)
            return FALSE;
    }
    while (IsBlank(*p))
        ++p;
    if (*p)
        return FALSE;
    if (bNegative)
        n = -n;
    if (n > INT_MAX || n < INT_MIN)
        return FALSE;
    // Written on success only; a refused text leaves the caller's value alone.
    value = static_cast<int>(n);
    return TRUE;
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.m_hWnd)
        return;
    HWND hControl = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(hControl))
        AfxThrowInvalidArgException();
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hControl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = WindowText(hControl);
    else
        ::SetWindowTextW(hControl, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hControl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        // Parsed into a local, so a refused text leaves the member unchanged. The message box
        // comes before Fail(), which then sets the focus once the box has closed.
        int nParsed = 0;
        if (!AfxParseInteger(WindowText(hControl), nParsed)) {
            AfxMessageBox(L"Please enter an integer.", MB_OK | MB_ICONEXCLAMATION);
            pDX->Fail();
        }
        value = nParsed;
    } else {
        CString text;
        text.Format(_T("%d"), value);
        ::SetWindowTextW(hControl, text);
    }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND hControl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageW(hControl, CB_GETCURSEL, 0, 0));
    else
        ::SendMessageW(hControl, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hControl = pDX->PrepareCtrl(nIDC);
    // The combo box kinds are the values 1 to 3 in the low two bits, not separate flags: testing
    // the CBS_DROPDOWNLIST bits alone would also match CBS_DROPDOWN (2).
    bool bDropDownList = (GetWindowLongW(hControl, GWL_STYLE) & 3) == CBS_DROPDOWNLIST;
    if (pDX->m_bSaveAndValidate) {
        if (!bDropDownList) {
            value = WindowText(hControl);
            return;
        }
        LRESULT index = ::SendMessageW(hControl, CB_GETCURSEL, 0, 0);
        // Emptied first, so that both early returns below leave an empty value.
        value.Empty();
        if (index == CB_ERR)
            return;
        LRESULT nLength = ::SendMessageW(hControl, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
        if (nLength == CB_ERR)
            return;
        CString::Storage buffer(static_cast<size_t>(nLength) + 1, 0);
        ::SendMessageW(hControl, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
        value = buffer.c_str();
    } else if (::SendMessageW(hControl, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                   reinterpret_cast<LPARAM>(value.GetString())) == CB_ERR) {
        ::SetWindowTextW(hControl, value);
    }
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hControl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageW(hControl, BM_GETCHECK, 0, 0));
    else
        ::SendMessageW(hControl, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}
