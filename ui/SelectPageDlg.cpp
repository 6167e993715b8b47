/*
 * Fills a tree with the folders and pages of a site document and lets the user pick one page.
 * Nodes below the root carry their CXmlElement pointer as item data; the root is inserted without
 * one and is told apart by its handle or its missing element. Selecting a node switches the OK
 * button, and OnOK tests the node again because a double click gets there without the button. The
 * document and the page to preselect are read in OnInitDialog, so both must be set before the
 * dialog runs.
 */
#include "ui/SelectPageDlg.h"

#include "framework/win/App.h"
#include "framework/win/ResourceChain.h"
#include "site/SiteStructure.h"
#include "ui/IconIds.h"
#include "ui/SelectPageDlgIds.h"
#include "ui/TreeImages.h"

#include <optional>

namespace {

// Positions in m_imageList: they must follow the order of the icons passed to CreateTreeImages in
// OnInitDialog.
constexpr int kSiteImage = 0;
constexpr int kPageImage = 1;
constexpr int kFolderImage = 2;

const LPCWSTR kSection = L"Settings";
const LPCWSTR kLastExpanded = L"LastExpanded";

bool IsFolder(const CXmlElement* pElement)
{
    return pElement->IsNamed(_T("folder"));
}

} // namespace

BEGIN_MESSAGE_MAP(CSelectPageDlg, CDialogResize)
    ON_NOTIFY(NM_DBLCLK, IDC_PAGE_TREE, OnDblClick)
    ON_NOTIFY(TVN_ITEMEXPANDEDW, IDC_PAGE_TREE, OnItemExpanded)
    ON_NOTIFY(TVN_SELCHANGEDW, IDC_PAGE_TREE, OnSelChanged)
END_MESSAGE_MAP()

CSelectPageDlg::CSelectPageDlg(CWnd* pParent)
    : CDialogResize(IDD_SELECT_PAGE, pParent), m_hIcon(AfxLoadIcon(IDI_WEB_SITE))
{
}

CSelectPageDlg::~CSelectPageDlg()
{
    if (m_hIcon)
        DestroyIcon(m_hIcon);
}

void CSelectPageDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialogResize::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PAGE_TREE, m_ctrlTree);
}

BOOL CSelectPageDlg::OnInitDialog()
{
    // Runs the data exchange that attaches m_ctrlTree to its control; the tree calls below need
    // that.
    CDialogResize::OnInitDialog();
    InitResize(TRUE, TRUE, WS_CLIPCHILDREN | WS_THICKFRAME);
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    CreateTreeImages(m_imageList, m_ctrlTree.m_hWnd, ILC_COLOR32 | ILC_MASK, {IDI_WEB_SITE, IDI_PAGE, IDI_FOLDER});
    m_ctrlTree.SetImageList(&m_imageList, TVSIL_NORMAL);

    m_hRoot = m_ctrlTree.InsertItem(_T("Web Site"), kSiteImage, kSiteImage, TVI_ROOT, TVI_LAST);
    if (m_pDocument)
        AddChildren(nullptr, m_hRoot);
    // Comes after AddChildren because a tree control does not expand a node that has no children
    // yet.
    m_ctrlTree.Expand(m_hRoot, TVE_EXPAND);

    // A page to preselect that the tree does not hold leaves only the root
    // expanded; the remembered folder opens when there is no page to select.
    if (!m_strPreselect.IsEmpty() && m_strPreselect != kChoosePagePlaceholder) {
        if (HTREEITEM hPreselected = FindItem(m_strPreselect))
            m_ctrlTree.SelectItem(hPreselected);
    } else if (CWinApp* pApp = AfxGetApp()) {
        CString strLast = pApp->GetProfileString(kSection, kLastExpanded, _T(""));
        // With nothing stored the text is empty and FindItem returns null, as it does for a folder
        // that is gone. Otherwise EnsureVisible opens the folders above the remembered one and
        // Expand opens the folder itself.
        if (HTREEITEM hLast = FindItem(strLast)) {
            m_ctrlTree.EnsureVisible(hLast);
            m_ctrlTree.Expand(hLast, TVE_EXPAND);
        }
    }
    return TRUE;
}

