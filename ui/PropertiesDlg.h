// CPropertiesDlg: the General page of the property sheet, the menu as a tree
// below the root node "Menu" (template 31751). The sheet fills m_arrItems and
// m_pDocument before it runs and reads m_arrItems back after OK.
//
// While the sheet is open the tree is the menu: every node but "Menu" owns a
// heap CMenuItem (its item data) with the item's five strings; the node's
// children and expansion stand for the item's. OK rebuilds m_arrItems from
// the tree.
#pragma once

#include "framework/win/Controls.h"
#include "framework/win/ImageList.h"
#include "framework/win/PropertySheet.h"
#include "model/MenuItem.h"
#include "site/XmlDocument.h"

#include <deque>
#include <vector>

class CPropertiesDlg : public CPropertyPage {
    DECLARE_MESSAGE_MAP()

public:
    CPropertiesDlg();
    ~CPropertiesDlg() override;

    CXmlDocument* m_pDocument = nullptr; // the object's site structure; not owned
    CTreeCtrl m_ctrlTree;                // control 345
    CMenuItemArray m_arrItems;           // the menu, by value
    CImageList* m_pDragImage = nullptr;  // image of the current or last drag; owned
    BOOL m_bDragging = 0;
    HTREEITEM m_hDragItem = nullptr;
    HTREEITEM m_hDropItem = nullptr;
    HTREEITEM m_hRoot = nullptr;         // the root node "Menu"
    CImageList m_imageList;              // the tree's images
    int m_nImageSize = 16;               // their side in pixels
    int m_nMoveDepth = 0;                // MoveTreeItem calls under way

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // Ctrl+Z undoes the last change of the tree; Ctrl+Y and Ctrl+Shift+Z redo
    // it. F1 is the Help button.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnAdd();
    void OnEdit();
    void OnDelete();
    void OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDeleteTreeItem(NMHDR* pNMHDR, LRESULT* pResult);
    void OnItemExpanded(NMHDR* pNMHDR, LRESULT* pResult);
    void OnMoveUp();
    void OnMoveDown();
    void OnDblClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeKeyDown(NMHDR* pNMHDR, LRESULT* pResult);
    void OnMoveLeft();
    void OnMoveRight();
    void OnCopy();
    void OnPaste();

    void AddItemToTree(HTREEITEM hParent, const CMenuItem& item);
    // Moves the node with its subtree under hNewParent after hInsertAfter;
    // with bFirstUnderOldParent a move under the node's own parent goes
    // first. Returns the new node, the node itself when it is hNewParent, or
    // null when nothing moved.
    HTREEITEM MoveTreeItem(HTREEITEM hItem, HTREEITEM hNewParent, HTREEITEM hInsertAfter, BOOL bFirstUnderOldParent);
    // Appends a copy of every child of hItem, with its expansion and subtree,
    // to arrItems (bToArray) or to pParentItem's children.
    void CollectItems(HTREEITEM hItem, CMenuItemArray& arrItems, CMenuItem* pParentItem, BOOL bToArray);
    void UpdateButtons();
    // Enables or disables one of the move buttons; see UpdateButtons.
    void EnableButton(int nID, BOOL bEnable);
    void UpdatePasteButton();
    CString GetUniqueItemText();
    BOOL HasItemText(const CString& strText, HTREEITEM hItem);

private:
    // The tree as it was before or after a change: the menu, and the path of
    // child numbers from "Menu" to the selected node (empty: "Menu" itself).
    struct TreeState {
        CMenuItemArray arrItems;
        std::vector<int> selection;
    };
    // A step to undo or redo: the state it brings back, and the selection
    // that the state it leaves had after the change (the opposite step brings
    // that state back with this selection).
    struct TreeStep {
        TreeState state;
        std::vector<int> leftSelection;
    };
    TreeState CaptureState();
    std::vector<int> SelectionPath();
    void RestoreState(const TreeState& state);
    // Notes the state before a change that has been made; the redo steps go.
    void RecordChange(TreeState&& before);
    // Undo (from m_undo to m_redo) or redo (the other way).
    void StepBack(std::deque<TreeStep>& from, std::deque<TreeStep>& to);
    void OnUndo();
    void OnRedo();
    // Moves a node as MoveTreeItem does, selects it and records the change.
    void MoveAndSelect(HTREEITEM hItem, HTREEITEM hNewParent, HTREEITEM hInsertAfter, BOOL bFirstUnderOldParent);
    std::deque<TreeStep> m_undo; // oldest first
    std::deque<TreeStep> m_redo; // the next redo last

    void InsertRoot();
    HTREEITEM InsertItemNode(HTREEITEM hParent, const CMenuItem& item, HTREEITEM hInsertAfter = TVI_LAST);
    CMenuItem* ItemData(HTREEITEM hItem) const;
    // The selected node, or null when none is selected or the root is.
    HTREEITEM SelectedMenuItem();
    // Selects the node a move returned; a null node means nothing moved.
    void SelectMoved(HTREEITEM hItem);
    // The tree's own drag image of the node, or one drawn here from its icon
    // and text where the tree makes none. Null when neither can be had.
    CImageList* MakeDragImage(HTREEITEM hItem);
    BOOL IsOverTree(CPoint screenPoint) const;
};
