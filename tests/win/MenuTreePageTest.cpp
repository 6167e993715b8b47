// The General page: the menu as a tree, its buttons, moves, Add and Edit, all
// driven through the page's own controls inside the running sheet.
#include "ExtensionPtr.h"
#include "MenuTreeDriver.h"
#include "TestUtil.h"

#include "ui/AddChildItemDlgIds.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Waits for the item dialog.
ModalDriver::Step WaitForItemDialog(const GeneralPage&, HWND& hDialog)
{
    // Stores what it finds in the test's own variable on each try, so the steps that follow can
    // use the handle. That variable has to outlive the script.
    return [&hDialog](ModalDriver&) { return (hDialog = ThreadDialogWith(IDC_ITEM_TEXT)) != nullptr; };
}

// Waits until the item dialog has gone and the sheet is enabled again.
ModalDriver::Step WaitForSheetOnTop(const GeneralPage& page, const HWND& hDialog)
{
    // Both conditions are needed: a modal dialog disables its owner, and the steps that follow use
    // the sheet as a user could. The handle is held by reference because it is still null when the
    // script is built.
    return [&page, &hDialog](ModalDriver&) { return !IsWindow(hDialog) && IsWindowEnabled(page.hSheet); };
}

// Packs the two image indexes into one number, so that a single comparison checks both: image 1
// with selected image 1 gives 11, and 0 with 0 gives 0. This is unambiguous while the indexes stay
// below 10.
int ImageOf(HWND hTree, HTREEITEM hItem)
{
    TVITEMW item = {};
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    item.hItem = hItem;
    TreeView_GetItem(hTree, &item);
    return item.iImage * 10 + item.iSelectedImage;
}

TEST(MenuTreePageTest, ShowsTheMenuBelowMenuAndOkKeepsEveryExpansion)
{
    // The shapes cover an empty menu, open and collapsed nodes side by side, and a collapsed node
    // inside another collapsed one. In the last, B's state has to survive although B is hidden
    // below A.
    const std::wstring shapes[] = {L"", L"A B-(C D(E)) F", L"A-(B-(C)) D(E-(F))"};
    for (const std::wstring& shape : shapes) {
        SCOPED_TRACE(testing::Message() << "menu " << CString(shape.c_str()).GetString());
        ExtensionPtr object = NewExtension();
        object->m_arrItems = ParseMenu(shape);
        GeneralPage page;
        RunSheet(*object, page, {
            [&](ModalDriver&) {
                HTREEITEM hRoot = TreeView_GetRoot(page.hTree);
                EXPECT_EQ(NodeText(page.hTree, hRoot), L"Menu");
                // "Menu" is the one node at the top level; the items are below it, not beside it.
                EXPECT_EQ(TreeView_GetNextSibling(page.hTree, hRoot), nullptr);
                EXPECT_EQ(IsExpanded(page.hTree, hRoot), !shape.empty()); // a node without children is neither
                EXPECT_EQ(ImageOf(page.hTree, hRoot), 0);
                if (HTREEITEM hFirst = TreeView_GetChild(page.hTree, hRoot)) {
                    EXPECT_EQ(ImageOf(page.hTree, hFirst), 11);
                }
                // With two images in the list, the indexes 0 and 1 checked above are the whole
                // range, so ImageOf can't mix them up.
                EXPECT_EQ(ImageList_GetImageCount(TreeView_GetImageList(page.hTree, TVSIL_NORMAL)), 2);
                EXPECT_EQ(TreeShape(page.hTree), shape);
                page.PressOk();
                return true;
            },
        });
        // OK writes the menu back from the page, so the same string must come out of the object as
        // went in.
        EXPECT_EQ(MenuShape(object->m_arrItems), shape);
    }
}

