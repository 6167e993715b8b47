/*
 * Translates menus and live tree controls to and from one short text form, and runs a modal
 * property sheet from a script of steps. A test builds its object with ParseMenu and passes it to
 * RunSheet, whose inserted first step fills in the GeneralPage handles that the later steps rely
 * on. The tree and the stored menu can then be compared with the same string. Input helpers either
 * post, so the effect comes after the current step, or send, so it is complete on return.
 */
#include "MenuTreeDriver.h"
#include "TestWindows.h"

#include <gtest/gtest.h>

namespace {

// The "-" is written just for an item with children, so the expansion flag of a childless item
// doesn't show in the text. AppendTreeShape must keep to the same rules, or equal menus would give
// different strings.
void AppendShape(const CMenuItemArray& arrItems, std::wstring& out)
{
    for (int i = 0; i < arrItems.GetSize(); ++i) {
        const CMenuItem& item = arrItems[i];
        if (i > 0)
            out += L' ';
        out += item.m_strText.GetString();
        if (item.m_arrChildren.GetSize() == 0)
            continue;
        if (!item.m_bExpanded)
            out += L'-';
        out += L'(';
        AppendShape(item.m_arrChildren, out);
        out += L')';
    }
}

// All levels share pos: a level stops at ')' without passing it, and its caller steps over it. For
// "A-(B) C", A ends at 1, the inner call reads B at 3 and stops at 4, and the caller goes on from
// 5 to find C.
void ParseItems(const std::wstring& shape, size_t& pos, CMenuItemArray& arrItems)
{
    while (pos < shape.size() && shape[pos] != L')') {
        if (shape[pos] == L' ') {
            ++pos;
            continue;
        }
        size_t end = shape.find_first_of(L" ()-", pos);
        if (end == std::wstring::npos)
            end = shape.size();
        CMenuItem item;
        item.m_strText = CString(shape.substr(pos, end - pos).c_str());
        item.m_strTextCopy = item.m_strText;
        pos = end;
        if (pos < shape.size() && shape[pos] == L'-') {
            item.m_bExpanded = 0;
            ++pos;
        }
        if (pos < shape.size() && shape[pos] == L'(') {
            ++pos;
            ParseItems(shape, pos, item.m_arrChildren);
            ++pos; // ')'
        }
        arrItems.Add(item);
    }
}

void AppendTreeShape(HWND hTree, HTREEITEM hParent, std::wstring& out)
{
    bool bFirst = true;
    for (HTREEITEM hItem = TreeView_GetChild(hTree, hParent); hItem; hItem = TreeView_GetNextSibling(hTree, hItem)) {
        if (!bFirst)
            out += L' ';
        bFirst = false;
        out += NodeText(hTree, hItem);
        if (!TreeView_GetChild(hTree, hItem))
            continue;
        if (!IsExpanded(hTree, hItem))
            out += L'-';
        out += L'(';
        AppendTreeShape(hTree, hItem, out);
        out += L')';
    }
}

} // namespace

std::wstring MenuShape(const CMenuItemArray& arrItems)
{
    std::wstring out;
    AppendShape(arrItems, out);
    return out;
}

CMenuItemArray ParseMenu(const std::wstring& shape)
{
    CMenuItemArray arrItems;
    size_t pos = 0;
    ParseItems(shape, pos, arrItems);
    return arrItems;
}

std::wstring NodeText(HWND hTree, HTREEITEM hItem)
{
    // Zeroed, so that a failed read, such as one for a null item, gives an empty text. Longer
    // texts are cut at 255 characters.
    wchar_t text[256] = {};
    TVITEMW item = {};
    item.mask = TVIF_TEXT;
    item.hItem = hItem;
    item.pszText = text;
    item.cchTextMax = 256;
    TreeView_GetItem(hTree, &item);
    return text;
}

