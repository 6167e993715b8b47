/*
 * Shows a menu as a tree and lets the user change it there. OnInitDialog builds the nodes from
 * m_arrItems and OnOK collects them back, so in between the tree is the working copy and its nodes
 * hold the hierarchy. Each node below the root owns a CMenuItem with its texts. Changes follow one
 * order: capture the state, alter the tree, then record the change, which feeds the undo list and
 * empties the redo list. Moves, pastes and undo steps create new nodes, so old handles become
 * invalid and selections are remembered as index paths.
 */
#include "ui/PropertiesDlg.h"

#include "framework/win/GdiObjects.h"
#include "model/ItemTexts.h"
#include "model/MenuBarItem.h"
#include "ui/AddChildItemDlg.h"
#include "ui/HelpFile.h"
#include "ui/IconIds.h"
#include "ui/MenuClipboard.h"
#include "ui/PropertiesDlgIds.h"
#include "ui/TreeImages.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <new>

namespace {

// The position of IDI_MENU_ITEM in the list that OnInitDialog passes to CreateTreeImages. The root
// is inserted without an image number and so shows image 0, which makes the order of that list
// matter.
constexpr int kItemImage = 1;

// How many changes can be undone; the oldest go first.
constexpr size_t kUndoSteps = 200;

// Lets OnEdit recognise an OK that changed nothing. The expansion flag and the children are not
// compared. An item whose text copy differs from its text counts as changed even if the user typed
// nothing, because TakeDialogValues sets both to the same text.
bool SameTexts(const CMenuItem& a, const CMenuItem& b)
{
    return a.m_strText == b.m_strText && a.m_strTextCopy == b.m_strTextCopy && a.m_strURL == b.m_strURL &&
           a.m_strTarget == b.m_strTarget && a.m_strIcon == b.m_strIcon;
}

// A node's item data is owned by the node: made here, freed by the tree's
// deletion notification.
CMenuItem* NewItemData(const CMenuItem& source)
{
    auto* pItem = new (std::nothrow) CMenuItem;
    if (!pItem)
        AfxThrowMemoryException();
    CopyItemTexts(source, *pItem);
    // A node without children has no expansion of its own to show: its item
    // keeps the flag it came with, so that OK without a change changes nothing.
    pItem->m_bExpanded = source.m_bExpanded;
    return pItem;
}

void ToMenuItem(const CMenuBarItem& source, CMenuItem& target)
{
    CopyItemTexts(source, target);
    AppendFromClipboardItem(source, target);
}

// What the item dialog hands back; the text is also the item's text copy.
void TakeDialogValues(const CAddChildItemDlg& dialog, CMenuItem& item)
{
    item.m_strText = dialog.m_strText;
    item.m_strTextCopy = dialog.m_strText;
    item.m_strURL = dialog.m_strURL;
    item.m_strTarget = dialog.m_strTarget;
    item.m_strIcon = dialog.m_strIcon;
}

} // namespace

BEGIN_MESSAGE_MAP(CPropertiesDlg, CPropertyPage)
    ON_BN_CLICKED(IDC_MENU_ADD, OnAdd)
    ON_BN_CLICKED(IDC_MENU_EDIT, OnEdit)
    ON_BN_CLICKED(IDC_MENU_DELETE, OnDelete)
    ON_NOTIFY(TVN_ITEMEXPANDINGW, IDC_MENU_TREE, OnItemExpanding)
    ON_NOTIFY(TVN_DELETEITEMW, IDC_MENU_TREE, OnDeleteTreeItem)
    ON_NOTIFY(TVN_ITEMEXPANDEDW, IDC_MENU_TREE, OnItemExpanded)
    ON_BN_CLICKED(IDC_MENU_MOVE_UP, OnMoveUp)
    ON_BN_CLICKED(IDC_MENU_MOVE_DOWN, OnMoveDown)
    ON_NOTIFY(NM_DBLCLK, IDC_MENU_TREE, OnDblClick)
    ON_NOTIFY(TVN_BEGINDRAGW, IDC_MENU_TREE, OnBeginDrag)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_NOTIFY(TVN_SELCHANGEDW, IDC_MENU_TREE, OnSelChanged)
    ON_NOTIFY(TVN_KEYDOWN, IDC_MENU_TREE, OnTreeKeyDown)
    ON_BN_CLICKED(IDC_MENU_MOVE_LEFT, OnMoveLeft)
    ON_BN_CLICKED(IDC_MENU_MOVE_RIGHT, OnMoveRight)
    ON_BN_CLICKED(IDC_MENU_COPY, OnCopy)
    ON_BN_CLICKED(IDC_MENU_PASTE, OnPaste)
END_MESSAGE_MAP()

