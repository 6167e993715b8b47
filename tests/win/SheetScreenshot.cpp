// sheet_screenshot WHAT READY DONE: opens, over a host window of its own and
// with the sample menu over a small site, one of the module's windows as a
// user reaches it, and keeps it there while screenshot-sheet.sh takes its
// picture:
//   general, style      the property sheet on that page
//   item-web, item-page, item-email, item-file
//                       the item dialog (Edit on "HOME") in that link state
//   picker              the page picker, from the item dialog's "Select..."
//   drag                the sheet while "CSS" is dragged over "HOME"
//   item-over-sheet, picker-over-sheet
//                       the sheet in the middle of the screen with the item
//                       dialog (and the picker) opened over it, where they
//                       open by themselves
// When the window has painted it writes the screen rectangle to photograph
// ("x y width height") to READY, waits for DONE to appear, and closes
// everything again. Exit status 0 when all of that happened.
#include "MenuTreeDriver.h"

#include "extension/OrvaneExtension.h"
#include "framework/win/App.h"
#include "ui/AddChildItemDlgIds.h"
#include "ui/SelectPageDlgIds.h"

#include <cstdio>
#include <cwchar>
#include <map>
#include <string>

namespace {

const wchar_t* const kSite =
    L"<site>"
    L"<folder name=\"Blog\"><page name=\"news\" url=\"./news.html\"><bookmark name=\"latest\"/></page>"
    L"<page name=\"archive\" url=\"./archive.html\"/></folder>"
    L"<page name=\"index\" url=\"./index.html\" current_page=\"true\"><bookmark name=\"top\"/></page>"
    L"<page name=\"about\" url=\"./about.html\"/>"
    L"</site>";

const std::map<std::wstring, const wchar_t*> kItemLinks = {
    {L"item-web", L"http://www.example.com/"},
    {L"item-page", L"./news.html#latest"},
    {L"item-email", L"mailto:info@example.com"},
    {L"item-file", L"file://C:\\Docs\\price list.pdf"},
    {L"picker", L"./archive.html"},
    {L"item-over-sheet", L"./news.html#latest"},
    {L"picker-over-sheet", L"./archive.html"},
};

POINT NodeCentre(HWND hTree, HTREEITEM hItem)
{
    RECT rect = {};
    TreeView_GetItemRect(hTree, hItem, &rect, TRUE);
    return POINT{rect.left + 4, (rect.top + rect.bottom) / 2};
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    if (argc != 4) {
        std::fprintf(stderr, "usage: sheet_screenshot WHAT READY DONE\n");
        return 2;
    }
    std::wstring what = argv[1];
    std::wstring readyPath = argv[2];
    std::wstring donePath = argv[3];

    CWinApp app(L"Tresslin");
    app.SetRegistryKey(L"Tresslin Screenshots");
    HWND hHost = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
        nullptr, GetModuleHandleW(nullptr), nullptr);
    COrvaneExtension* pObject = CreateExtensionObject();
    if (!hHost || !pObject)
        return 1;
    pObject->SetSiteStructure(kSite);
    // Paste is offered only for menu items on the clipboard: an empty one
    // shows the page as it starts when nothing was copied.
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    auto link = kItemLinks.find(what);
    const bool bOverSheet = what == L"item-over-sheet" || what == L"picker-over-sheet";
    if (link != kItemLinks.end())
        pObject->m_arrItems[0].m_strURL = link->second;