TEST(MenuTreePageTest, OkStoresTheExpansionTheUserLeft)
{
    ExtensionPtr object = NewExtension();
    object->m_arrItems = ParseMenu(L"A(B) C-(D)");
    GeneralPage page;
    RunSheet(*object, page, {
        [&](ModalDriver&) {
            // Both nodes are turned round, A from open to collapsed and C from collapsed to open.
            // If OK kept the states that were loaded, the stored menu would still read "A(B)
            // C-(D)".
            TreeView_Expand(page.hTree, FindNode(page.hTree, L"A"), TVE_COLLAPSE);
            TreeView_Expand(page.hTree, FindNode(page.hTree, L"C"), TVE_EXPAND);
            page.PressOk();
            return true;
        },
    });
    EXPECT_EQ(MenuShape(object->m_arrItems), L"A-(B) C(D)");
}

TEST(MenuTreePageTest, MenuCannotBeCollapsedEditedOrDeleted)
{
    ExtensionPtr object = NewExtension();
    object->m_arrItems = ParseMenu(L"A(B)");
    GeneralPage page;
    // Lives outside the steps because the waiting step runs several times and has to count across
    // its runs.
    int nTicks = 0;
    RunSheet(*object, page, {
        [&](ModalDriver&) {
            EXPECT_TRUE(page.Select(L""));
            // The keyboard's collapse asks the page first (TVM_EXPAND would not).
            SendMessageW(page.hTree, WM_KEYDOWN, VK_LEFT, 0);
            EXPECT_TRUE(IsExpanded(page.hTree, TreeView_GetRoot(page.hTree)));
            EXPECT_TRUE(page.Select(L"A"));
            // The same key on an ordinary node is the counterpart: without it, the check on "Menu"
            // would also pass if the key did nothing at all in the tree.
            SendMessageW(page.hTree, WM_KEYDOWN, VK_LEFT, 0);
            EXPECT_FALSE(IsExpanded(page.hTree, FindNode(page.hTree, L"A"))); // other nodes do collapse
            EXPECT_TRUE(page.Select(L""));
            // Both clicks are posted and wait in the queue until this step returns, so "Menu" is
            // still the selected node when the page handles them.
            page.Press(IDC_MENU_DELETE);
            page.Press(IDC_MENU_EDIT);
            return true;
        },
        // A few ticks for anything the buttons might have opened.
        [&](ModalDriver& d) {
            // Checked on each of the five ticks, so a dialog that comes up late, after the first
            // tick, is noticed as well.
            EXPECT_EQ(d.Top(), page.hSheet);
            return ++nTicks == 5;
        },
        [&](ModalDriver&) {
            // A is collapsed because of the key sent earlier in this test; the item and its child
            // are still there, and OK stores the collapsed state.
            EXPECT_EQ(TreeShape(page.hTree), L"A-(B)");
            page.PressOk();
            return true;
        },
    });
    EXPECT_EQ(MenuShape(object->m_arrItems), L"A-(B)");
}

TEST(MenuTreePageTest, MoveButtonsFollowTheSelection)
{
    struct Case {
        const wchar_t* pszPath;
        bool bUp, bDown, bLeft, bRight;
    };
    // With nothing selected (null path) Up and "<<" stay enabled and do nothing.
    const Case cases[] = {
        {nullptr,  true,  false, true,  false},
        {L"",      false, false, false, false}, // "Menu"
        {L"A",     false, true,  false, false},
        {L"E",     true,  false, false, true},
        {L"A/B",   false, true,  true,  false},
        {L"A/C",   true,  false, true,  true},
        {L"A/C/D", false, false, true,  false},
    };
    ExtensionPtr object = NewExtension();
    object->m_arrItems = ParseMenu(L"A(B C(D)) E");
    GeneralPage page;
    // One sheet serves all the cases, so the buttons have to be set anew at each change of
    // selection and can't keep what the case before left.
    RunSheet(*object, page, {
        [&](ModalDriver&) {
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message() << "selected " << (c.pszPath ? c.pszPath : L"nothing"));
                if (c.pszPath) {
                    EXPECT_TRUE(page.Select(c.pszPath));
                } else {
                    TreeView_SelectItem(page.hTree, nullptr);
                }
                // The tree reports a new selection to the page before TreeView_SelectItem returns,
                // so the buttons can be read in the same step.
                EXPECT_EQ(page.IsEnabled(IDC_MENU_MOVE_UP), c.bUp);
                EXPECT_EQ(page.IsEnabled(IDC_MENU_MOVE_DOWN), c.bDown);
                EXPECT_EQ(page.IsEnabled(IDC_MENU_MOVE_LEFT), c.bLeft);
                EXPECT_EQ(page.IsEnabled(IDC_MENU_MOVE_RIGHT), c.bRight);
                // These four stay enabled in every case, with "Menu" or nothing selected too, so
                // their handlers have to cope with having no item to work on.
                for (int nID : {IDC_MENU_ADD, IDC_MENU_EDIT, IDC_MENU_DELETE, IDC_MENU_COPY})
                    EXPECT_TRUE(page.IsEnabled(nID)) << nID;
            }
            page.PressCancel();
            return true;
        },
    });
}

