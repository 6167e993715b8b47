/*
 * Wraps the system's button, edit, static, combo-box, up-down and tree controls. Nearly all
 * methods pack their arguments into one window message and cast the reply back, so the state lives
 * in the control's window and not in the C++ object. Owner-drawn buttons and combo boxes work the
 * other way round: their messages arrive in OnChildNotify, which calls virtual methods that
 * derived classes override. In the tree, the inserting and item methods fill a record whose mask
 * says which fields count.
 */
#include "framework/win/Controls.h"

IMPLEMENT_SERIAL(CButton, CWnd, 0xFFFF)
IMPLEMENT_SERIAL(CEdit, CWnd, 0xFFFF)
IMPLEMENT_SERIAL(CStatic, CWnd, 0xFFFF)
IMPLEMENT_SERIAL(CComboBox, CWnd, 0xFFFF)
IMPLEMENT_SERIAL(CSpinButtonCtrl, CWnd, 0xFFFF)
IMPLEMENT_SERIAL(CTreeCtrl, CWnd, 0xFFFF)

namespace {

// For pointers and handles only: reinterpret_cast does not turn an int into an LPARAM, so a plain
// number passed by mistake fails to compile.
template <class T>
LPARAM AsLParam(T value)
{
    return reinterpret_cast<LPARAM>(value);
}

} // namespace

// --- CButton ---------------------------------------------------------------------

CButton::CButton() = default;
CButton::~CButton() = default;

// 0 is unchecked, 1 checked and 2 the indeterminate state of a three-state button.
int CButton::GetCheck() const
{
    return static_cast<int>(SendMessage(BM_GETCHECK));
}

void CButton::SetCheck(int nCheck)
{
    SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck));
}

// A set of bits, not one value: the check state is in the lowest two, BST_PUSHED is 4 and
// BST_FOCUS 8, so a checked button with the focus gives 9.
UINT CButton::GetState() const
{
    return static_cast<UINT>(SendMessage(BM_GETSTATE));
}

// Changes only the pressed look; the check state stays as it is.
void CButton::SetState(BOOL bHighlight)
{
    SendMessage(BM_SETSTATE, static_cast<WPARAM>(bHighlight));
}

UINT CButton::GetButtonStyle() const
{
    // The low word of a window style belongs to the control's class: 0x40000003, a child with
    // BS_AUTOCHECKBOX, gives 3.
    return GetStyle() & 0xFFFF;
}

void CButton::SetButtonStyle(UINT nStyle, BOOL bRedraw)
{
    SendMessage(BM_SETSTYLE, nStyle, bRedraw);
}

// Draws nothing here; an owner-drawn button overrides it.
void CButton::DrawItem(LPDRAWITEMSTRUCT)
{
}

// Answers WM_DRAWITEM itself and leaves other messages to CWnd. pResult must not be null when a
// draw message arrives.
BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        *pResult = TRUE;
        return TRUE;
    }
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

// --- CEdit -----------------------------------------------------------------------

CEdit::CEdit() = default;
CEdit::~CEdit() = default;

// SetSel(0, -1) selects all the text, and a start of -1 removes the selection.
void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll)
{
    SendMessage(EM_SETSEL, static_cast<WPARAM>(nStartChar), nEndChar);
    // EM_SETSEL does not scroll by itself, so the caret is brought into view separately.
    if (!bNoScroll)
        SendMessage(EM_SCROLLCARET);
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const
{
    DWORD dwStart = 0;
    DWORD dwEnd = 0;
    // The positions are taken through pointers because the message's return value packs them into
    // 16 bits each and cannot express larger ones. The end is one past the last selected
    // character.
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), AsLParam(&dwEnd));
    nStartChar = static_cast<int>(dwStart);
    nEndChar = static_cast<int>(dwEnd);
}