CPropertiesDlg::CPropertiesDlg()
    : CPropertyPage(IDD_PROPERTIES_GENERAL)
{
}

CPropertiesDlg::~CPropertiesDlg()
{
    // The image of the last drag is kept after the drop, until another drag begins or the page is
    // destroyed.
    delete m_pDragImage;
}

BOOL CPropertiesDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Checking for Help does not use the notification up: the base class still gets it afterwards,
    // whatever it was.
    OpenHelpFileOnRequest(lParam);
    return CPropertyPage::OnNotify(wParam, lParam, pResult);
}

void CPropertiesDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MENU_TREE, m_ctrlTree);
}

BOOL CPropertiesDlg::OnInitDialog()
{
    CPropertyPage::OnInitDialog();

    m_nImageSize = CreateTreeImages(m_imageList, m_ctrlTree.m_hWnd, ILC_COLORDDB | ILC_MASK, {IDI_MENU_ROOT, IDI_MENU_ITEM});
    m_ctrlTree.SetImageList(&m_imageList, TVSIL_NORMAL);

    InsertRoot();
    for (int i = 0; i < m_arrItems.GetSize(); ++i)
        AddItemToTree(m_hRoot, m_arrItems[i]);
    m_ctrlTree.Expand(m_hRoot, TVE_EXPAND);

    UpdateButtons();
    UpdatePasteButton();
    return TRUE;
}

void CPropertiesDlg::InsertRoot()
{
    // The root carries no item data, so ItemData returns null for it, and its deletion
    // notification deletes a null pointer, which is harmless.
    m_hRoot = m_ctrlTree.InsertItem(_T("Menu"), TVI_ROOT, TVI_LAST);
}

HTREEITEM CPropertiesDlg::InsertItemNode(HTREEITEM hParent, const CMenuItem& item, HTREEITEM hInsertAfter)
{
    std::unique_ptr<CMenuItem> pData(NewItemData(item));
    HTREEITEM hItem = m_ctrlTree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, item.m_strText,
        kItemImage, kItemImage, 0, 0, reinterpret_cast<LPARAM>(pData.get()), hParent, hInsertAfter);
    // From here the node owns the data. If the insertion failed there is no node to send a
    // deletion notification, and pData frees the item itself.
    if (hItem)
        pData.release();
    return hItem;
}

CMenuItem* CPropertiesDlg::ItemData(HTREEITEM hItem) const
{
    return hItem ? reinterpret_cast<CMenuItem*>(m_ctrlTree.GetItemData(hItem)) : nullptr;
}

void CPropertiesDlg::AddItemToTree(HTREEITEM hParent, const CMenuItem& item)
{
    HTREEITEM hItem = InsertItemNode(hParent, item);
    if (!hItem)
        return;
    for (int i = 0; i < item.m_arrChildren.GetSize(); ++i)
        AddItemToTree(hItem, item.m_arrChildren[i]);
    // A node without children cannot be expanded, so the stored flag is applied only after the
    // loop has added them.
    m_ctrlTree.Expand(hItem, item.m_bExpanded ? TVE_EXPAND : TVE_COLLAPSE);
}

// Walks the children of hItem depth first. With bToArray the items found go into arrItems,
// otherwise into pParentItem's children; the recursion always uses the second form. For a root
// with A (holding A1) and B, arrItems receives A with A1 inside it, then B, and the caller's
// scratch item stays untouched.
void CPropertiesDlg::CollectItems(HTREEITEM hItem, CMenuItemArray& arrItems, CMenuItem* pParentItem, BOOL bToArray)
{
    for (HTREEITEM hChild = m_ctrlTree.GetChildItem(hItem); hChild; hChild = m_ctrlTree.GetNextSiblingItem(hChild)) {
        CMenuItem item;
        if (const CMenuItem* pData = ItemData(hChild))
            item = *pData;
        if (m_ctrlTree.GetChildItem(hChild))
            item.m_bExpanded = (m_ctrlTree.GetItemState(hChild, TVIS_EXPANDED) & TVIS_EXPANDED) ? 1 : 0;
        // The branch below is collected before the item is added, since what is added must already
        // contain its children.
        CollectItems(hChild, arrItems, &item, FALSE);
        if (bToArray)
            arrItems.Add(item);
        else
            pParentItem->m_arrChildren.Add(item);
    }
}

void CPropertiesDlg::OnOK()
{
    // CollectItems appends, so the items the page was opened with have to go first or they would
    // appear twice.
    m_arrItems.RemoveAll();
    CMenuItem scratch;
    CollectItems(m_hRoot, m_arrItems, &scratch, TRUE);
    CPropertyPage::OnOK();
}