    GeneralPage page;
    HWND hShot = nullptr; // the window to photograph
    HWND hItem = nullptr;
    int nWaited = 0;
    bool bShot = false;
    std::vector<ModalDriver::Step> steps;
    if (what == L"style") {
        steps.push_back([&](ModalDriver&) {
            SendMessageW(page.hSheet, PSM_SETCURSEL, 1, 0);
            hShot = page.hSheet;
            return true;
        });
    } else if (link != kItemLinks.end()) {
        if (bOverSheet) {
            steps.push_back([&](ModalDriver&) {
                // Above the other tests' windows, in the middle of the screen,
                // before anything opens over it.
                RECT rc = {};
                GetWindowRect(page.hSheet, &rc);
                SetWindowPos(page.hSheet, HWND_TOPMOST, (GetSystemMetrics(SM_CXSCREEN) - (rc.right - rc.left)) / 2,
                    (GetSystemMetrics(SM_CYSCREEN) - (rc.bottom - rc.top)) / 2, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
                return true;
            });
        }
        steps.push_back([&](ModalDriver&) {
            page.Select(L"HOME");
            page.Press(IDC_MENU_EDIT);
            return true;
        });
        steps.push_back([&](ModalDriver&) { return (hShot = hItem = ThreadDialogWith(IDC_ITEM_TEXT)) != nullptr; });
        if (what == L"picker" || what == L"picker-over-sheet") {
            steps.push_back([&](ModalDriver&) {
                ModalDriver::PostCommand(hItem, IDC_ITEM_SELECT_PAGE);
                return true;
            });
            steps.push_back([&](ModalDriver&) { return (hShot = ThreadDialogWith(IDC_PAGE_TREE)) != nullptr; });
        }
    } else { // general, drag
        steps.push_back([&](ModalDriver&) {
            hShot = page.hSheet;
            return true;
        });
    }
    if (!bOverSheet) {
        steps.push_back([&](ModalDriver&) {
            // Other tests put their windows up at the screen's top left while
            // this runs: the picture is taken above them all, in the bottom
            // right corner.
            RECT rc = {};
            GetWindowRect(hShot, &rc);
            SetWindowPos(hShot, HWND_TOPMOST, GetSystemMetrics(SM_CXSCREEN) - (rc.right - rc.left),
                GetSystemMetrics(SM_CYSCREEN) - (rc.bottom - rc.top), 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
            return true;
        });
    }
    if (what == L"drag") {
        steps.push_back([&](ModalDriver&) {
            // The page looks up the window under the drop point: the drag
            // starts once the raised sheet is what the screen shows there.
            POINT over = NodeCentre(page.hTree, FindNode(page.hTree, L"HOME"));
            over.x += 20;
            POINT onScreen = over;
            ClientToScreen(page.hTree, &onScreen);
            if (WindowFromPoint(onScreen) != page.hTree)
                return false;
            POINT from = NodeCentre(page.hTree, FindNode(page.hTree, L"BLOG/CSS"));
            PostMessageW(page.hTree, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x + 12, from.y + 12));
            SendMessageW(page.hTree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
            MapWindowPoints(page.hTree, page.hPage, &over, 1);
            SendMessageW(page.hPage, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(over.x, over.y));
            return true;
        });
    }
    steps.push_back([&](ModalDriver&) {
        // A few ticks for the window and its controls to paint; a repaint
        // during the drag would wipe the drag's drawing.
        if (what != L"drag")
            RedrawWindow(hShot, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        return ++nWaited >= 10;
    });
    steps.push_back([&](ModalDriver&) {
        RECT rc = {};
        GetWindowRect(hShot, &rc);
        if (bOverSheet) { // the sheet and everything open over it
            for (HWND hWnd : {page.hSheet, hItem}) {
                RECT other = {};
                GetWindowRect(hWnd, &other);
                UnionRect(&rc, &rc, &other);
            }
        }
        FILE* pFile = _wfopen(readyPath.c_str(), L"w");
        if (!pFile)
            return true;
        std::fprintf(pFile, "%ld %ld %ld %ld\n", rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
        std::fclose(pFile);
        return true;
    });
    steps.push_back([&](ModalDriver&) {
        if (GetFileAttributesW(donePath.c_str()) == INVALID_FILE_ATTRIBUTES)
            return false;
        bShot = true;
        if (what == L"drag")
            SendMessageW(page.hPage, WM_LBUTTONUP, 0, 0);
        return true;
    });
    // Close from the top down: picker, item dialog, sheet.
    steps.push_back([&](ModalDriver&) {
        if (HWND hPicker = ThreadDialogWith(IDC_PAGE_TREE)) {
            ModalDriver::PostCommand(hPicker, IDCANCEL);
            return false;
        }
        if (HWND hDialog = ThreadDialogWith(IDC_ITEM_TEXT)) {
            ModalDriver::PostCommand(hDialog, IDCANCEL);
            return false;
        }
        page.PressCancel();
        return true;
    });
    bool bFinished = RunSheet(*pObject, page, std::move(steps));
    DeleteExtensionObject(pObject);
    DestroyWindow(hHost);
    return bFinished && bShot ? 0 : 1;
}