std::wstring TreeShape(HWND hTree)
{
    std::wstring out;
    AppendTreeShape(hTree, TreeView_GetRoot(hTree), out);
    return out;
}

// Goes down one level for each part of the path: "A/B" takes A at 0, moves pos to 2, takes B and
// ends at 3. Among siblings with the same text the first wins, and a part that isn't found ends
// the search with null.
HTREEITEM FindNode(HWND hTree, const std::wstring& path)
{
    HTREEITEM hNode = TreeView_GetRoot(hTree);
    size_t pos = 0;
    while (hNode && pos < path.size()) {
        size_t end = path.find(L'/', pos);
        std::wstring name = path.substr(pos, end == std::wstring::npos ? std::wstring::npos : end - pos);
        HTREEITEM hChild = TreeView_GetChild(hTree, hNode);
        while (hChild && NodeText(hTree, hChild) != name)
            hChild = TreeView_GetNextSibling(hTree, hChild);
        hNode = hChild;
        pos = end == std::wstring::npos ? path.size() : end + 1;
    }
    return hNode;
}

HTREEITEM SelectedNode(HWND hTree)
{
    return TreeView_GetSelection(hTree);
}

bool IsExpanded(HWND hTree, HTREEITEM hItem)
{
    return (TreeView_GetItemState(hTree, hItem, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}

ModalDriver::Step GeneralPage::WaitForIt()
{
    // Captures this, so the GeneralPage must outlive the driver. The step is repeated while it
    // returns false, until the page's tree exists.
    return [this](ModalDriver& d) {
        HWND hTop = d.Top();
        if (!hTop || !ModalDriver::IsPropertySheet(hTop) || !ModalDriver::CurrentPage(hTop))
            return false;
        hSheet = hTop;
        hPage = ModalDriver::CurrentPage(hTop);
        hTree = GetDlgItem(hPage, IDC_MENU_TREE);
        return hTree != nullptr;
    };
}

bool GeneralPage::Select(const std::wstring& path) const
{
    HTREEITEM hNode = FindNode(hTree, path);
    if (!hNode)
        return false;
    // Selecting a node inside a collapsed parent expands that parent, which shows in a later
    // TreeShape.
    TreeView_SelectItem(hTree, hNode);
    return true;
}

namespace {

template <class Match>
HWND FindThreadDialog(Match match)
{
    // The callback has to be a plain function pointer and so can't capture; the match and the
    // result travel through lParam in this struct.
    struct Search {
        Match& match;
        HWND hFound;
    } search = {match, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto* p = reinterpret_cast<Search*>(lParam);
            wchar_t name[16] = {};
            GetClassNameW(hWnd, name, 16);
            if (!IsWindowVisible(hWnd) || wcscmp(name, L"#32770") != 0 || !p->match(hWnd))
                return TRUE;
            p->hFound = hWnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.hFound;
}

} // namespace

HWND ThreadDialogWith(int nControl)
{
    return FindThreadDialog([nControl](HWND hWnd) { return GetDlgItem(hWnd, nControl) != nullptr; });
}

HWND ThreadDialogOtherThan(HWND hNot)
{
    return FindThreadDialog([hNot](HWND hWnd) { return hWnd != hNot; });
}

bool RunSheet(COrvaneExtension& object, GeneralPage& page, std::vector<ModalDriver::Step> steps)
{
    HostWindow host;
    steps.insert(steps.begin(), page.WaitForIt());
    ModalDriver driver(std::move(steps));
    // Blocks until the sheet closes, while the driver runs the steps, so the script has to close
    // the sheet itself.
    object.Properties(host.m_hWnd);
    EXPECT_TRUE(driver.Finished());
    return driver.Finished();
}

void PostKey(HWND hWnd, UINT nVirtualKey)
{
    UINT nScan = MapVirtualKeyW(nVirtualKey, MAPVK_VK_TO_VSC);
    // The low bits hold a repeat count of 1, the scan code starts at bit 16, and the release also
    // sets bits 30 and 31. Scan code 0x1C gives 0x001C0001 for the press and 0xC01C0001 for the
    // release.
    PostMessageW(hWnd, WM_KEYDOWN, nVirtualKey, 1 | (static_cast<LPARAM>(nScan) << 16));
    PostMessageW(hWnd, WM_KEYUP, nVirtualKey, 1 | (static_cast<LPARAM>(nScan) << 16) | (3u << 30));
}

void PostAltLetter(HWND hWnd, wchar_t chLetter)
{
    // Alt held: the letter arrives as WM_SYSCHAR, with the context bit set.
    PostMessageW(hWnd, WM_SYSCHAR, chLetter, 1 | (1 << 29));
}

void PostChars(HWND hWnd, const wchar_t* pszText)
{
    for (const wchar_t* p = pszText; *p; ++p)
        PostMessageW(hWnd, WM_CHAR, *p, 1);
}

void HoldKey(UINT nVirtualKey, bool bDown)
{
    BYTE keys[256] = {};
    // SetKeyboardState replaces all 256 entries, so the present state is read first and a single
    // entry changed.
    GetKeyboardState(keys);
    keys[nVirtualKey] = bDown ? 0x80 : 0;
    SetKeyboardState(keys);
}

void FocusControl(HWND hDialog, HWND hControl)
{
    SendMessageW(hDialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hControl), TRUE);
}

void PostClick(HWND hWnd, POINT point)
{
    LPARAM lParam = MAKELPARAM(point.x, point.y);
    PostMessageW(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, lParam);
    PostMessageW(hWnd, WM_LBUTTONUP, 0, lParam);
}

POINT WindowCentre(HWND hWnd)
{
    RECT rect = {};
    GetWindowRect(hWnd, &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

POINT NodePoint(HWND hTree, HTREEITEM hItem)
{
    RECT rect = {};
    TreeView_GetItemRect(hTree, hItem, &rect, TRUE);
    return POINT{rect.left + 3, (rect.top + rect.bottom) / 2};
}

// Raises the sheet above every window, in the screen's bottom right corner
// where other tests' windows seldom go, and waits until the tree is what the
// screen shows at the point (client coordinates of the tree).
ModalDriver::Step RaiseSheetOver(const GeneralPage& page, std::function<POINT()> where)
{
    // The page is held by reference because its handles are still null when the script is built;
    // they are filled in before this step runs.
    return [&page, where](ModalDriver&) {
        RECT sheet = {};
        GetWindowRect(page.hSheet, &sheet);
        int x = GetSystemMetrics(SM_CXSCREEN) - (sheet.right - sheet.left);
        int y = GetSystemMetrics(SM_CYSCREEN) - (sheet.bottom - sheet.top);
        SetWindowPos(page.hSheet, HWND_TOPMOST, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
        POINT point = where();
        ClientToScreen(page.hTree, &point);
        return WindowFromPoint(point) == page.hTree;
    };
}

// Starts a drag of the node.
void PressAndMove(HWND hTree, POINT at)
{
    // Posted before the press is sent: the press makes the tree look for mouse movement before it
    // returns, so the move must already be in the queue. The 12 pixels have to exceed the system's
    // drag threshold.
    PostMessageW(hTree, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x + 12, at.y + 12));
    SendMessageW(hTree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
}

// The move over a point of the tree (its client coordinates) and the release
// there, as the page that holds the capture receives them.
void MoveAndRelease(const GeneralPage& page, POINT inTree)
{
    POINT inPage = inTree;
    MapWindowPoints(page.hTree, page.hPage, &inPage, 1);
    // Sent and not posted, so the drop has been handled on return and the caller can check the
    // tree in the same step.
    SendMessageW(page.hPage, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(inPage.x, inPage.y));
    SendMessageW(page.hPage, WM_LBUTTONUP, 0, MAKELPARAM(inPage.x, inPage.y));
}
