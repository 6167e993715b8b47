/*
 * Fills the records of the system's file and colour dialogs, runs the dialogs and turns their
 * answer into IDOK or IDCANCEL. The constructors set what is known at once; DoModal adds the owner
 * window and, for files, the pointers into the object's own buffers just before the call. The
 * chosen path is read from the name buffer and the colour from the record, so both are meant to be
 * asked for after IDOK.
 */
#include "framework/win/CommonDialogs.h"

#include "framework/win/Wnd.h"

#include <algorithm>

namespace {

// Without a parent the thread's active window is taken. The loop climbs from child windows to a
// top-level one, the kind that can own a dialog.
HWND OwnerOf(CWnd* pParentWnd)
{
    HWND hOwner = pParentWnd ? pParentWnd->m_hWnd : ::GetActiveWindow();
    while (hOwner && (GetWindowLongW(hOwner, GWL_STYLE) & WS_CHILD))
        hOwner = ::GetParent(hOwner);
    return hOwner;
}

} // namespace

// --- CFileDialog -----------------------------------------------------------------

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCWSTR lpszDefExt, LPCWSTR lpszFileName, DWORD dwFlags,
                         LPCWSTR lpszFilter, CWnd* pParentWnd)
    : m_ofn{}, m_bOpenFileDialog(bOpenFileDialog), m_strDefExt(lpszDefExt), m_fileName(MAX_PATH * 4, 0),
      m_pParentWnd(pParentWnd)
{
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.Flags = dwFlags | OFN_EXPLORER | OFN_ENABLESIZING;
    if (lpszFilter) {
        // "|" separates the fields; the system wants zeros, and two at the end.
        for (const WCHAR* p = lpszFilter; *p; ++p)
            m_filter.push_back(*p == L'|' ? L'\0' : *p);
        m_filter.push_back(L'\0');
        m_filter.push_back(L'\0');
    }
    if (lpszFileName) {
        int nLength = WideLength(lpszFileName);
        // A name that would leave no room for the final zero is dropped whole: the buffer has 1040
        // characters, so 1039 is the longest that is used.
        if (static_cast<size_t>(nLength) < m_fileName.size())
            std::copy(lpszFileName, lpszFileName + nLength, m_fileName.begin());
    }
}

CFileDialog::~CFileDialog() = default;

INT_PTR CFileDialog::DoModal()
{
    m_ofn.hwndOwner = OwnerOf(m_pParentWnd);
    m_ofn.lpstrFilter = m_filter.empty() ? nullptr : m_filter.data();
    m_ofn.lpstrFile = m_fileName.data();
    m_ofn.nMaxFile = static_cast<DWORD>(m_fileName.size());
    m_ofn.lpstrDefExt = m_strDefExt.IsEmpty() ? nullptr : m_strDefExt.GetString();
    BOOL bDone = m_bOpenFileDialog ? GetOpenFileNameW(&m_ofn) : GetSaveFileNameW(&m_ofn);
    // The system returns FALSE for an error as well as for Cancel, so IDCANCEL covers both.
    return bDone ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const
{
    return CString(m_fileName.data());
}

CString CFileDialog::GetFileName() const
{
    CString path = GetPathName();
    // Without a backslash ReverseFind gives -1, and Mid(0) returns the whole path.
    return path.Mid(path.ReverseFind(L'\\') + 1);
}

// --- CColorDialog ----------------------------------------------------------------

COLORREF* CColorDialog::GetSavedCustomColors()
{
    // Static because the system writes the user's custom colours back into this array, where the
    // next dialog finds them.
    static COLORREF s_custom[16] = {
        0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
        0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
    };
    return s_custom;
}

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd)
    : m_cc{}, m_pParentWnd(pParentWnd)
{
    m_cc.lStructSize = sizeof(m_cc);
    m_cc.rgbResult = clrInit;
    // CC_RGBINIT makes the dialog start from rgbResult.
    m_cc.Flags = dwFlags | CC_RGBINIT;
    m_cc.lpCustColors = GetSavedCustomColors();
}

CColorDialog::~CColorDialog() = default;

INT_PTR CColorDialog::DoModal()
{
    m_cc.hwndOwner = OwnerOf(m_pParentWnd);
    return ChooseColorW(&m_cc) ? IDOK : IDCANCEL;
}