TEST(MenuTreePageTest, MoveButtonsMoveTheSelectedSubtree)
{
    struct Case {
        const wchar_t* pszMenu;
        const wchar_t* pszSelect;
        int nButton;
        const wchar_t* pszAfter;
        const wchar_t* pszSelectedAfter;
    };
    // Left puts the item straight after its old parent: B leaves "A(B C) D" to give "A(C) B D".
    // Right makes it the last child of the sibling before it: "A(X) B" becomes "A(X B)". Rows
    // whose menu stays the same press a button that has nowhere to move the item, and the
    // selection must then stay too.
    const Case cases[] = {
        {L"A B C",      L"B",   IDC_MENU_MOVE_UP,    L"B A C",      L"B"},
        {L"A B C",      L"C",   IDC_MENU_MOVE_UP,    L"A C B",      L"C"},
        {L"A B",        L"A",   IDC_MENU_MOVE_UP,    L"A B",        L"A"},
        {L"A B C",      L"B",   IDC_MENU_MOVE_DOWN,  L"A C B",      L"B"},
        {L"A B",        L"B",   IDC_MENU_MOVE_DOWN,  L"A B",        L"B"},
        {L"A(B C) D",   L"A/B", IDC_MENU_MOVE_LEFT,  L"A(C) B D",   L"B"},
        {L"A B",        L"B",   IDC_MENU_MOVE_LEFT,  L"A B",        L"B"},
        {L"A B C",      L"B",   IDC_MENU_MOVE_RIGHT, L"A(B) C",     L"B"},
        {L"A(X) B",     L"B",   IDC_MENU_MOVE_RIGHT, L"A(X B)",     L"B"},
        {L"A B",        L"A",   IDC_MENU_MOVE_RIGHT, L"A B",        L"A"},
        // A moved subtree arrives collapsed at every level.
        {L"A B(C(D))",  L"B",   IDC_MENU_MOVE_UP,    L"B-(C-(D)) A", L"B"},
        {L"A(B(C)) D",  L"A/B", IDC_MENU_MOVE_LEFT,  L"A B-(C) D",   L"B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pszMenu << ", " << c.pszSelect << ", button " << c.nButton);
        ExtensionPtr object = NewExtension();
        object->m_arrItems = ParseMenu(c.pszMenu);
        GeneralPage page;
        RunSheet(*object, page, {
            [&](ModalDriver&) {
                EXPECT_TRUE(page.Select(c.pszSelect));
                // Only posted here; the page moves the item once this step has returned, so the
                // result is read in the next one.
                page.Press(c.nButton);
                return true;
            },
            [&](ModalDriver&) {
                EXPECT_EQ(TreeShape(page.hTree), c.pszAfter);
                // The moved item has to be selected again at its new place, so that a user can
                // press the same button several times in a row.
                HTREEITEM hSelected = SelectedNode(page.hTree);
                EXPECT_EQ(NodeText(page.hTree, hSelected), c.pszSelectedAfter);
                // The tree gives a rectangle only for a node that is visible, so the call fails if
                // the new parent was left collapsed over the moved item.
                RECT rect = {};
                EXPECT_TRUE(TreeView_GetItemRect(page.hTree, hSelected, &rect, TRUE)); // visible
                page.PressOk();
                return true;
            },
        });
        EXPECT_EQ(MenuShape(object->m_arrItems), c.pszAfter);
    }
}

TEST(MenuTreePageTest, DeleteRemovesTheItemWithItsDescendantsWithoutAsking)
{
    ExtensionPtr object = NewExtension();
    // A has children at two levels, so leaving just E shows that the whole subtree goes and that
    // no child moves up into A's place.
    object->m_arrItems = ParseMenu(L"A(B(C) D) E");
    GeneralPage page;
    int nTicks = 0;
    RunSheet(*object, page, {
        [&](ModalDriver&) {
            EXPECT_TRUE(page.Select(L"A"));
            page.Press(IDC_MENU_DELETE);
            return true;
        },
        [&](ModalDriver& d) {
            // A question to the user would be a window above the sheet; the sheet has to stay on
            // top for three ticks before the tree is read.
            EXPECT_EQ(d.Top(), page.hSheet);
            return ++nTicks == 3;
        },
        [&](ModalDriver&) {
            EXPECT_EQ(TreeShape(page.hTree), L"E");
            page.PressOk();
            return true;
        },
    });
    EXPECT_EQ(MenuShape(object->m_arrItems), L"E");
}

TEST(MenuTreePageTest, AddProposesTheFirstFreeItemTextAndAppendsToTheSelection)
{
    struct Case {
        const wchar_t* pszMenu;
        const wchar_t* pszSelect; // null: nothing selected (the tree selects "Menu" when it takes the focus)
        const wchar_t* pszProposed;
        const wchar_t* pszAfter;
        // Not checked when nothing was selected: the tree selects "Menu"
        // when it has the focus back.
        const wchar_t* pszSelectedAfter;
    };
    // The number proposed is the lowest free one, not one past the highest: "Item2" alone gives
    // "Item1". Nested items count and case is ignored, so "Item1 X(ITEM2)" gives "Item3". The new
    // item goes last below the selected node, or at the top level when that is "Menu" or nothing,
    // and a collapsed parent is opened: "A-(x) B" becomes "A(x Item1) B".
    const Case cases[] = {
        {L"",              nullptr, L"Item1", L"Item1",                 nullptr},
        {L"Item2",         nullptr, L"Item1", L"Item2 Item1",           nullptr},
        {L"Item1 X(ITEM2)", nullptr, L"Item3", L"Item1 X(ITEM2) Item3", nullptr},
        {L"A B",           L"",     L"Item1", L"A B Item1",             L"Menu"},
        {L"A B",           L"A",    L"Item1", L"A(Item1) B",            L"A"},
        {L"A-(x) B",       L"A",    L"Item1", L"A(x Item1) B",          L"A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pszMenu);
        ExtensionPtr object = NewExtension();
        object->m_arrItems = ParseMenu(c.pszMenu);
        GeneralPage page;
        HWND hDialog = nullptr;
        RunSheet(*object, page, {
            [&](ModalDriver&) {
                if (c.pszSelect) {
                    EXPECT_TRUE(page.Select(c.pszSelect));
                } else {
                    // Clears the selection explicitly, so that the case doesn't depend on what the
                    // tree selected when the sheet opened.
                    TreeView_SelectItem(page.hTree, nullptr);
                }
                page.Press(IDC_MENU_ADD);
                return true;
            },
            WaitForItemDialog(page, hDialog),
            [&](ModalDriver&) {
                EXPECT_EQ(ModalDriver::Text(hDialog), L"Add Menu Item");
                EXPECT_EQ(ModalDriver::Text(GetDlgItem(hDialog, IDC_ITEM_TEXT)), c.pszProposed);
                // OK without typing accepts the proposed text, so the new node's text in the shape
                // below is the proposal itself.
                ModalDriver::PostCommand(hDialog, IDOK);
                return true;
            },
            WaitForSheetOnTop(page, hDialog),
            [&](ModalDriver&) {
                EXPECT_EQ(TreeShape(page.hTree), c.pszAfter);
                if (c.pszSelectedAfter) {
                    // The selection stays on the parent and doesn't move to the new item, so
                    // pressing Add again would add a sibling.
                    EXPECT_EQ(NodeText(page.hTree, SelectedNode(page.hTree)), c.pszSelectedAfter);
                }
                page.PressOk();
                return true;
            },
        });
        EXPECT_EQ(MenuShape(object->m_arrItems), c.pszAfter);
    }
}

TEST(MenuTreePageTest, CancelInTheItemDialogAddsNothing)
{
    ExtensionPtr object = NewExtension();
    object->m_arrItems = ParseMenu(L"A");
    GeneralPage page;
    HWND hDialog = nullptr;
    RunSheet(*object, page, {
        [&](ModalDriver&) {
            page.Press(IDC_MENU_ADD);
            return true;
        },
        WaitForItemDialog(page, hDialog),
        [&](ModalDriver&) {
            // The dialog has a proposed text at this point, and Cancel must discard it; with OK
            // the menu would gain an item.
            ModalDriver::PostCommand(hDialog, IDCANCEL);
            return true;
        },
        WaitForSheetOnTop(page, hDialog),
        [&](ModalDriver&) {
            EXPECT_EQ(TreeShape(page.hTree), L"A");
            page.PressOk();
            return true;
        },
    });
}

// Edit by the button and by a double click on the node: the dialog shows the
// item's values, and OK without a change keeps them, target included (a
// target is loaded by its exact text, never by a prefix).
TEST(MenuTreePageTest, EditWithoutChangesKeepsTheItem)
{
    struct Case {
        const wchar_t* pszTarget;
        bool bDoubleClick;
    };
    // The targets include a name that is the start of another, two of the usual frame names, a
    // name of its own and none at all. The two ways of opening the dialog are spread over these
    // cases, not tried with each of them.
    const Case cases[] = {
        {L"_b", false}, {L"_blank", true}, {L"main", false}, {L"", true}, {L"_self", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "target " << c.pszTarget << (c.bDoubleClick ? ", double click" : ""));
        ExtensionPtr object = NewExtension();
        object->m_arrItems = ParseMenu(L"A(B) C");
        CMenuItem& item = object->m_arrItems[0].m_arrChildren[0];
        item.m_strURL = _T("http://example.com/b");
        item.m_strTarget = c.pszTarget;
        item.m_strIcon = _T("home");
        // A copy and not a reference, because OK writes to the object's menu and a reference would
        // then be compared with itself.
        const CMenuItem before = item;
        GeneralPage page;
        HWND hDialog = nullptr;
        RunSheet(*object, page, {
            [&](ModalDriver&) {
                EXPECT_TRUE(page.Select(L"A/B"));
                if (c.bDoubleClick) {
                    RECT rect = {};
                    TreeView_GetItemRect(page.hTree, FindNode(page.hTree, L"A/B"), &rect, TRUE);
                    LPARAM at = MAKELPARAM(rect.left + 2, (rect.top + rect.bottom) / 2);
                    // A real double click arrives as press, release, double-click message and
                    // release, and the tree gets all four in that order. The point is 2 pixels
                    // inside the node's text, so it hits the item and not the expand button.
                    PostMessageW(page.hTree, WM_LBUTTONDOWN, MK_LBUTTON, at);
                    PostMessageW(page.hTree, WM_LBUTTONUP, 0, at);
                    PostMessageW(page.hTree, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
                    PostMessageW(page.hTree, WM_LBUTTONUP, 0, at);
                } else {
                    page.Press(IDC_MENU_EDIT);
                }
                return true;
            },
            WaitForItemDialog(page, hDialog),
            [&](ModalDriver&) {
                EXPECT_EQ(ModalDriver::Text(hDialog), L"Edit Menu Item");
                // Shows that the dialog was opened for the selected node B, before OK could write
                // its values anywhere.
                EXPECT_EQ(ModalDriver::Text(GetDlgItem(hDialog, IDC_ITEM_TEXT)), L"B");
                ModalDriver::PostCommand(hDialog, IDOK);
                return true;
            },
            WaitForSheetOnTop(page, hDialog),
            [&](ModalDriver&) {
                page.PressOk();
                return true;
            },
        });
        ASSERT_EQ(MenuShape(object->m_arrItems), L"A(B) C");
        // Indexed again from the array and not read through the earlier reference, which would not
        // survive the items being replaced. The ASSERT on the shape guarantees that both levels
        // exist.
        const CMenuItem& after = object->m_arrItems[0].m_arrChildren[0];
        EXPECT_EQ(after.m_strText, before.m_strText);
        EXPECT_EQ(after.m_strTextCopy, before.m_strTextCopy);
        EXPECT_EQ(after.m_strURL, before.m_strURL);
        EXPECT_EQ(after.m_strTarget, before.m_strTarget);
        EXPECT_EQ(after.m_strIcon, before.m_strIcon);
    }
}

TEST(MenuTreePageTest, EditChangesTheNodeInPlace)
{
    ExtensionPtr object = NewExtension();
    // The edited item has a child and a parent, so the shape afterwards shows that it kept its
    // place, its child and its expansion.
    object->m_arrItems = ParseMenu(L"A(B(C)) D");
    GeneralPage page;
    HWND hDialog = nullptr;
    RunSheet(*object, page, {
        [&](ModalDriver&) {
            EXPECT_TRUE(page.Select(L"A/B"));
            page.Press(IDC_MENU_EDIT);
            return true;
        },
        WaitForItemDialog(page, hDialog),
        [&](ModalDriver&) {
            // The text is in the field before OK is posted, so the dialog reads the new value when
            // it handles the command.
            ModalDriver::SetText(hDialog, IDC_ITEM_TEXT, L"Renamed");
            ModalDriver::PostCommand(hDialog, IDOK);
            return true;
        },
        WaitForSheetOnTop(page, hDialog),
        [&](ModalDriver&) {
            EXPECT_EQ(TreeShape(page.hTree), L"A(Renamed(C)) D");
            page.PressOk();
            return true;
        },
    });
    ASSERT_EQ(MenuShape(object->m_arrItems), L"A(Renamed(C)) D");
    const CMenuItem& renamed = object->m_arrItems[0].m_arrChildren[0];
    // The second copy of the text has to follow the edit; the tree doesn't show it, so it is
    // checked on the stored item.
    EXPECT_EQ(renamed.m_strTextCopy, _T("Renamed"));
}

TEST(MenuTreePageTest, TheDeleteKeyInTheTreeDeletesTheSelectedItem)
{
    struct Case {
        const wchar_t* pszSelect;
        const wchar_t* pszAfter;
    };
    // Deleting A's one child leaves A as a plain item, without parentheses in the short form.
    const Case cases[] = {
        {L"B",   L"A(D) C"},
        {L"A/D", L"A B C"},
        {L"",    L"A(D) B C"}, // "Menu" stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "selected " << CString(c.pszSelect).GetString());
        ExtensionPtr object = NewExtension();
        object->m_arrItems = ParseMenu(L"A(D) B C");
        GeneralPage page;
        RunSheet(*object, page, {
            [&](ModalDriver&) {
                // The selection is made before the focus moves, because a tree with nothing
                // selected selects "Menu" when it takes the focus, and the key would then delete
                // nothing.
                EXPECT_TRUE(page.Select(c.pszSelect));
                FocusControl(page.hSheet, page.hTree);
                PostKey(page.hTree, VK_DELETE);
                return true;
            },
            [&](ModalDriver&) {
                EXPECT_EQ(TreeShape(page.hTree), c.pszAfter);
                page.PressOk();
                return true;
            },
        });
        EXPECT_EQ(MenuShape(object->m_arrItems), c.pszAfter);
    }
}

// Alt and a button's underlined letter press that button, and only that one.
TEST(MenuTreePageTest, EachButtonHasAMnemonicOfItsOwn)
{
    struct Case {
        wchar_t chLetter;
        const wchar_t* pszAfter;
    };
    // With A selected the three letters lead to different results, so a letter tied to the wrong
    // button shows up: deleting gives "B C" and moving down gives "B A C". Up can't move the first
    // item, so its row shows that the letter sets off neither of the others.
    const Case cases[] = {
        {L'd', L"B C"},   // Delete
        {L'w', L"B A C"}, // Move Down
        {L'u', L"A B C"}, // Move Up, at its end
    };
    for (const Case& c : cases) {
        // The cast makes the letter print as a character; a wchar_t is not written as one to a
        // narrow stream.
        SCOPED_TRACE(testing::Message() << "Alt+" << static_cast<char>(c.chLetter));
        ExtensionPtr object = NewExtension();
        object->m_arrItems = ParseMenu(L"A B C");
        GeneralPage page;
        RunSheet(*object, page, {
            [&](ModalDriver&) {
                EXPECT_TRUE(page.Select(L"A"));
                // The letter is posted to the tree and not to a button, so it has to go through
                // the dialog's handling of mnemonics to reach one.
                FocusControl(page.hSheet, page.hTree);
                PostAltLetter(page.hTree, c.chLetter);
                return true;
            },
            [&](ModalDriver&) {
                EXPECT_EQ(TreeShape(page.hTree), c.pszAfter);
                page.PressOk();
                return true;
            },
        });
    }
}

// Edit and Delete with nothing selected, and a double click on "Menu", open
// nothing and change nothing.
TEST(MenuTreePageTest, EditDeleteAndADoubleClickOnMenuDoNothingWithoutAnItem)
{
    struct Case {
        const char* pszWhat;
        // The action gets the page when it is called, since the handles aren't known until the
        // sheet is running.
        std::function<void(const GeneralPage&)> act;
    };
    const Case cases[] = {
        {"Edit, nothing selected",   [](const GeneralPage& p) { p.Press(IDC_MENU_EDIT); }},
        {"Delete, nothing selected", [](const GeneralPage& p) { p.Press(IDC_MENU_DELETE); }},
        {"Edit on Menu",             [](const GeneralPage& p) { p.Select(L""); p.Press(IDC_MENU_EDIT); }},
        {"double click on Menu",     [](const GeneralPage& p) {
             p.Select(L"");
             RECT rect = {};
             TreeView_GetItemRect(p.hTree, TreeView_GetRoot(p.hTree), &rect, TRUE);
             LPARAM at = MAKELPARAM(rect.left + 4, (rect.top + rect.bottom) / 2);
             // The whole message sequence of a double click is posted, so the tree itself has to
             // recognise it and tell the page, just as for an item.
             PostMessageW(p.hTree, WM_LBUTTONDOWN, MK_LBUTTON, at);
             PostMessageW(p.hTree, WM_LBUTTONUP, 0, at);
             PostMessageW(p.hTree, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
             PostMessageW(p.hTree, WM_LBUTTONUP, 0, at);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        ExtensionPtr object = NewExtension();
        object->m_arrItems = ParseMenu(L"A(B) C");
        GeneralPage page;
        int nTicks = 0;
        RunSheet(*object, page, {
            [&](ModalDriver&) {
                c.act(page);
                return true;
            },
            [&](ModalDriver&) {
                // Looks for the item dialog on each of the ten ticks, so one that opened at any of
                // them fails the test.
                EXPECT_EQ(ThreadDialogWith(IDC_ITEM_TEXT), nullptr);
                return ++nTicks == 10; // a dialog would have come up by now
            },
            [&](ModalDriver&) {
                EXPECT_EQ(TreeShape(page.hTree), L"A(B) C");
                page.PressOk();
                return true;
            },
        });
        // The sheet is closed with OK and not Cancel, so a change that the tree didn't show would
        // still reach the object and be seen here.
        EXPECT_EQ(MenuShape(object->m_arrItems), L"A(B) C");
    }
}

} // namespace