// Returns the first free name, counting from 1. With "Item1" and "item2" anywhere in the tree the
// result is "Item3", as case is ignored; once "Item1" is deleted, that name is offered again.
CString CPropertiesDlg::GetUniqueItemText()
{
    for (int n = 1;; ++n) {
        CString strText;
        strText.Format(_T("Item%d"), n);
        if (!m_ctrlTree.ItemHasChildren(m_hRoot) || !HasItemText(strText, m_hRoot))
            return strText;
    }
}

// Searches all levels below hItem but not hItem itself, so the root's own "Menu" is not compared.
BOOL CPropertiesDlg::HasItemText(const CString& strText, HTREEITEM hItem)
{
    for (HTREEITEM hChild = m_ctrlTree.GetChildItem(hItem); hChild; hChild = m_ctrlTree.GetNextSiblingItem(hChild)) {
        if (m_ctrlTree.GetItemText(hChild).CompareNoCase(strText) == 0 || HasItemText(strText, hChild))
            return TRUE;
    }
    return FALSE;
}

void CPropertiesDlg::OnAdd()
{
    CAddChildItemDlg dialog(this); // owned by the sheet, whichever window is active
    dialog.m_bAddMode = 1;
    dialog.m_pDocument = m_pDocument;
    dialog.m_strText = GetUniqueItemText();
    if (dialog.DoModal() != IDOK)
        return;

    HTREEITEM hParent = m_ctrlTree.GetSelectedItem();
    if (!hParent)
        hParent = m_hRoot;
    CMenuItem item;
    TakeDialogValues(dialog, item);
    // Captured after the dialog closed with OK but before the first change to the tree, so a
    // cancelled dialog costs nothing and the undo step holds the tree without the new node.
    TreeState before = CaptureState();
    if (!InsertItemNode(hParent, item))
        return;
    m_ctrlTree.Expand(hParent, TVE_EXPAND);
    RecordChange(std::move(before));
}

void CPropertiesDlg::OnEdit()
{
    HTREEITEM hItem = m_ctrlTree.GetSelectedItem();
    // A double click on "Menu" also arrives here, and the root has no item to edit.
    CMenuItem* pData = hItem == m_hRoot ? nullptr : ItemData(hItem);
    if (!pData)
        return;
    CAddChildItemDlg dialog(this); // owned by the sheet, whichever window is active
    dialog.m_bAddMode = 0;
    dialog.m_pDocument = m_pDocument;
    dialog.m_strText = pData->m_strText;
    dialog.m_strURL = pData->m_strURL;
    dialog.m_strTarget = pData->m_strTarget;
    dialog.m_strIcon = pData->m_strIcon;
    if (dialog.DoModal() != IDOK)
        return;
    CMenuItem edited;
    TakeDialogValues(dialog, edited);
    // Leaving here keeps an unchanged item from adding an undo step and from clearing the redo
    // list.
    if (SameTexts(edited, *pData))
        return;
    TreeState before = CaptureState();
    // The text lives in two places, and both must change together: the node's label is what the
    // tree shows and HasItemText compares, while CollectItems reads the node's data.
    m_ctrlTree.SetItemText(hItem, dialog.m_strText);
    TakeDialogValues(dialog, *pData);
    RecordChange(std::move(before));
}

void CPropertiesDlg::OnDelete()
{
    if (HTREEITEM hItem = SelectedMenuItem()) {
        TreeState before = CaptureState();
        // The tree sends a deletion notification for the node and for every node below it, so
        // OnDeleteTreeItem frees the data of the whole branch. Nothing is recorded if the tree
        // refuses.
        if (m_ctrlTree.DeleteItem(hItem))
            RecordChange(std::move(before));
    }
}

void CPropertiesDlg::OnDeleteTreeItem(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pTreeView = reinterpret_cast<NMTREEVIEWW*>(pNMHDR);
    // Runs for single deletions, for moves and when the whole tree is emptied. The pointer
    // therefore must come from new and belong to one node only.
    delete reinterpret_cast<CMenuItem*>(pTreeView->itemOld.lParam);
    *pResult = 0;
}

void CPropertiesDlg::OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult)
{
    // A nonzero result refuses the action. Only collapsing the root is refused; other nodes open
    // and close freely.
    auto* pTreeView = reinterpret_cast<NMTREEVIEWW*>(pNMHDR);
    *pResult = pTreeView->itemNew.hItem == m_hRoot && (pTreeView->action & TVE_COLLAPSE) ? 1 : 0;
}

void CPropertiesDlg::OnItemExpanded(NMHDR* pNMHDR, LRESULT* pResult)
{
    // Some trees collapse on the keyboard's request even when the expanding
    // notification refused it: open "Menu" again.
    auto* pTreeView = reinterpret_cast<NMTREEVIEWW*>(pNMHDR);
    if (pTreeView->itemNew.hItem == m_hRoot && !(m_ctrlTree.GetItemState(m_hRoot, TVIS_EXPANDED) & TVIS_EXPANDED))
        m_ctrlTree.Expand(m_hRoot, TVE_EXPAND);
    *pResult = 0;
}

