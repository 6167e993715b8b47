// Driving the General page of a running property sheet as a user would: the
// sheet comes from the object's own Properties, the test selects tree nodes,
// presses the page's buttons and reads the tree and the object afterwards.
//
// Menus are written in a short form: items separated by blanks, children in
// parentheses after their item, "-" after an item whose node is collapsed:
//   "A B-(C D(E)) F"
#pragma once

#include "ModalDriver.h"

#include "extension/OrvaneExtension.h"
#include "model/MenuItem.h"
#include "ui/PropertiesDlgIds.h"

#include <commctrl.h>
#include <prsht.h>

#include <functional>
#include <string>

// The short form of a menu, and a menu from it (every item's m_strTextCopy is
// its text).
std::wstring MenuShape(const CMenuItemArray& arrItems);
CMenuItemArray ParseMenu(const std::wstring& shape);

// What the page shows below "Menu", in the short form.
std::wstring TreeShape(HWND hTree);
// The node reached by a path of texts from "Menu" ("BLOG/CSS"); "" is "Menu".
HTREEITEM FindNode(HWND hTree, const std::wstring& path);
std::wstring NodeText(HWND hTree, HTREEITEM hItem);
HTREEITEM SelectedNode(HWND hTree);
bool IsExpanded(HWND hTree, HTREEITEM hItem);

// A visible dialog of this thread: one that holds the control, or any other
// than hNot (a message box over the sheet). Found among the thread's windows
// rather than by activation, which this program may not get while others
// open windows.
HWND ThreadDialogWith(int nControl);
HWND ThreadDialogOtherThan(HWND hNot);

// Keys as the keyboard sends them, posted to the window that has the focus
// (or to hWnd): they go through the modal loop and the dialog manager as
// typed keys do. A held modifier is part of this thread's key state until
// it is released.
void PostKey(HWND hWnd, UINT nVirtualKey);
void PostAltLetter(HWND hWnd, wchar_t chLetter);
void PostChars(HWND hWnd, const wchar_t* pszText);
void HoldKey(UINT nVirtualKey, bool bDown);
// Moves the focus in a dialog (or sheet) as its dialog manager does.
void FocusControl(HWND hDialog, HWND hControl);
// A click with the left button at a point of the window's client area.
void PostClick(HWND hWnd, POINT point);
// The middle of a window's rectangle on the screen.
POINT WindowCentre(HWND hWnd);

// A drag in the tree, as the tree sees a user's: PressAndMove posts a move
// with the button down and sends the press, so the tree's drag detection
// starts the drag; MoveAndRelease gives the page, which holds the capture,
// the move over a point of the tree and the release there. The page looks
// up the window under the cursor: RaiseSheetOver first keeps the sheet above
// every window until the tree is what the screen shows at the point.
struct GeneralPage;
POINT NodePoint(HWND hTree, HTREEITEM hItem);
ModalDriver::Step RaiseSheetOver(const GeneralPage& page, std::function<POINT()> where);
void PressAndMove(HWND hTree, POINT at);
void MoveAndRelease(const GeneralPage& page, POINT inTree);

// The General page of the sheet that Properties shows.
struct GeneralPage {
    HWND hSheet = nullptr;
    HWND hPage = nullptr;
    HWND hTree = nullptr;

    // A step that waits for the sheet and fills this in.
    ModalDriver::Step WaitForIt();
    // Selects the node at the path; false when there is none.
    bool Select(const std::wstring& path) const;
    // Posts the button's click: the page handles it in its own loop.
    void Press(int nID) const { ModalDriver::PostCommand(hPage, nID); }
    bool IsEnabled(int nID) const { return IsWindowEnabled(GetDlgItem(hPage, nID)) != FALSE; }
    void PressOk() const { ModalDriver::PressSheetButton(hSheet, PSBTN_OK); }
    void PressCancel() const { ModalDriver::PressSheetButton(hSheet, PSBTN_CANCEL); }
};

// Runs the object's property sheet over a host window, with the steps after
// the one that waits for the sheet. False (and a failure) when the script
// did not finish.
bool RunSheet(COrvaneExtension& object, GeneralPage& page, std::vector<ModalDriver::Step> steps);
