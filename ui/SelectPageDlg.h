// CSelectPageDlg: the page picker (template 31716). It shows the site's
// folders and pages under "Web Site", accepts only a page and hands back the
// page's element in m_pSelected. The folder expanded last is remembered in
// the host's profile ("Settings", "LastExpanded"). The tree grows with
// the dialog; OK and Cancel keep to the bottom right corner.
#pragma once

#include "controls/DialogResize.h"
#include "framework/win/Controls.h"
#include "framework/win/ImageList.h"
#include "site/XmlDocument.h"
#include "ui/ItemLink.h"

class CSelectPageDlg : public CDialogResize {
    DECLARE_MESSAGE_MAP()

public:
    explicit CSelectPageDlg(CWnd* pParent = nullptr);
    ~CSelectPageDlg() override;

    CXmlDocument* m_pDocument = nullptr; // set by the caller; not owned
    CTreeCtrl m_ctrlTree;                // control 1006
    CString m_strPreselect;              // page name to select at the start
    CXmlElement* m_pSelected = nullptr;  // the chosen page, after OK
    HICON m_hIcon = nullptr;             // the caption's icon; owned
    CImageList m_imageList;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    const ResizeMapEntry* GetResizeMap() const override;

    void OnDblClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnItemExpanded(NMHDR* pNMHDR, LRESULT* pResult);
    void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);

    // The first item in pre-order from "Web Site" whose text equals the text
    // without regard to case; null for an empty text or none.
    HTREEITEM FindItem(LPCWSTR lpszText);
    void AddChildren(CXmlElement* pParent, HTREEITEM hParent);

private:
    HTREEITEM m_hRoot = nullptr;
};