void CPropertiesDlg::OnDblClick(NMHDR*, LRESULT* pResult)
{
    // Edits the selected node. The zero result lets the tree carry on with its own handling, so a
    // double click on a node with children also opens or closes it.
    OnEdit();
    *pResult = 0;
}

void CPropertiesDlg::OnTreeKeyDown(NMHDR* pNMHDR, LRESULT* pResult)
{
    // The Delete key does what the Delete button does.
    auto* pKey = reinterpret_cast<NMTVKEYDOWN*>(pNMHDR);
    *pResult = 0;
    if (pKey->wVKey == VK_DELETE && GetDlgItem(IDC_MENU_DELETE)->IsWindowEnabled())
        OnDelete();
}

void CPropertiesDlg::OnSelChanged(NMHDR*, LRESULT* pResult)
{
    // While a move runs, the tree selects nodes of its own accord as the old
    // nodes go: the buttons follow the selection that the move ends with.
    if (m_nMoveDepth == 0)
        UpdateButtons();
    *pResult = 0;
}

// The tree control cannot give a node another parent, so the node is inserted anew, its children
// are moved over by recursion, and the old node is deleted. Returns the new handle, hItem itself
// if it is also the new parent, or null if no move took place. After a move the old handles of the
// whole branch are invalid.
HTREEITEM CPropertiesDlg::MoveTreeItem(HTREEITEM hItem, HTREEITEM hNewParent, HTREEITEM hInsertAfter,
                                       BOOL bFirstUnderOldParent)
{
    if (!hItem || !hNewParent)
        return nullptr;
    if (hItem == hNewParent)
        return hItem;
    // Counts the nested calls, so that OnSelChanged stays quiet until the outermost one ends. The
    // destructor lowers the count on early returns and exceptions too.
    struct MoveScope {
        int& nDepth;
        explicit MoveScope(int& n) : nDepth(++n) {}
        ~MoveScope() { --nDepth; }
    } scope(m_nMoveDepth);
    // Dropping a node on its own parent makes it the first child. For the recursive calls the new
    // parent is a fresh node and never the old one, so TVI_LAST stays in force and the children
    // keep their order.
    if (hNewParent == m_ctrlTree.GetParentItem(hItem) && bFirstUnderOldParent)
        hInsertAfter = TVI_FIRST;
    // A node cannot go below itself: the target would be deleted together with the old branch at
    // the end.
    for (HTREEITEM hAncestor = hNewParent; hAncestor; hAncestor = m_ctrlTree.GetParentItem(hAncestor)) {
        if (hAncestor == hItem)
            return nullptr;
    }

    WCHAR szText[1024] = {};
    TVITEMW item = {};
    item.hItem = hItem;
    item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE;
    // Selection, drop highlight and expansion are not carried over, so a moved branch arrives
    // collapsed.
    item.stateMask = ~static_cast<UINT>(TVIS_SELECTED | TVIS_DROPHILITED | TVIS_EXPANDED | TVIS_EXPANDEDONCE |
                                        TVIS_EXPANDPARTIAL);
    item.pszText = szText;
    item.cchTextMax = static_cast<int>(std::size(szText));
    if (!m_ctrlTree.GetItem(&item))
        return nullptr;
    CString strText = m_ctrlTree.GetItemText(hItem); // whole, however long
    // The new node gets its own copy of the data, because deleting the old node frees the original
    // through OnDeleteTreeItem.
    const CMenuItem* pOldData = ItemData(hItem);
    std::unique_ptr<CMenuItem> pData(pOldData ? new (std::nothrow) CMenuItem(*pOldData) : nullptr);
    if (pOldData && !pData)
        AfxThrowMemoryException();

    HTREEITEM hNew = m_ctrlTree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE,
        strText, item.iImage, item.iSelectedImage, item.state & item.stateMask, item.stateMask,
        reinterpret_cast<LPARAM>(pData.get()), hNewParent, hInsertAfter);
    if (!hNew)
        return nullptr;
    pData.release();
    m_ctrlTree.SetItemText(hNew, strText);

    HTREEITEM hChild = m_ctrlTree.GetChildItem(hItem);
    while (hChild) {
        // Fetched before the move, which deletes hChild and with it the way to its sibling.
        HTREEITEM hNext = m_ctrlTree.GetNextSiblingItem(hChild);
        MoveTreeItem(hChild, hNew, TVI_LAST, TRUE);
        hChild = hNext;
    }
    m_ctrlTree.DeleteItem(hItem);
    return hNew;
}