void CEdit::ReplaceSel(LPCWSTR lpszNewText, BOOL bCanUndo)
{
    // A null text is sent as an empty one, which deletes the selection.
    SendMessage(EM_REPLACESEL, static_cast<WPARAM>(bCanUndo), AsLParam(lpszNewText ? lpszNewText : L""));
}

// Limits what the user can enter, not text that the program sets; 0 stands for the control's
// largest limit.
void CEdit::LimitText(int nChars)
{
    SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(nChars));
}

BOOL CEdit::SetReadOnly(BOOL bReadOnly)
{
    return static_cast<BOOL>(SendMessage(EM_SETREADONLY, static_cast<WPARAM>(bReadOnly)));
}

BOOL CEdit::GetModify() const
{
    return static_cast<BOOL>(SendMessage(EM_GETMODIFY));
}

// The control sets this flag when the user edits, so a caller that has saved the text clears it
// with FALSE.
void CEdit::SetModify(BOOL bModified)
{
    SendMessage(EM_SETMODIFY, static_cast<WPARAM>(bModified));
}

// --- CStatic ---------------------------------------------------------------------

CStatic::CStatic() = default;
CStatic::~CStatic() = default;

// Returns the icon shown before, or null. The control does not destroy it, so whoever created it
// still has to.
HICON CStatic::SetIcon(HICON hIcon)
{
    return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(hIcon)));
}

HICON CStatic::GetIcon() const
{
    return reinterpret_cast<HICON>(SendMessage(STM_GETICON));
}

// --- CComboBox -------------------------------------------------------------------

CComboBox::CComboBox() = default;
CComboBox::~CComboBox() = default;

int CComboBox::GetCount() const
{
    return static_cast<int>(SendMessage(CB_GETCOUNT));
}

// CB_ERR, which is -1, when nothing is selected.
int CComboBox::GetCurSel() const
{
    return static_cast<int>(SendMessage(CB_GETCURSEL));
}

// -1 clears the selection, and the reply is then CB_ERR although the call has worked. The parent
// gets no CBN_SELCHANGE for a change made this way.
int CComboBox::SetCurSel(int nSelect)
{
    return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(nSelect)));
}

int CComboBox::GetLBTextLen(int nIndex) const
{
    return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex)));
}

// Returns the length of the text, or CB_ERR with rString left empty.
int CComboBox::GetLBText(int nIndex, CString& rString) const
{
    rString.Empty();
    int nLength = GetLBTextLen(nIndex);
    if (nLength == CB_ERR)
        return CB_ERR;
    // CB_GETLBTEXT takes no buffer size, so the length is asked for first and one character added
    // for the final zero.
    CString::Storage buffer(static_cast<size_t>(nLength) + 1, 0);
    int nGot = static_cast<int>(SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(nIndex), AsLParam(buffer.data())));
    if (nGot == CB_ERR)
        return CB_ERR;
    // Uses the length actually copied, because the announced one may be larger than the text.
    rString = CString(buffer.data(), nGot);
    return nGot;
}

// A failure gives an empty string, just like an entry without text; the other overload tells them
// apart.
CString CComboBox::GetLBText(int nIndex) const
{
    CString text;
    GetLBText(nIndex, text);
    return text;
}

// Returns the new entry's index, which is not necessarily the last one: a list with CBS_SORT puts
// it in its sorted place.
int CComboBox::AddString(LPCWSTR lpszString)
{
    return static_cast<int>(SendMessage(CB_ADDSTRING, 0, AsLParam(lpszString ? lpszString : L"")));
}

// Index -1 appends. Unlike AddString, this does not sort even in a CBS_SORT list.
int CComboBox::InsertString(int nIndex, LPCWSTR lpszString)
{
    return static_cast<int>(
        SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(nIndex), AsLParam(lpszString ? lpszString : L"")));
}

// Returns the number of entries left. Later entries move down by one, so a loop that deletes
// several should run from the end.
int CComboBox::DeleteString(UINT nIndex)
{
    return static_cast<int>(SendMessage(CB_DELETESTRING, nIndex));
}

