// The test dialog of the windowing layer's tests: one control of every kind
// the framework wraps (template IDD_TEST_DIALOG of this program's resources),
// with handlers that count what reaches them.
#pragma once

#include "win/ModalDriver.h"
#include "win/TestDialogIds.h"

#include "framework/win/Win.h"

#include <string>
#include <vector>

// A button that handles its own click: the parent's map never sees it.
class CReflectingButton : public CButton {
public:
    int m_nClicks = 0;

protected:
    void OnClicked() { ++m_nClicks; }
    DECLARE_MESSAGE_MAP()
};

// A tree that refuses to collapse the item it guards, answering its own
// TVN_ITEMEXPANDING.
class CGuardedTree : public CTreeCtrl {
public:
    HTREEITEM m_hGuarded = nullptr;
    int m_nRefused = 0;

protected:
    void OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult)
    {
        auto* pTree = reinterpret_cast<NMTREEVIEWW*>(pNMHDR);
        bool bRefuse = pTree->itemNew.hItem == m_hGuarded && (pTree->action & TVE_COLLAPSE);
        m_nRefused += bRefuse ? 1 : 0;
        *pResult = bRefuse ? 1 : 0;
    }
    DECLARE_MESSAGE_MAP()
};

constexpr UINT WM_TEST_PING = WM_APP + 1;
constexpr UINT WM_TEST_BASE_PING = WM_APP + 2;

// A base with a map entry of its own: derived maps go on to their bases.
class CTestDialogBase : public CDialog {
public:
    using CDialog::CDialog;

protected:
    LRESULT OnBasePing(WPARAM, LPARAM) { return 77; }
    DECLARE_MESSAGE_MAP()
};

class CTestDialog : public CTestDialogBase {
public:
    explicit CTestDialog(CWnd* pParent = nullptr) : CTestDialogBase(IDD_TEST_DIALOG, pParent) {}

    // Exchanged members.
    CString m_strText = _T("Hello");
    int m_nNumber = 42;
    int m_nList = 2;
    BOOL m_bListByString = FALSE; // exchange the list by text instead of by index
    CString m_strList;
    CString m_strCombo = _T("_self");
    int m_nCheck = BST_CHECKED;

    // Attached controls.
    CEdit m_edit;
    CSpinButtonCtrl m_spin;
    CComboBox m_list;
    CComboBox m_combo;
    CButton m_check;
    CReflectingButton m_reflected;
    CGuardedTree m_tree;

    // What the handlers saw.
    int m_nTextChanges = 0;
    int m_nListChanges = 0;
    int m_nPlainClicks = 0;
    int m_nReflectedSeenByParent = 0;
    int m_nThrows = 0;
    std::vector<CString> m_treeSelections;
    HTREEITEM m_hRoot = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CTestDialogBase::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_TEST_TEXT, m_edit);
        DDX_Text(pDX, IDC_TEST_TEXT, m_strText);
        DDX_Text(pDX, IDC_TEST_NUMBER, m_nNumber);
        DDX_Control(pDX, IDC_TEST_SPIN, m_spin);
        DDX_Control(pDX, IDC_TEST_LIST, m_list);
        if (m_bListByString)
            DDX_CBString(pDX, IDC_TEST_LIST, m_strList);
        else
            DDX_CBIndex(pDX, IDC_TEST_LIST, m_nList);
        DDX_Control(pDX, IDC_TEST_COMBO, m_combo);
        DDX_CBString(pDX, IDC_TEST_COMBO, m_strCombo);
        DDX_Control(pDX, IDC_TEST_CHECK, m_check);
        DDX_Check(pDX, IDC_TEST_CHECK, m_nCheck);
        DDX_Control(pDX, IDC_TEST_REFLECTED, m_reflected);
        DDX_Control(pDX, IDC_TEST_TREE, m_tree);
    }

    BOOL OnInitDialog() override
    {
        CTestDialogBase::OnInitDialog();
        m_hRoot = m_tree.InsertItem(L"Root");
        m_tree.InsertItem(L"A", m_hRoot);
        m_tree.InsertItem(L"B", m_hRoot);
        m_tree.Expand(m_hRoot, TVE_EXPAND);
        m_tree.m_hGuarded = m_hRoot;
        return TRUE;
    }

    void OnTextChange() { ++m_nTextChanges; }
    void OnListChange() { ++m_nListChanges; }
    void OnPlain() { ++m_nPlainClicks; }
    void OnReflectedSeenByParent() { ++m_nReflectedSeenByParent; }
    void OnThrow()
    {
        ++m_nThrows;
        AfxThrowArchiveException(CArchiveException::endOfFile, 5);
    }
    void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
    {
        auto* pTree = reinterpret_cast<NMTREEVIEWW*>(pNMHDR);
        m_treeSelections.push_back(m_tree.GetItemText(pTree->itemNew.hItem));
        *pResult = 0;
    }
    LRESULT OnPing(WPARAM wParam, LPARAM) { return static_cast<LRESULT>(1000 + wParam); }

    DECLARE_MESSAGE_MAP()
};

// The text of a combo box's entry.
std::wstring ComboItem(HWND hCombo, int nIndex);
// Waits until dialog is the active dialog again (a message box has gone).
ModalDriver::Step WaitForTop(HWND& hDialog);