void CPropertiesDlg::MoveAndSelect(HTREEITEM hItem, HTREEITEM hNewParent, HTREEITEM hInsertAfter,
                                   BOOL bFirstUnderOldParent)
{
    TreeState before = CaptureState();
    HTREEITEM hMoved = MoveTreeItem(hItem, hNewParent, hInsertAfter, bFirstUnderOldParent);
    // Null means the move was refused, and the same handle means nothing moved. Either way the
    // captured state is dropped and no undo step arises.
    if (!hMoved || hMoved == hItem)
        return;
    SelectMoved(hMoved);
    RecordChange(std::move(before));
}

void CPropertiesDlg::SelectMoved(HTREEITEM hItem)
{
    if (!hItem)
        return;
    m_ctrlTree.SelectItem(hItem);
    UpdateButtons(); // also when the tree had selected the new node itself
}

// Null stands for both "nothing selected" and "the root is selected", so callers need a single
// test to leave the root alone.
HTREEITEM CPropertiesDlg::SelectedMenuItem()
{
    HTREEITEM hItem = m_ctrlTree.GetSelectedItem();
    return hItem == m_hRoot ? nullptr : hItem;
}

void CPropertiesDlg::OnMoveUp()
{
    HTREEITEM hItem = SelectedMenuItem();
    if (!hItem)
        return;
    HTREEITEM hPrevious = m_ctrlTree.GetPrevSiblingItem(hItem);
    if (!hPrevious)
        return;
    // The tree inserts behind a sibling, not in front of one, so moving up means going behind the
    // node two places above. In A, B, C, moving C puts it behind A, giving A, C, B; for B there is
    // no such node and TVI_FIRST is used.
    HTREEITEM hBefore = m_ctrlTree.GetPrevSiblingItem(hPrevious);
    MoveAndSelect(hItem, m_ctrlTree.GetParentItem(hItem), hBefore ? hBefore : TVI_FIRST, FALSE);
}

void CPropertiesDlg::OnMoveDown()
{
    HTREEITEM hItem = SelectedMenuItem();
    if (!hItem)
        return;
    HTREEITEM hNext = m_ctrlTree.GetNextSiblingItem(hItem);
    if (!hNext)
        return;
    // In A, B, C, moving A inserts it behind B, and once the old A is deleted the order is B, A,
    // C.
    MoveAndSelect(hItem, m_ctrlTree.GetParentItem(hItem), hNext, FALSE);
}

void CPropertiesDlg::OnMoveLeft()
{
    HTREEITEM hItem = SelectedMenuItem();
    if (!hItem)
        return;
    HTREEITEM hParent = m_ctrlTree.GetParentItem(hItem);
    if (!hParent || hParent == m_hRoot)
        return;
    // The node becomes the sibling right behind its former parent: with A (holding A1 and A2) and
    // B, moving A1 gives A (holding A2), A1, B. Items directly below "Menu" were turned away
    // above, as nothing may stand beside the root.
    MoveAndSelect(hItem, m_ctrlTree.GetParentItem(hParent), hParent, FALSE);
}

void CPropertiesDlg::OnMoveRight()
{
    HTREEITEM hItem = SelectedMenuItem();
    if (!hItem)
        return;
    HTREEITEM hPrevious = m_ctrlTree.GetPrevSiblingItem(hItem);
    if (!hPrevious)
        return;
    // The node becomes the last child of the sibling above it. Selecting it afterwards opens that
    // sibling if it was closed.
    MoveAndSelect(hItem, hPrevious, TVI_LAST, FALSE);
}

void CPropertiesDlg::UpdateButtons()
{
    HTREEITEM hSelected = m_ctrlTree.GetSelectedItem();
    HTREEITEM hParent = hSelected ? m_ctrlTree.GetParentItem(hSelected) : nullptr;
    // With nothing selected the first child of "no parent" is the top level's
    // first node, "Menu", so Up and "<<" stay enabled and do nothing.
    HTREEITEM hFirst = hParent ? m_ctrlTree.GetChildItem(hParent) : m_ctrlTree.GetRootItem();
    // The conditions match the tests in the four move handlers, which check again for themselves.
    // A change to what a move allows has to be made in both places.
    BOOL bNotRoot = hSelected != m_hRoot;
    BOOL bUp = bNotRoot && hSelected != hFirst;
    BOOL bDown = bNotRoot && hSelected && m_ctrlTree.GetNextSiblingItem(hSelected);
    BOOL bLeft = bNotRoot && hParent != m_hRoot;
    BOOL bRight = bNotRoot && hSelected && m_ctrlTree.GetPrevSiblingItem(hSelected);
    EnableButton(IDC_MENU_MOVE_UP, bUp);
    EnableButton(IDC_MENU_MOVE_DOWN, bDown);
    EnableButton(IDC_MENU_MOVE_LEFT, bLeft);
    EnableButton(IDC_MENU_MOVE_RIGHT, bRight);
}

