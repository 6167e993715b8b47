// Wrappers of the standard controls: each sends the control's messages with
// typed arguments. An object is usually attached to a dialog's control with
// DDX_Control. Owner-drawn combo boxes and buttons receive their WM_DRAWITEM
// (and WM_MEASUREITEM, WM_COMPAREITEM, WM_DELETEITEM) as the virtual
// operations below, reflected from the parent.
#pragma once

#include "framework/win/ImageList.h"
#include "framework/win/Wnd.h"

#include <commctrl.h>

class FW_API CButton : public CWnd {
    DECLARE_SERIAL(CButton)

public:
    CButton();
    ~CButton() override;

    int GetCheck() const;
    void SetCheck(int nCheck);
    UINT GetState() const;
    void SetState(BOOL bHighlight);
    UINT GetButtonStyle() const;
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE);

    // An owner-drawn button paints itself here.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class FW_API CEdit : public CWnd {
    DECLARE_SERIAL(CEdit)

public:
    CEdit();
    ~CEdit() override;

    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    void GetSel(int& nStartChar, int& nEndChar) const;
    void ReplaceSel(LPCWSTR lpszNewText, BOOL bCanUndo = FALSE);
    void LimitText(int nChars = 0);
    BOOL SetReadOnly(BOOL bReadOnly = TRUE);
    BOOL GetModify() const;
    void SetModify(BOOL bModified = TRUE);
};

class FW_API CStatic : public CWnd {
    DECLARE_SERIAL(CStatic)

public:
    CStatic();
    ~CStatic() override;

    HICON SetIcon(HICON hIcon);
    HICON GetIcon() const;
};

class FW_API CComboBox : public CWnd {
    DECLARE_SERIAL(CComboBox)

public:
    CComboBox();
    ~CComboBox() override;

    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int nSelect);
    // The entry's text; empty (and CB_ERR returned) for an index outside the list.
    int GetLBText(int nIndex, CString& rString) const;
    CString GetLBText(int nIndex) const;
    int GetLBTextLen(int nIndex) const;
    int AddString(LPCWSTR lpszString);
    int InsertString(int nIndex, LPCWSTR lpszString);
    int DeleteString(UINT nIndex);
    void ResetContent();
    // Prefix (FindString, SelectString) or whole-text (FindStringExact)
    // search without regard to case, starting after nStartAfter and wrapping.
    int FindString(int nStartAfter, LPCWSTR lpszString) const;
    int FindStringExact(int nStartAfter, LPCWSTR lpszString) const;
    int SelectString(int nStartAfter, LPCWSTR lpszString);
    DWORD_PTR GetItemData(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    void* GetItemDataPtr(int nIndex) const;
    int SetItemDataPtr(int nIndex, void* pData);
    int GetItemHeight(int nIndex) const;
    int SetItemHeight(int nIndex, UINT cyItemHeight);
    BOOL GetDroppedState() const;
    void ShowDropDown(BOOL bShowIt = TRUE);
    DWORD GetEditSel() const;
    BOOL SetEditSel(int nStartChar, int nEndChar);
    BOOL LimitText(int nMaxChars);

    // Owner-drawn lists: one entry painted, one entry measured, two entries
    // compared (sorted lists), one entry deleted.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class FW_API CSpinButtonCtrl : public CWnd {
    DECLARE_SERIAL(CSpinButtonCtrl)

public:
    CSpinButtonCtrl();
    ~CSpinButtonCtrl() override;

    void SetRange(short nLower, short nUpper);
    void SetRange32(int nLower, int nUpper);
    void GetRange32(int& nLower, int& nUpper) const;
    int SetPos(int nPos);
    // The position; *pbError (when given) is TRUE when the buddy's text is
    // not a valid position.
    int GetPos(BOOL* pbError = nullptr) const;
    CWnd* SetBuddy(CWnd* pWndBuddy);
    CWnd* GetBuddy() const;
    int SetBase(int nBase);
    UINT GetBase() const;
};

class FW_API CTreeCtrl : public CWnd {
    DECLARE_SERIAL(CTreeCtrl)

public:
    CTreeCtrl();
    ~CTreeCtrl() override;

    HTREEITEM InsertItem(LPTVINSERTSTRUCTW lpInsertStruct);
    HTREEITEM InsertItem(UINT nMask, LPCWSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                         UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter);
    HTREEITEM InsertItem(LPCWSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    HTREEITEM InsertItem(LPCWSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                         HTREEITEM hInsertAfter = TVI_LAST);
    BOOL DeleteItem(HTREEITEM hItem);
    BOOL DeleteAllItems();
    BOOL Expand(HTREEITEM hItem, UINT nCode);
    BOOL EnsureVisible(HTREEITEM hItem);

    HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const;
    HTREEITEM GetChildItem(HTREEITEM hItem) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const;
    HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const;
    HTREEITEM GetParentItem(HTREEITEM hItem) const;
    HTREEITEM GetRootItem() const;
    HTREEITEM GetSelectedItem() const;
    HTREEITEM GetDropHilightItem() const;
    BOOL ItemHasChildren(HTREEITEM hItem) const;
    UINT GetCount() const;

    BOOL SelectItem(HTREEITEM hItem);
    BOOL SelectDropTarget(HTREEITEM hItem);

    BOOL GetItem(TVITEMW* pItem) const;
    BOOL SetItem(TVITEMW* pItem);
    CString GetItemText(HTREEITEM hItem) const;
    BOOL SetItemText(HTREEITEM hItem, LPCWSTR lpszItem);
    DWORD_PTR GetItemData(HTREEITEM hItem) const;
    BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
    UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const;
    BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask);
    BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
    BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage);
    BOOL GetItemRect(HTREEITEM hItem, RECT* lpRect, BOOL bTextOnly) const;

    // The item at the point (client coordinates), or null; the hit-test flags
    // (TVHT_...) when asked for.
    HTREEITEM HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    // A new image list that the caller owns, or null when the tree made none.
    CImageList* CreateDragImage(HTREEITEM hItem);
    // nImageList: TVSIL_NORMAL or TVSIL_STATE. Returns the previous list's
    // handle; the tree does not own the lists.
    HIMAGELIST SetImageList(CImageList* pImageList, int nImageList);
    HIMAGELIST GetImageList(int nImageList) const;
};
