// CAddChildItemDlg: the dialog in which one menu item is entered (template
// 31753): its text, icon, link and target. The caller sets m_bAddMode,
// m_pDocument and the four values, and reads the four values after IDOK.
//
// The link is one string. The dialog splits it into a link type and the
// parts the user edits (a web address, a page of the site with an optional
// bookmark, an e-mail address, a local file) and builds it again on OK;
// "smartlink:" links are recognised and kept as they are.
#pragma once

#include "controls/HistoryCombo.h"
#include "framework/win/Controls.h"
#include "framework/win/Dialog.h"
#include "icons/IconComboBox.h"
#include "site/XmlDocument.h"
#include "ui/ItemLink.h"

class CAddChildItemDlg : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    explicit CAddChildItemDlg(CWnd* pParent = nullptr);
    ~CAddChildItemDlg() override;

    BOOL m_bAddMode = 1;                  // 0: the caption reads "Edit Menu Item"
    CXmlDocument* m_pDocument = nullptr;  // the site structure; not owned
    CXmlElement* m_pCurrentPage = nullptr; // the page the host is editing, or null
    CString m_strIcon;                    // catalogue name; empty for none
    CIconComboBox m_cbIcon;               // control 5065
    CString m_strText;
    CHistoryCombo m_cbURL;                // control 5040, the URL field; remembers addresses
    CString m_strURL;                     // the link
    CString m_strPageName;                // display name of the chosen page
    int m_nLinkType = 0;                  // index in the link-type list
    CString m_strTarget;
    CString m_strFileName;                // path of a file link
    int m_nTargetMode = -1;               // 0 same window, 1 new window, 2 named
    CComboBox m_cbTargetMode;             // control 689
    CComboBox m_cbBookmark;               // control 265
    int m_nSmartLink = 0;                 // index in the special-link list

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnTextChange();
    void OnLinkTypeChange();
    void OnLinkTypeDropDown();
    void OnLinkTypeCloseUp();
    LRESULT OnLinkTypeClosed(WPARAM wParam, LPARAM lParam);
    void OnUrlSetFocus();
    LRESULT OnUrlFocused(WPARAM wParam, LPARAM lParam);
    void OnSelectPage();
    void OnTargetModeChange();
    void OnBookmarkChange();
    void OnIconChange();
    void OnBrowse();

    CXmlElement* FindCurrentPage(CXmlElement* pParent);
    CXmlElement* FindPageByName(const CString& strName, CXmlElement* pParent);
    void FillBookmarks(CXmlElement* pPage);

private:
    int m_nLinkTypeAtDrop = -1; // the link-type list's selection when it opened

    void SetLinkState(LinkRowState state);
    // Shows a stored link as ReadItemLink read it.
    void ApplyLinkReading(const ItemLinkReading& reading);
    // Gives the focus to the link row's field of the chosen link type.
    void FocusLinkField();
    void EnableTargetValue();
    void UpdateOkButton();
    void ShowControl(int nID, BOOL bShow);
    void EnableControl(int nID, BOOL bEnable);
};