void CPropertiesDlg::EnableButton(int nID, BOOL bEnable)
{
    CWnd* pButton = GetDlgItem(nID);
    // A disabled window keeps the focus but takes no keys: the focus goes to
    // the tree first, so that Tab and the arrows go on working.
    if (!bEnable && ::GetFocus() == pButton->m_hWnd)
        GotoDlgCtrl(&m_ctrlTree);
    pButton->EnableWindow(bEnable);
}

void CPropertiesDlg::UpdatePasteButton()
{
    // The button shows the clipboard as it was at this call, so OnPaste asks the clipboard again
    // and accepts finding nothing.
    GetDlgItem(IDC_MENU_PASTE)->EnableWindow(IsMenuOnClipboard());
}

// --- drag and drop -------------------------------------------------------------

void CPropertiesDlg::OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pTreeView = reinterpret_cast<NMTREEVIEWW*>(pNMHDR);
    *pResult = 0;
    m_hDragItem = pTreeView->itemNew.hItem;
    delete m_pDragImage;
    m_pDragImage = nullptr;
    // The root cannot be dragged. The handle is already stored at this point, but only m_bDragging
    // makes the mouse handlers act on it.
    if (!m_hDragItem || m_hDragItem == m_hRoot)
        return;
    m_pDragImage = MakeDragImage(m_hDragItem);
    if (!m_pDragImage)
        return;
    // The notification gives the point in the tree's client coordinates, while the drag runs over
    // the desktop window and needs screen coordinates.
    CPoint point(pTreeView->ptDrag.x, pTreeView->ptDrag.y);
    m_ctrlTree.ClientToScreen(&point);
    m_pDragImage->BeginDrag(0, CPoint(8, 8));
    CImageList::DragEnter(CWnd::GetDesktopWindow(), point);
    m_bDragging = 1;
    m_hDropItem = nullptr;
    // The capture sends mouse messages to the page instead of the tree, even outside the window;
    // without it OnMouseMove and OnLButtonUp would miss the drag and its end.
    SetCapture();
}

BOOL CPropertiesDlg::IsOverTree(CPoint screenPoint) const
{
    CWnd* pWnd = CWnd::WindowFromPoint(screenPoint);
    // Asks for the window that is visible at the point, so a part of the tree covered by another
    // window does not count.
    return pWnd && pWnd->m_hWnd == m_ctrlTree.m_hWnd;
}

void CPropertiesDlg::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bDragging) {
        CPoint screenPoint = point;
        ClientToScreen(&screenPoint);
        CImageList::DragMove(screenPoint);
        // The drag image is hidden while the tree repaints its drop highlight, otherwise the two
        // drawings would disturb each other; it is shown again below.
        CImageList::DragShowNolock(FALSE);
        BOOL bOverTree = IsOverTree(screenPoint);
        if (!bOverTree && m_hDropItem) {
            m_ctrlTree.SelectDropTarget(nullptr);
            m_hDropItem = nullptr;
        }
        if (bOverTree) {
            CPoint treePoint = screenPoint;
            m_ctrlTree.ScreenToClient(&treePoint);
            // Null over the empty part of the tree. A release there does nothing, because
            // MoveTreeItem refuses a null parent.
            m_hDropItem = m_ctrlTree.HitTest(treePoint);
            m_ctrlTree.SelectDropTarget(m_hDropItem);
        }
        ::SetCursor(LoadCursorW(nullptr, bOverTree ? IDC_ARROW : IDC_NO));
        CImageList::DragShowNolock(TRUE);
    }
    CPropertyPage::OnMouseMove(nFlags, point);
}

void CPropertiesDlg::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bDragging) {
        // The drag image, the capture and the flag are all cleared before the move, so the tree is
        // redrawn without the image over it and an exception in the move leaves no drag running.
        CImageList::DragLeave(CWnd::GetDesktopWindow());
        CImageList::EndDrag();
        ReleaseCapture();
        m_bDragging = 0;
        m_ctrlTree.SelectDropTarget(nullptr);
        CPoint screenPoint = point;
        ClientToScreen(&screenPoint);
        // A drop on the old parent puts the node first there, a drop on another node puts it last,
        // and a drop on one of its own descendants is refused by MoveTreeItem.
        if (m_hDropItem != m_hDragItem && IsOverTree(screenPoint))
            MoveAndSelect(m_hDragItem, m_hDropItem, TVI_LAST, TRUE);
    }
    CPropertyPage::OnLButtonUp(nFlags, point);
}

