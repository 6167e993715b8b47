// Undo and redo on the General page: every kind of change of the tree, made
// through the page's buttons, its item dialog, a drag and the clipboard, then
// undone and redone with the keys, the selection following. The drag looks
// up windows on the screen and Paste uses the clipboard: the tests run alone.
#include "ExtensionPtr.h"
#include "MenuTreeDriver.h"

#include "ui/AddChildItemDlgIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The selected node's path from "Menu" ("B/C").
std::wstring SelectedPath(HWND hTree)
{
    std::wstring path;
    HTREEITEM hRoot = TreeView_GetRoot(hTree);
    for (HTREEITEM hItem = SelectedNode(hTree); hItem && hItem != hRoot; hItem = TreeView_GetParent(hTree, hItem))
        path = path.empty() ? NodeText(hTree, hItem) : NodeText(hTree, hItem) + L"/" + path;
    return path;
}

// Ctrl (with Shift when asked) and the letter, as typed; the modifiers stay
// held until ReleaseModifiers, after the keys have been handled.
void PostCtrlKeys(HWND hWnd, UINT nLetter, int nTimes, bool bShift = false)
{
    HoldKey(VK_CONTROL, true);
    HoldKey(VK_SHIFT, bShift);
    for (int i = 0; i < nTimes; ++i)
        PostKey(hWnd, nLetter);
}

void ReleaseModifiers()
{
    HoldKey(VK_CONTROL, false);
    HoldKey(VK_SHIFT, false);
}

// A change made in the item dialog: opened by the button, its text set, OK.
std::vector<ModalDriver::Step> ItemDialogChange(const GeneralPage& page, int nButton, const wchar_t* pszText)
{
    auto hDialog = std::make_shared<HWND>(nullptr);
    return {
        [&page, nButton](ModalDriver&) {
            page.Press(nButton);
            return true;
        },
        [hDialog](ModalDriver&) { return (*hDialog = ThreadDialogWith(IDC_ITEM_TEXT)) != nullptr; },
        [hDialog, pszText](ModalDriver&) {
            ModalDriver::SetText(*hDialog, IDC_ITEM_TEXT, pszText);
            ModalDriver::PostCommand(*hDialog, IDOK);
            return true;
        },
        [&page, hDialog](ModalDriver&) { return !IsWindow(*hDialog) && IsWindowEnabled(page.hSheet); },
    };
}