void CSelectPageDlg::AddChildren(CXmlElement* pParent, HTREEITEM hParent)
{
    // Unclosed tags make trees of any depth: the walk keeps its own stack.
    WalkSiteTree(*m_pDocument, pParent, hParent, [this](CXmlElement* pChild, HTREEITEM hUnder) {
        // Names are matched with the letter case folded; the document's
        // names are views into its text and stay as written.
        bool bFolder = pChild->IsNamed(_T("folder"));
        // Any other element gets no node: the empty optional stands for "nothing inserted".
        if (!bFolder && !pChild->IsNamed(_T("page")))
            return std::optional<HTREEITEM>();
        int nImage = bFolder ? kFolderImage : kPageImage;
        HTREEITEM hItem = m_ctrlTree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM,
            pChild->GetAttribute(_T("name")), nImage, nImage, 0, 0, reinterpret_cast<LPARAM>(pChild), hUnder,
            TVI_LAST);
        return std::optional<HTREEITEM>(hItem);
    });
}

const ResizeMapEntry* CSelectPageDlg::GetResizeMap() const
{
    // Static because the caller receives a pointer to the table.
    static const ResizeMapEntry s_map[] = {
        {IDC_PAGE_TREE, RESIZE_SIZE_X | RESIZE_SIZE_Y},
        {IDOK, RESIZE_MOVE_X | RESIZE_MOVE_Y},
        {IDCANCEL, RESIZE_MOVE_X | RESIZE_MOVE_Y},
        {-1, 0},
    };
    return s_map;
}

// Walks the tree without recursion: down to the first child where there is one, otherwise on to
// the next sibling of the node or of its nearest ancestor that has one. The root's own text is
// compared too.
HTREEITEM CSelectPageDlg::FindItem(LPCWSTR lpszText)
{
    if (!lpszText || !*lpszText)
        return nullptr;
    HTREEITEM hItem = m_hRoot;
    while (hItem) {
        if (m_ctrlTree.GetItemText(hItem).CompareNoCase(lpszText) == 0)
            return hItem;
        if (HTREEITEM hChild = m_ctrlTree.GetChildItem(hItem)) {
            hItem = hChild;
            continue;
        }
        // With A holding a1, and B after A, the walk climbs from a1 to A and goes on to B. After
        // the last node the climb passes the root, hItem becomes null and the search ends.
        while (hItem && !m_ctrlTree.GetNextSiblingItem(hItem))
            hItem = m_ctrlTree.GetParentItem(hItem);
        if (hItem)
            hItem = m_ctrlTree.GetNextSiblingItem(hItem);
    }
    return nullptr;
}

void CSelectPageDlg::OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pTreeView = reinterpret_cast<NMTREEVIEWW*>(pNMHDR);
    *pResult = 0;
    if (!pTreeView->itemNew.hItem ||
        !(m_ctrlTree.GetItemState(pTreeView->itemNew.hItem, TVIS_SELECTED) & TVIS_SELECTED))
        return;
    auto* pElement = reinterpret_cast<CXmlElement*>(m_ctrlTree.GetItemData(pTreeView->itemNew.hItem));
    // The root has no element, so selecting it leaves the button as it was; OnOK turns the root
    // down itself.
    if (pElement)
        GetDlgItem(IDOK)->EnableWindow(!IsFolder(pElement));
}

void CSelectPageDlg::OnItemExpanded(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pTreeView = reinterpret_cast<NMTREEVIEWW*>(pNMHDR);
    *pResult = 0;
    HTREEITEM hItem = pTreeView->itemNew.hItem;
    // Only a node other than the root that has just been opened fully is remembered; collapsing
    // leaves the stored name alone.
    if (!hItem || hItem == m_hRoot || (pTreeView->itemNew.state & (TVIS_EXPANDED | TVIS_EXPANDPARTIAL)) != TVIS_EXPANDED ||
        pTreeView->action != TVE_EXPAND)
        return;
    // Only the name is stored, so among nodes of the same name the next dialog opens the first one
    // FindItem meets.
    if (CWinApp* pApp = AfxGetApp())
        pApp->WriteProfileString(kSection, kLastExpanded, m_ctrlTree.GetItemText(hItem));
}

void CSelectPageDlg::OnDblClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // A double click on a folder or the root does not close the dialog, since OnOK returns early
    // for both.
    OnOK();
}

void CSelectPageDlg::OnOK()
{
    HTREEITEM hSelected = m_ctrlTree.GetSelectedItem();
    if (!hSelected || hSelected == m_hRoot)
        return;
    // Set before the folder test, so a refused folder is stored here as well: read m_pSelected
    // only after the dialog has closed with OK.
    m_pSelected = reinterpret_cast<CXmlElement*>(m_ctrlTree.GetItemData(hSelected));
    if (m_pSelected && !IsFolder(m_pSelected))
        CDialogResize::OnOK();
}