// Memory that item data points to is not freed by this. AfxFreeItemBlocks finds its blocks through
// the entries, so it has to run before they are removed.
void CComboBox::ResetContent()
{
    SendMessage(CB_RESETCONTENT);
}

// Finds an entry that begins with the text, ignoring case. The search starts after nStartAfter and
// wraps round to the top; -1 searches from the first entry.
int CComboBox::FindString(int nStartAfter, LPCWSTR lpszString) const
{
    return static_cast<int>(SendMessage(CB_FINDSTRING, static_cast<WPARAM>(nStartAfter), AsLParam(lpszString)));
}

// As FindString, but the whole entry has to match.
int CComboBox::FindStringExact(int nStartAfter, LPCWSTR lpszString) const
{
    return static_cast<int>(
        SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(nStartAfter), AsLParam(lpszString)));
}

// Searches by prefix as FindString does and selects the hit; when there is none it returns CB_ERR
// and the selection stays.
int CComboBox::SelectString(int nStartAfter, LPCWSTR lpszString)
{
    return static_cast<int>(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), AsLParam(lpszString)));
}

// A failure comes back as CB_ERR cast to DWORD_PTR, with all bits set, which cannot be told from a
// stored -1.
DWORD_PTR CComboBox::GetItemData(int nIndex) const
{
    return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(nIndex)));
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    return static_cast<int>(
        SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData)));
}

// A failure gives the pointer value -1, not null, so a test for null alone is not enough before
// using the result.
void* CComboBox::GetItemDataPtr(int nIndex) const
{
    LRESULT lData = SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(nIndex));
    return lData == CB_ERR ? reinterpret_cast<void*>(-1) : reinterpret_cast<void*>(lData);
}

// Stores the address only; freeing the memory remains the caller's business.
int CComboBox::SetItemDataPtr(int nIndex, void* pData)
{
    return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData));
}

// Index -1 means the selection field rather than an entry of the list.
int CComboBox::GetItemHeight(int nIndex) const
{
    return static_cast<int>(SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex)));
}

int CComboBox::SetItemHeight(int nIndex, UINT cyItemHeight)
{
    return static_cast<int>(SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(nIndex), cyItemHeight));
}

BOOL CComboBox::GetDroppedState() const
{
    return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE));
}

void CComboBox::ShowDropDown(BOOL bShowIt)
{
    SendMessage(CB_SHOWDROPDOWN, static_cast<WPARAM>(bShowIt));
}

// Start in the low word and end in the high word: a selection from 2 to 5 gives 0x00050002.
DWORD CComboBox::GetEditSel() const
{
    return static_cast<DWORD>(SendMessage(CB_GETEDITSEL));
}

// Both positions travel in 16 bits. SetEditSel(0, -1) selects all the text, as the end becomes
// 0xFFFF.
BOOL CComboBox::SetEditSel(int nStartChar, int nEndChar)
{
    return static_cast<BOOL>(SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(nStartChar, nEndChar)));
}

BOOL CComboBox::LimitText(int nMaxChars)
{
    return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(nMaxChars)));
}

void CComboBox::DrawItem(LPDRAWITEMSTRUCT)
{
}

// Left empty, it keeps the sizes already in the record; owner-drawn boxes override it to set their
// own.
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT)
{
}

// Overrides return a negative number, 0 or a positive one for the order of two entries in a sorted
// owner-drawn list; here all count as equal.
int CComboBox::CompareItem(LPCOMPAREITEMSTRUCT)
{
    return 0;
}

// The place for a derived class to free what an entry's data points to.
void CComboBox::DeleteItem(LPDELETEITEMSTRUCT)
{
}