// Returns an image that the caller owns, or null, in which case OnBeginDrag starts no drag.
CImageList* CPropertiesDlg::MakeDragImage(HTREEITEM hItem)
{
    std::unique_ptr<CImageList> pImage(m_ctrlTree.CreateDragImage(hItem));
    if (pImage && pImage->GetImageCount() > 0)
        return pImage.release();

    // Some trees hand back a list without an image: draw what the node shows,
    // its icon and its text in the tree's font, on a colour that the list
    // masks out.
    constexpr COLORREF kMaskColour = RGB(255, 0, 255);
    constexpr int kGap = 3;
    CString strText = m_ctrlTree.GetItemText(hItem);
    CClientDC treeDC(m_ctrlTree.m_hWnd);
    if (!treeDC.GetSafeHdc())
        return nullptr;
    // A font of our own like the tree's, so that it can be selected and let go.
    HFONT hTreeFont = m_ctrlTree.GetFont() ? m_ctrlTree.GetFont() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    LOGFONTW logFont = {};
    CFont font;
    if (!GetObjectW(hTreeFont, sizeof(logFont), &logFont) || !font.CreateFontIndirect(&logFont))
        return nullptr;
    CSize extent;
    {
        CSelection selectFont(treeDC, font);
        extent = treeDC.GetTextExtent(strText);
    }
    // With a 16 pixel icon and a text 40 wide and 20 high, the image is 16 + 3 + 40 + 3 = 62 wide
    // and 20 high; the icon is drawn 2 pixels down and the text starts at 19.
    int cx = m_nImageSize + kGap + static_cast<int>(extent.cx) + kGap;
    int cy = std::max(m_nImageSize, static_cast<int>(extent.cy));

    CBitmap bitmap;
    // Made to match the tree's context, because a new memory context holds a one-colour bitmap and
    // a bitmap matching that would lose the colours.
    if (!bitmap.CreateCompatibleBitmap(treeDC.GetSafeHdc(), cx, cy))
        return nullptr;
    {
        CMemoryDC memory(treeDC.GetSafeHdc());
        if (!memory.GetSafeHdc())
            return nullptr;
        CSelection selectBitmap(memory, bitmap);
        CBrush maskBrush;
        maskBrush.CreateSolidBrush(kMaskColour);
        RECT all = {0, 0, cx, cy};
        ::FillRect(memory.GetSafeHdc(), &all, static_cast<HBRUSH>(maskBrush.GetSafeHandle()));
        ImageList_Draw(m_imageList, kItemImage, memory.GetSafeHdc(), 0, (cy - m_nImageSize) / 2, ILD_TRANSPARENT);
        CSelection selectFont(memory, font);
        memory.SetBkMode(TRANSPARENT);
        memory.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        RECT textRect = {m_nImageSize + kGap, 0, cx, cy};
        memory.DrawText(strText, &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    } // the bitmap is out of the context before the list copies it
    HBITMAP hBitmap = static_cast<HBITMAP>(bitmap.GetSafeHandle());

    pImage.reset(new (std::nothrow) CImageList);
    if (!pImage || !pImage->Create(cx, cy, ILC_COLOR32 | ILC_MASK, 1, 0) || pImage->Add(hBitmap, kMaskColour) < 0)
        return nullptr;
    return pImage.release();
}

// --- copy and paste ------------------------------------------------------------

void CPropertiesDlg::OnCopy()
{
    CMenuItemArray arrItems;
    CMenuItem scratch;
    // Copies the whole menu, whatever is selected, and takes it from the tree, since m_arrItems
    // does not follow the edits.
    CollectItems(m_hRoot, arrItems, &scratch, TRUE);
    CMenuBarItemArray arrClipboard;
    arrClipboard.SetSize(arrItems.GetSize());
    for (int i = 0; i < arrItems.GetSize(); ++i)
        ToClipboardItem(arrItems[i], arrClipboard[i]);
    CopyItemsToClipboard(arrClipboard);
    UpdatePasteButton();
}

void CPropertiesDlg::OnPaste()
{
    CMenuBarItemArray arrClipboard;
    if (!PasteItemsFromClipboard(arrClipboard))
        return;
    // Convert before anything goes, so that a failure leaves the tree whole.
    CMenuItemArray arrItems;
    arrItems.SetSize(arrClipboard.GetSize());
    for (int i = 0; i < arrClipboard.GetSize(); ++i)
        ToMenuItem(arrClipboard[i], arrItems[i]);

    TreeState before = CaptureState();
    // This removes the root as well and frees all item data through the notifications. m_hRoot is
    // invalid until InsertRoot sets it again.
    m_ctrlTree.DeleteAllItems();
    m_arrItems = std::move(arrItems);
    InsertRoot();
    for (int i = 0; i < m_arrItems.GetSize(); ++i)
        AddItemToTree(m_hRoot, m_arrItems[i]);
    m_ctrlTree.Expand(m_hRoot, TVE_EXPAND);
    UpdateButtons();
    RecordChange(std::move(before));
}

// --- undo and redo -------------------------------------------------------------

BOOL CPropertiesDlg::PreTranslateMessage(MSG* pMsg)
{
    if (PressHelpOnF1(pMsg, m_hWnd))
        return TRUE;
    // Caught before the focused control sees the key, so it works anywhere on the page. Alt must
    // be up because AltGr is reported as Ctrl with Alt and may be typing a character. Ctrl+Y and
    // Ctrl+Shift+Z redo, Ctrl+Z undoes.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == 'Z' || pMsg->wParam == 'Y') &&
        GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0) {
        if (pMsg->wParam == 'Y' || GetKeyState(VK_SHIFT) < 0)
            OnRedo();
        else
            OnUndo();
        return TRUE;
    }
    return CPropertyPage::PreTranslateMessage(pMsg);
}