TEST(MenuUndoTest, EveryKindOfChangeIsUndoneAndRedoneWithTheSelection)
{
    ExtensionPtr object = NewExtension();
    object->m_arrItems = ParseMenu(L"A B(C) D");
    GeneralPage page;
    // The tree before the first change and after each; the selection just
    // before each change and just after it (index 0 unused).
    std::vector<std::wstring> shapes;
    std::vector<std::wstring> selectedBefore = {L""};
    std::vector<std::wstring> selectedAfter = {L""};
    auto select = [&](const wchar_t* pszPath) {
        return [&page, pszPath](ModalDriver&) { return page.Select(pszPath); };
    };
    auto press = [&](int nID) {
        return [&page, nID](ModalDriver&) {
            page.Press(nID);
            return true;
        };
    };
    ModalDriver::Step before = [&](ModalDriver&) {
        selectedBefore.push_back(SelectedPath(page.hTree));
        return true;
    };
    ModalDriver::Step after = [&](ModalDriver&) {
        shapes.push_back(TreeShape(page.hTree));
        selectedAfter.push_back(SelectedPath(page.hTree));
        EXPECT_NE(shapes[shapes.size() - 1], shapes[shapes.size() - 2]) << "change " << shapes.size() - 1;
        return true;
    };
    auto dropOnB = [&] { return NodePoint(page.hTree, FindNode(page.hTree, L"B")); };

    std::vector<ModalDriver::Step> steps = {[&](ModalDriver&) {
        shapes.push_back(TreeShape(page.hTree));
        return true;
    }};
    auto append = [&](std::vector<ModalDriver::Step> more) { steps.insert(steps.end(), more.begin(), more.end()); };
    append({select(L"A"), before});
    append(ItemDialogChange(page, IDC_MENU_ADD, L"N"));                 // 1 add under A
    append({after, select(L"B/C"), before});
    append(ItemDialogChange(page, IDC_MENU_EDIT, L"C2"));               // 2 edit
    append({after, select(L"D"), before, press(IDC_MENU_MOVE_UP), after, // 3 up
            press(IDC_MENU_COPY),                                        // (no change: the menu for Paste)
            before, press(IDC_MENU_MOVE_DOWN), after,                    // 4 down
            before, press(IDC_MENU_MOVE_RIGHT), after,                   // 5 right, under B
            select(L"B/C2"), before, press(IDC_MENU_MOVE_LEFT), after,   // 6 left
            RaiseSheetOver(page, dropOnB), select(L"A"), before,
            [&](ModalDriver&) {                                          // 7 drag N onto B
                PressAndMove(page.hTree, NodePoint(page.hTree, FindNode(page.hTree, L"A/N")));
                MoveAndRelease(page, dropOnB());
                return true;
            },
            after, select(L"C2"), before, press(IDC_MENU_DELETE), after, // 8 delete
            before, press(IDC_MENU_PASTE), after});                      // 9 paste
    const size_t nChanges = 9;
    std::wstring edited;
    append({
        [&](ModalDriver&) {
            EXPECT_EQ(shapes.size(), nChanges + 1);
            edited = shapes.back();
            PostCtrlKeys(page.hTree, 'Z', 1);
            return true;
        },
    });
    for (size_t n = nChanges; n-- > 0;) {
        append({[&, n](ModalDriver&) {
            EXPECT_EQ(TreeShape(page.hTree), shapes[n]) << "undone down to " << n;
            EXPECT_EQ(SelectedPath(page.hTree), selectedBefore[n + 1]) << "undone down to " << n;
            PostKey(page.hTree, 'Z'); // the last one finds nothing left to undo
            return true;
        }});
    }
    append({[&](ModalDriver&) {
        EXPECT_EQ(TreeShape(page.hTree), L"A B(C) D");
        ReleaseModifiers();
        return true;
    }});
    // Redo, by Ctrl+Y and by Ctrl+Shift+Z in turn.
    for (size_t n = 1; n <= nChanges + 1; ++n) {
        append({
            [&, n](ModalDriver&) {
                PostCtrlKeys(page.hTree, n % 2 ? 'Y' : 'Z', 1, n % 2 == 0);
                return true;
            },
            [&, n](ModalDriver&) {
                size_t nExpected = std::min(n, nChanges); // the last finds nothing left to redo
                EXPECT_EQ(TreeShape(page.hTree), shapes[nExpected]) << "redone up to " << n;
                EXPECT_EQ(SelectedPath(page.hTree), selectedAfter[nExpected]) << "redone up to " << n;
                ReleaseModifiers();
                return true;
            },
        });
    }
    append({[&](ModalDriver&) {
        page.PressOk();
        return true;
    }});
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    RunSheet(*object, page, steps);
    ReleaseModifiers();
    EXPECT_EQ(MenuShape(object->m_arrItems), edited);
}

// More than a hundred steps: an odd number of moves back and forth, all of
// them undone, brings the first order back; redone, the last.
TEST(MenuUndoTest, MoreThanAHundredStepsAreKept)
{
    constexpr int kMoves = 151;
    ExtensionPtr object = NewExtension();
    object->m_arrItems = ParseMenu(L"A B");
    GeneralPage page;
    RunSheet(*object, page, {
        [&](ModalDriver&) { return page.Select(L"A"); },
        [&](ModalDriver&) {
            for (int i = 0; i < kMoves; ++i)
                page.Press(i % 2 ? IDC_MENU_MOVE_UP : IDC_MENU_MOVE_DOWN);
            return true;
        },
        [&](ModalDriver&) {
            EXPECT_EQ(TreeShape(page.hTree), L"B A");
            PostCtrlKeys(page.hTree, 'Z', kMoves);
            return true;
        },
        [&](ModalDriver&) {
            EXPECT_EQ(TreeShape(page.hTree), L"A B");
            PostCtrlKeys(page.hTree, 'Y', kMoves);
            return true;
        },
        [&](ModalDriver&) {
            EXPECT_EQ(TreeShape(page.hTree), L"B A");
            ReleaseModifiers();
            page.PressOk();
            return true;
        },
    });
    ReleaseModifiers();
    EXPECT_EQ(MenuShape(object->m_arrItems), L"B A");
}

} // namespace
