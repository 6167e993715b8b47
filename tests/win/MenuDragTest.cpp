// Dragging items in the General page's tree. The drag is driven as the tree
// sees a user's: a mouse move with the left button down is posted to the
// tree and the button press sent to it, so the tree's drag detection finds
// the move and starts the drag; then the page, which holds the mouse capture,
// gets the move over the drop node and the release. The page looks up the
// window under the cursor, so the sheet is kept above every other window
// (RESOURCE_LOCK desktop).
#include "ExtensionPtr.h"
#include "MenuTreeDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

TEST(MenuDragTest, ADropMovesTheItemByItsOutcome)
{
    struct Case {
        const wchar_t* pszDrag;
        const wchar_t* pszDrop; // null: empty space below the nodes
        const wchar_t* pszAfter;
    };
    const wchar_t* pszMenu = L"A(X B(C)) D E";
    const Case cases[] = {
        {L"A/B", L"A/B/C", L"A(X B(C)) D E"}, // onto its own descendant
        {L"A/B", L"A/B",   L"A(X B(C)) D E"}, // onto itself
        {L"A/B", L"A",     L"A(B-(C) X) D E"}, // onto its parent: first child
        {L"D",   L"A",     L"A(X B(C) D) E"}, // onto another node: last child
        {L"D",   L"E",     L"A(X B(C)) E(D)"}, // a node without children gets its first
        {L"D",   L"",      L"D A(X B(C)) E"}, // a top-level item onto "Menu": first
        {L"A/X", L"",      L"A(B(C)) D E X"}, // onto "Menu": last top-level item
        {L"D",   nullptr,  L"A(X B(C)) D E"}, // onto empty space
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << CString(c.pszDrag).GetString() << " onto "
                                        << (c.pszDrop ? CString(c.pszDrop).GetString() : L"empty space"));
        ExtensionPtr object = NewExtension();
        object->m_arrItems = ParseMenu(pszMenu);
        GeneralPage page;
        auto dropPoint = [&] {
            if (c.pszDrop)
                return NodePoint(page.hTree, FindNode(page.hTree, c.pszDrop));
            RECT client = {};
            GetClientRect(page.hTree, &client);
            return POINT{client.right / 2, client.bottom - 4};
        };
        RunSheet(*object, page, {
            RaiseSheetOver(page, dropPoint),
            [&](ModalDriver&) {
                HTREEITEM hDrag = FindNode(page.hTree, c.pszDrag);
                PressAndMove(page.hTree, NodePoint(page.hTree, hDrag));
                EXPECT_EQ(GetCapture(), page.hPage); // the drag has begun
                EXPECT_NE(ImageList_GetDragImage(nullptr, nullptr), nullptr); // with an image
                MoveAndRelease(page, dropPoint());
                EXPECT_NE(GetCapture(), page.hPage);
                EXPECT_EQ(TreeView_GetDropHilight(page.hTree), nullptr);
                EXPECT_EQ(TreeShape(page.hTree), c.pszAfter);
                if (std::wstring(c.pszAfter) != pszMenu) {
                    std::wstring moved = c.pszDrag;
                    EXPECT_EQ(NodeText(page.hTree, SelectedNode(page.hTree)), moved.substr(moved.rfind(L'/') + 1));
                }
                page.PressOk();
                return true;
            },
        });
        EXPECT_EQ(MenuShape(object->m_arrItems), c.pszAfter);
    }
}

TEST(MenuDragTest, MenuCannotBeDraggedAndADropOutsideTheTreeMovesNothing)
{
    ExtensionPtr object = NewExtension();
    object->m_arrItems = ParseMenu(L"A B");
    GeneralPage page;
    RunSheet(*object, page, {
        RaiseSheetOver(page, [&] { return NodePoint(page.hTree, FindNode(page.hTree, L"B")); }),
        [&](ModalDriver&) {
            PressAndMove(page.hTree, NodePoint(page.hTree, TreeView_GetRoot(page.hTree)));
            EXPECT_NE(GetCapture(), page.hPage);
            SendMessageW(page.hTree, WM_LBUTTONUP, 0, 0);

            // B dropped over the Add button, outside the tree.
            PressAndMove(page.hTree, NodePoint(page.hTree, FindNode(page.hTree, L"B")));
            EXPECT_EQ(GetCapture(), page.hPage);
            RECT button = {};
            GetWindowRect(GetDlgItem(page.hPage, IDC_MENU_ADD), &button);
            POINT over = {(button.left + button.right) / 2, (button.top + button.bottom) / 2};
            ScreenToClient(page.hTree, &over);
            MoveAndRelease(page, over);
            EXPECT_NE(GetCapture(), page.hPage);
            EXPECT_EQ(TreeShape(page.hTree), L"A B");
            page.PressOk();
            return true;
        },
    });
    EXPECT_EQ(MenuShape(object->m_arrItems), L"A B");
}

} // namespace
