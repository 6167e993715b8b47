// The system's file and colour dialogs, run modally. Their records are public
// so that callers can add flags before DoModal.
#pragma once

#include "framework/base/String.h"
#include "framework/base/Types.h"

#include <commdlg.h>

#include <vector>

class CWnd;

class FW_API CFileDialog {
public:
    // lpszFilter: "Text files (*.txt)|*.txt|All files (*.*)|*.*||".
    CFileDialog(BOOL bOpenFileDialog, LPCWSTR lpszDefExt = nullptr, LPCWSTR lpszFileName = nullptr,
                DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCWSTR lpszFilter = nullptr,
                CWnd* pParentWnd = nullptr);
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;
    virtual ~CFileDialog();

    // IDOK or IDCANCEL.
    virtual INT_PTR DoModal();
    CString GetPathName() const;
    CString GetFileName() const;

    OPENFILENAMEW m_ofn;

private:
    BOOL m_bOpenFileDialog;
    CString m_strDefExt;
    std::vector<WCHAR> m_filter;
    std::vector<WCHAR> m_fileName;
    CWnd* m_pParentWnd;
};

class FW_API CColorDialog {
public:
    CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);
    CColorDialog(const CColorDialog&) = delete;
    CColorDialog& operator=(const CColorDialog&) = delete;
    virtual ~CColorDialog();

    // IDOK or IDCANCEL.
    virtual INT_PTR DoModal();
    COLORREF GetColor() const { return m_cc.rgbResult; }

    // The 16 custom colours, shared by every colour dialog of the process.
    static COLORREF* GetSavedCustomColors();

    CHOOSECOLORW m_cc;

private:
    CWnd* m_pParentWnd;
};