// Hands the four owner-draw messages to their virtual methods and reports them as handled; others
// go on to CWnd. pResult must not be null for those four.
BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
    case WM_DRAWITEM:
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        *pResult = TRUE;
        return TRUE;
    case WM_MEASUREITEM:
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        *pResult = TRUE;
        return TRUE;
    // Here the reply is the order of the two entries, so the method's result is passed on instead
    // of TRUE.
    case WM_COMPAREITEM:
        *pResult = CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
        return TRUE;
    case WM_DELETEITEM:
        DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
        *pResult = TRUE;
        return TRUE;
    default:
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    }
}

// --- CSpinButtonCtrl -------------------------------------------------------------

CSpinButtonCtrl::CSpinButtonCtrl() = default;
CSpinButtonCtrl::~CSpinButtonCtrl() = default;

void CSpinButtonCtrl::SetRange(short nLower, short nUpper)
{
    // The message wants the upper limit in the low word: SetRange(0, 100) sends 0x00000064. Limits
    // beyond 16 bits need SetRange32.
    SendMessage(UDM_SETRANGE, 0, MAKELPARAM(nUpper, nLower));
}

void CSpinButtonCtrl::SetRange32(int nLower, int nUpper)
{
    SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(nLower), nUpper);
}

void CSpinButtonCtrl::GetRange32(int& nLower, int& nUpper) const
{
    SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&nLower), AsLParam(&nUpper));
}

// Returns the position before the change.
int CSpinButtonCtrl::SetPos(int nPos)
{
    return static_cast<int>(SendMessage(UDM_SETPOS32, 0, nPos));
}

int CSpinButtonCtrl::GetPos(BOOL* pbError) const
{
    // A local flag receives the error, so callers may pass null when they do not care.
    BOOL bError = FALSE;
    int nPos = static_cast<int>(SendMessage(UDM_GETPOS32, 0, AsLParam(&bError)));
    if (pbError)
        *pbError = bError;
    return nPos;
}

// Returns the window that was the buddy before. A null pWndBuddy sends a null handle.
CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy)
{
    return FromHandle(reinterpret_cast<HWND>(
        SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(pWndBuddy ? pWndBuddy->m_hWnd : nullptr))));
}

CWnd* CSpinButtonCtrl::GetBuddy() const
{
    return FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY)));
}

// Takes 10 or 16 and returns the previous base, or 0 if the new one is refused.
int CSpinButtonCtrl::SetBase(int nBase)
{
    return static_cast<int>(SendMessage(UDM_SETBASE, static_cast<WPARAM>(nBase)));
}

UINT CSpinButtonCtrl::GetBase() const
{
    return static_cast<UINT>(SendMessage(UDM_GETBASE));
}

// --- CTreeCtrl -------------------------------------------------------------------

CTreeCtrl::CTreeCtrl() = default;
CTreeCtrl::~CTreeCtrl() = default;

// The other overloads end here. Null means that the item was not inserted.
HTREEITEM CTreeCtrl::InsertItem(LPTVINSERTSTRUCTW lpInsertStruct)
{
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMW, 0, AsLParam(lpInsertStruct)));
}

HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCWSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                                UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    TVINSERTSTRUCTW insert = {};
    insert.hParent = hParent;
    insert.hInsertAfter = hInsertAfter;
    // The tree reads only the fields named in nMask; the rest may hold anything.
    insert.item.mask = nMask;
    // The record is shared with calls that write text, so its pointer is not const; an insertion
    // only reads it.
    insert.item.pszText = const_cast<LPWSTR>(lpszItem);
    insert.item.iImage = nImage;
    insert.item.iSelectedImage = nSelectedImage;
    insert.item.state = nState;
    insert.item.stateMask = nStateMask;
    insert.item.lParam = lParam;
    return InsertItem(&insert);
}

HTREEITEM CTreeCtrl::InsertItem(LPCWSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    // With TVIF_TEXT alone, the zeros for images, state and data are ignored.
    return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(LPCWSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter)
{
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, nImage, nSelectedImage, 0, 0, 0,
        hParent, hInsertAfter);
}