// Copies the entire tree, including which nodes are open, so a step can be restored without
// knowing what kind of change it was.
CPropertiesDlg::TreeState CPropertiesDlg::CaptureState()
{
    TreeState state;
    CMenuItem scratch;
    CollectItems(m_hRoot, state.arrItems, &scratch, TRUE);
    state.selection = SelectionPath();
    return state;
}

// Gives the selected node's zero-based position on each level from the top down: the second child
// of the third top-level item is {2, 1}. The walk goes upwards, hence the insertion at the front.
// The path is empty both for the root and for no selection.
std::vector<int> CPropertiesDlg::SelectionPath()
{
    std::vector<int> path;
    for (HTREEITEM hItem = m_ctrlTree.GetSelectedItem(); hItem && hItem != m_hRoot;
         hItem = m_ctrlTree.GetParentItem(hItem)) {
        int nIndex = 0;
        for (HTREEITEM hBefore = m_ctrlTree.GetPrevSiblingItem(hItem); hBefore;
             hBefore = m_ctrlTree.GetPrevSiblingItem(hBefore))
            ++nIndex;
        path.insert(path.begin(), nIndex);
    }
    return path;
}

void CPropertiesDlg::RestoreState(const TreeState& state)
{
    m_ctrlTree.DeleteAllItems();
    InsertRoot();
    for (int i = 0; i < state.arrItems.GetSize(); ++i)
        AddItemToTree(m_hRoot, state.arrItems[i]);
    m_ctrlTree.Expand(m_hRoot, TVE_EXPAND);
    HTREEITEM hSelect = m_hRoot;
    // Follows the path down from the root: {2, 1} takes the third child, then its second. If a
    // position does not exist, the deepest node reached is selected; an empty path selects the
    // root.
    for (int nIndex : state.selection) {
        HTREEITEM hChild = m_ctrlTree.GetChildItem(hSelect);
        for (int i = 0; hChild && i < nIndex; ++i)
            hChild = m_ctrlTree.GetNextSiblingItem(hChild);
        if (!hChild)
            break;
        hSelect = hChild;
    }
    m_ctrlTree.SelectItem(hSelect);
    m_ctrlTree.EnsureVisible(hSelect);
    UpdateButtons();
}

// Must be called when the tree and its selection are final, because the selection read here is the
// one a redo brings back. A new change also empties the redo list, whose states no longer follow
// from the present tree.
void CPropertiesDlg::RecordChange(TreeState&& before)
{
    m_undo.push_back({std::move(before), SelectionPath()});
    if (m_undo.size() > kUndoSteps)
        m_undo.pop_front();
    m_redo.clear();
}

// Serves undo and redo alike, with the lists swapped. After B was added to A, undo takes the state
// holding only A from one list, puts the present A and B on the other, and rebuilds the tree with
// A. A step only changes lists, so their total does not grow here.
void CPropertiesDlg::StepBack(std::deque<TreeStep>& from, std::deque<TreeStep>& to)
{
    if (from.empty())
        return;
    TreeStep step = std::move(from.back());
    from.pop_back();
    // The opposite step brings back this tree with the selection that the
    // change left, and leaves it with the selection this step restores.
    TreeState current = CaptureState();
    current.selection = std::move(step.leftSelection);
    // The selection is copied, not moved, since RestoreState still needs it in the next line.
    to.push_back({std::move(current), step.state.selection});
    RestoreState(step.state);
}

void CPropertiesDlg::OnUndo()
{
    StepBack(m_undo, m_redo);
}

void CPropertiesDlg::OnRedo()
{
    StepBack(m_redo, m_undo);
}