// Removes the item's children along with it.
BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem)
{
    return static_cast<BOOL>(SendMessage(TVM_DELETEITEM, 0, AsLParam(hItem)));
}

BOOL CTreeCtrl::DeleteAllItems()
{
    // TVI_ROOT stands for the invisible root, so deleting it empties the tree.
    return static_cast<BOOL>(SendMessage(TVM_DELETEITEM, 0, AsLParam(TVI_ROOT)));
}

BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode)
{
    return static_cast<BOOL>(SendMessage(TVM_EXPAND, nCode, AsLParam(hItem)));
}

// Expands collapsed parents and scrolls as needed.
BOOL CTreeCtrl::EnsureVisible(HTREEITEM hItem)
{
    return static_cast<BOOL>(SendMessage(TVM_ENSUREVISIBLE, 0, AsLParam(hItem)));
}

// The single step behind the navigation methods below; null when there is no such item.
HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM hItem, UINT nCode) const
{
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, nCode, AsLParam(hItem)));
}

// Gives the first child; GetNextSiblingItem then walks through the others until null.
HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const
{
    return GetNextItem(hItem, TVGN_CHILD);
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const
{
    return GetNextItem(hItem, TVGN_NEXT);
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM hItem) const
{
    return GetNextItem(hItem, TVGN_PREVIOUS);
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const
{
    return GetNextItem(hItem, TVGN_PARENT);
}

// The first top-level item. Others at that level follow through GetNextSiblingItem.
HTREEITEM CTreeCtrl::GetRootItem() const
{
    return GetNextItem(nullptr, TVGN_ROOT);
}

HTREEITEM CTreeCtrl::GetSelectedItem() const
{
    return GetNextItem(nullptr, TVGN_CARET);
}

HTREEITEM CTreeCtrl::GetDropHilightItem() const
{
    return GetNextItem(nullptr, TVGN_DROPHILITE);
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const
{
    // Looks for a real child, so an item that merely shows an expand button before its children
    // are added gives FALSE.
    return GetChildItem(hItem) != nullptr;
}

UINT CTreeCtrl::GetCount() const
{
    return static_cast<UINT>(SendMessage(TVM_GETCOUNT));
}

// Null clears the selection.
BOOL CTreeCtrl::SelectItem(HTREEITEM hItem)
{
    return static_cast<BOOL>(SendMessage(TVM_SELECTITEM, TVGN_CARET, AsLParam(hItem)));
}

// Marks an item as the drop target without moving the selection; null removes the mark.
BOOL CTreeCtrl::SelectDropTarget(HTREEITEM hItem)
{
    return static_cast<BOOL>(SendMessage(TVM_SELECTITEM, TVGN_DROPHILITE, AsLParam(hItem)));
}

// The caller sets hItem and mask first, and for text also a buffer and its size.
BOOL CTreeCtrl::GetItem(TVITEMW* pItem) const
{
    return static_cast<BOOL>(SendMessage(TVM_GETITEMW, 0, AsLParam(pItem)));
}

BOOL CTreeCtrl::SetItem(TVITEMW* pItem)
{
    return static_cast<BOOL>(SendMessage(TVM_SETITEMW, 0, AsLParam(pItem)));
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const
{
    // Grow the buffer until the text fits with room to spare: the tree
    // truncates silently.
    for (int nSize = 256;; nSize *= 4) {
        CString::Storage buffer(static_cast<size_t>(nSize), 0);
        TVITEMW item = {};
        item.mask = TVIF_TEXT;
        item.hItem = hItem;
        item.pszText = buffer.data();
        item.cchTextMax = nSize;
        if (!GetItem(&item))
            return CString();
        // The text is read through item.pszText because the tree may point it at its own text
        // instead of filling the buffer.
        int nLength = WideLength(item.pszText);
        // A text that fills the buffer may have been cut. 300 characters come back as 255 at size
        // 256, so 1024 is tried and 300 fits. The sizes end at 1 << 20, where a longer text is
        // returned cut.
        if (nLength < nSize - 1 || nSize >= (1 << 20))
            return CString(item.pszText, nLength);
    }
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCWSTR lpszItem)
{
    TVITEMW item = {};
    item.mask = TVIF_TEXT;
    item.hItem = hItem;
    item.pszText = const_cast<LPWSTR>(lpszItem ? lpszItem : L"");
    return SetItem(&item);
}

// 0 stands for a failure as well as for data that is 0.
DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const
{
    TVITEMW item = {};
    item.mask = TVIF_PARAM;
    item.hItem = hItem;
    return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData)
{
    TVITEMW item = {};
    item.mask = TVIF_PARAM;
    item.hItem = hItem;
    item.lParam = static_cast<LPARAM>(dwData);
    return SetItem(&item);
}

UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const
{
    // Unlike most tree messages, this one takes the item in wParam and the mask in lParam.
    return static_cast<UINT>(SendMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(hItem), nStateMask));
}

BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask)
{
    TVITEMW item = {};
    item.mask = TVIF_STATE;
    item.hItem = hItem;
    item.state = nState;
    // Only the bits in the mask change: state 0 with mask TVIS_BOLD removes bold and leaves the
    // rest alone.
    item.stateMask = nStateMask;
    return SetItem(&item);
}

// On failure both output values are left untouched.
BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const
{
    TVITEMW item = {};
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    item.hItem = hItem;
    if (!GetItem(&item))
        return FALSE;
    nImage = item.iImage;
    nSelectedImage = item.iSelectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage)
{
    TVITEMW item = {};
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    item.hItem = hItem;
    item.iImage = nImage;
    item.iSelectedImage = nSelectedImage;
    return SetItem(&item);
}

// lpRect is written before the call and must not be null. FALSE, as for an item under a collapsed
// parent, means that it holds no usable rectangle.
BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, RECT* lpRect, BOOL bTextOnly) const
{
    // TVM_GETITEMRECT takes the item's handle in the rectangle's first bytes.
    *reinterpret_cast<HTREEITEM*>(lpRect) = hItem;
    return static_cast<BOOL>(SendMessage(TVM_GETITEMRECT, static_cast<WPARAM>(bTextOnly), AsLParam(lpRect)));
}

// pt is in the tree's client coordinates. The flags tell which part was hit, and they are filled
// in even when no item is there and null is returned.
HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    TVHITTESTINFO info = {};
    info.pt = pt;
    auto hItem = reinterpret_cast<HTREEITEM>(SendMessage(TVM_HITTEST, 0, AsLParam(&info)));
    if (pFlags)
        *pFlags = info.flags;
    return hItem;
}

// The returned object is allocated here and is the caller's to delete; null when the tree could
// not make an image.
CImageList* CTreeCtrl::CreateDragImage(HTREEITEM hItem)
{
    auto hImageList = reinterpret_cast<HIMAGELIST>(SendMessage(TVM_CREATEDRAGIMAGE, 0, AsLParam(hItem)));
    if (!hImageList)
        return nullptr;
    auto* pImageList = new CImageList;
    pImageList->Attach(hImageList);
    return pImageList;
}

// Returns the list used before. The tree does not destroy image lists that are replaced or still
// set, so their owner must; a null pImageList removes the current one.
HIMAGELIST CTreeCtrl::SetImageList(CImageList* pImageList, int nImageList)
{
    return reinterpret_cast<HIMAGELIST>(SendMessage(TVM_SETIMAGELIST, static_cast<WPARAM>(nImageList),
        AsLParam(pImageList ? pImageList->GetSafeHandle() : nullptr)));
}

HIMAGELIST CTreeCtrl::GetImageList(int nImageList) const
{
    return reinterpret_cast<HIMAGELIST>(SendMessage(TVM_GETIMAGELIST, static_cast<WPARAM>(nImageList)));
}
