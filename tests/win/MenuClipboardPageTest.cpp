// Copy and Paste on the General page, through the system clipboard in the
// format "ORV_MENU_DATA". These tests own the clipboard while they run
// (RESOURCE_LOCK clipboard).
#include "ExtensionPtr.h"
#include "MenuTreeDriver.h"
#include "TestUtil.h"

#include "extension/DllMain.h"
#include "framework/win/App.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A new fixture is made for each test, and m_app is built as a member before SetUp runs, so an
// application object exists when AfxOleInit is called.
class MenuClipboardPageTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(AfxOleInit()); }
    CWinApp m_app{L"Clipboard Page Test"};
};

// Puts exactly these bytes on the clipboard as a copied menu.
void PutMenuBytes(const Bytes& bytes)
{
    // SetClipboardData takes movable global memory, so the block is allocated that way and locked
    // just for the copy. A failed ASSERT returns from this helper alone, not from the calling
    // test.
    HGLOBAL hData = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    ASSERT_NE(hData, nullptr);
    std::memcpy(GlobalLock(hData), bytes.data(), bytes.size());
    GlobalUnlock(hData);
    ASSERT_TRUE(OpenClipboard(nullptr));
    // Emptying first drops the earlier contents in every format, so a copy left by a previous case
    // can't be read in place of these bytes.
    EmptyClipboard();
    SetClipboardData(g_cfMenuData, hData);
    CloseClipboard();
}

void EmptyTheClipboard()
{
    // Gives a case a clipboard without menu data; otherwise the copy made by one case would leave
    // Paste enabled at the start of the next.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
}

// The first nBytes of the copied menu on the clipboard, and the block's size.
Bytes MenuBytesOnClipboard(size_t nBytes, size_t& nBlockSize)
{
    Bytes bytes;
    nBlockSize = 0;
    if (!OpenClipboard(nullptr))
        return bytes;
    if (HANDLE hData = GetClipboardData(g_cfMenuData)) {
        // The handle still belongs to the clipboard: it is not freed here, and its bytes are
        // copied out before CloseClipboard, after which it must not be used.
        nBlockSize = GlobalSize(hData);
        const BYTE* p = static_cast<const BYTE*>(GlobalLock(hData));
        // Reads no further than the block reaches: a block of 10 bytes asked for 40 gives 10, and
        // the comparison in the test then shows the difference.
        bytes.assign(p, p + std::min(nBytes, nBlockSize));
        GlobalUnlock(hData);
    }
    CloseClipboard();
    return bytes;
}

TEST_F(MenuClipboardPageTest, CopyPutsTheWholeMenuInTheArchiveLayout)
{
    struct Case {
        const wchar_t* pszMenu;
        const wchar_t* pszSelect;
        const char* pszBytes;
    };
    const Case cases[] = {
        {L"", L"", "00 00"},
        {L"Home", L"Home",
         "01 00 FF FE FF 04 48 00 6F 00 6D 00 65 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 "
         "FF FE FF 04 48 00 6F 00 6D 00 65 00 00 00"},
        // Whatever is selected, the whole menu; no expansion flags.
        {L"A-(B) C", L"A/B",
         "02 00 FF FE FF 01 41 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 01 41 00 01 00 "
         "FF FE FF 01 42 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 01 42 00 00 00 "
         "FF FE FF 01 43 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 01 43 00 00 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "menu " << CString(c.pszMenu).GetString());
        EmptyTheClipboard();
        ExtensionPtr object = NewExtension();
        object->m_arrItems = ParseMenu(c.pszMenu);
        GeneralPage page;
        RunSheet(*object, page, {
            [&](ModalDriver&) {
                EXPECT_FALSE(page.IsEnabled(IDC_MENU_PASTE)); // nothing copied yet
                EXPECT_TRUE(page.Select(c.pszSelect));
                // Press posts the click, so its effect can't be seen until this step has returned
                // to the sheet's loop. The state after Copy is therefore checked in the next step.
                page.Press(IDC_MENU_COPY);
                return true;
            },
            [&](ModalDriver&) {
                EXPECT_TRUE(page.IsEnabled(IDC_MENU_PASTE));
                page.PressCancel();
                return true;
            },
        });
        // The parsed bytes serve just for their count. For "00 00" that means comparing 2 bytes of
        // a block whose size is a multiple of 4096; what follows the menu in the block is left
        // out.
        Bytes expected = Hex(c.pszBytes);
        size_t nBlockSize = 0;
        EXPECT_EQ(ToHex(MenuBytesOnClipboard(expected.size(), nBlockSize)), c.pszBytes);
        EXPECT_EQ(nBlockSize % 4096, 0u);
        // A size of 0 would pass the remainder check above, so this one catches missing or
        // unreadable data.
        EXPECT_GT(nBlockSize, 0u);
    }
}

TEST_F(MenuClipboardPageTest, PasteReplacesTheWholeMenuWithItemsExpanded)
{
    ExtensionPtr source = NewExtension();
    // Both nodes with children are collapsed in the source, so the "P(Q(R)) S" expected after
    // Paste shows that items arrive expanded and not in their copied state.
    source->m_arrItems = ParseMenu(L"P-(Q-(R)) S");
    // A value that the tree doesn't show, to prove that Paste carries an item's fields and not
    // just its text.
    source->m_arrItems[1].m_strURL = _T("./s.html");
    GeneralPage page;
    RunSheet(*source, page, {
        [&](ModalDriver&) {
            page.Press(IDC_MENU_COPY);
            page.PressCancel();
            return true;
        },
    });

    // Another object's sheet: Paste, then Cancel keeps its menu; Paste, then OK takes the copy.
    for (bool bOk : {false, true}) {
        // Both rounds read the one copy made above, so Paste must leave the clipboard's data in
        // place for the second.
        SCOPED_TRACE(bOk ? "OK" : "Cancel");
        ExtensionPtr target = NewExtension();
        target->m_arrItems = ParseMenu(L"A(B) C");
        GeneralPage other;
        RunSheet(*target, other, {
            [&](ModalDriver&) {
                EXPECT_TRUE(other.IsEnabled(IDC_MENU_PASTE));
                // A nested node is selected to show that the copy takes the place of the whole
                // menu and isn't inserted at the selection.
                EXPECT_TRUE(other.Select(L"A/B"));
                other.Press(IDC_MENU_PASTE);
                return true;
            },
            [&](ModalDriver&) {
                EXPECT_EQ(TreeShape(other.hTree), L"P(Q(R)) S");
                EXPECT_EQ(NodeText(other.hTree, TreeView_GetRoot(other.hTree)), L"Menu");
                if (bOk)
                    other.PressOk();
                else
                    other.PressCancel();
                return true;
            },
        });
        if (bOk) {
            EXPECT_EQ(MenuShape(target->m_arrItems), L"P(Q(R)) S");
            ASSERT_EQ(target->m_arrItems.GetSize(), 2);
            EXPECT_EQ(target->m_arrItems[1].m_strURL, _T("./s.html"));
        } else {
            EXPECT_EQ(MenuShape(target->m_arrItems), L"A(B) C");
        }
    }
}

// Bytes that another program (or another object's sheet) put on the
// clipboard: the empty menu changes nothing, the one-item example replaces
// the menu with its item.
TEST_F(MenuClipboardPageTest, PasteReadsTheArchiveLayout)
{
    struct Case {
        const char* pszBytes;
        const wchar_t* pszAfter;
    };
    const Case cases[] = {
        {"00 00", L"A(B)"},
        {"01 00 FF FE FF 04 48 00 6F 00 6D 00 65 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 "
         "FF FE FF 04 48 00 6F 00 6D 00 65 00 00 00", L"Home"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszBytes);
        PutMenuBytes(Hex(c.pszBytes));
        ExtensionPtr object = NewExtension();
        object->m_arrItems = ParseMenu(L"A(B)");
        GeneralPage page;
        RunSheet(*object, page, {
            [&](ModalDriver&) {
                EXPECT_TRUE(page.IsEnabled(IDC_MENU_PASTE));
                page.Press(IDC_MENU_PASTE);
                return true;
            },
            [&](ModalDriver&) {
                EXPECT_EQ(TreeShape(page.hTree), c.pszAfter);
                page.PressOk();
                return true;
            },
        });
        ASSERT_EQ(MenuShape(object->m_arrItems), c.pszAfter);
        if (std::wstring(c.pszAfter) == L"Home") {
            const CMenuItem& home = object->m_arrItems[0];
            EXPECT_EQ(home.m_strTextCopy, _T("Home"));
            // The joined text is empty only if each of the three fields is, so one comparison
            // covers them.
            EXPECT_EQ(home.m_strURL + home.m_strTarget + home.m_strIcon, _T(""));
        }
    }
}

// Data that ends early or is not a menu is reported to the user; the tree
// and the sheet stay as they were.
TEST_F(MenuClipboardPageTest, ABrokenPayloadIsReportedAndChangesNothing)
{
    // Each payload must be refused as a whole: in the last one the first item is complete, yet it
    // must not reach the tree.
    const char* payloads[] = {
        "01 00 FF FE FF 04 48 00",          // the text ends early
        "01 00",                            // a count and no item
        "02 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 00 00", // one of two
    };
    for (const char* pszPayload : payloads) {
        SCOPED_TRACE(pszPayload);
        PutMenuBytes(Hex(pszPayload));
        ExtensionPtr object = NewExtension();
        object->m_arrItems = ParseMenu(L"A(B) C");
        GeneralPage page;
        HWND hReport = nullptr;
        RunSheet(*object, page, {
            [&](ModalDriver&) {
                page.Press(IDC_MENU_PASTE);
                return true;
            },
            [&](ModalDriver&) {
                // Returning false makes the driver run this step again, so the script waits here
                // until the report is up and keeps its handle for the steps that follow.
                hReport = ThreadDialogOtherThan(page.hSheet);
                return hReport != nullptr;
            },
            [&](ModalDriver&) {
                EXPECT_FALSE(ModalDriver::StaticTexts(hReport).empty());
                EXPECT_TRUE(IsWindow(page.hSheet));
                EXPECT_EQ(TreeShape(page.hTree), L"A(B) C");
                PostMessageW(hReport, WM_COMMAND, IDOK, 0);
                return true;
            },
            [&](ModalDriver&) { return !IsWindow(hReport); },
            [&](ModalDriver&) {
                EXPECT_EQ(TreeShape(page.hTree), L"A(B) C");
                page.PressOk();
                return true;
            },
        });
        EXPECT_EQ(MenuShape(object->m_arrItems), L"A(B) C");
    }
}

// Paste leaves nothing selected: the move buttons then stand as their table
// has them for no selection (Up and "<<" on, Down and ">>" off).
TEST_F(MenuClipboardPageTest, PasteSetsTheMoveButtonsForNoSelection)
{
    ExtensionPtr object = NewExtension();
    // The pasted menu has the same shape as the old one, so a change in the buttons comes from the
    // lost selection and not from the items.
    object->m_arrItems = ParseMenu(L"A B C");
    GeneralPage page;
    RunSheet(*object, page, {
        [&](ModalDriver&) {
            page.Press(IDC_MENU_COPY);
            // B has a neighbour on both sides, so Down and ">>" start enabled, and finding them
            // off after Paste is a real change.
            EXPECT_TRUE(page.Select(L"B"));
            return true;
        },
        [&](ModalDriver&) {
            EXPECT_TRUE(page.IsEnabled(IDC_MENU_MOVE_DOWN));
            EXPECT_TRUE(page.IsEnabled(IDC_MENU_MOVE_RIGHT));
            page.Press(IDC_MENU_PASTE);
            return true;
        },
        [&](ModalDriver&) {
            EXPECT_EQ(TreeShape(page.hTree), L"A B C");
            EXPECT_EQ(SelectedNode(page.hTree), nullptr);
            EXPECT_TRUE(page.IsEnabled(IDC_MENU_MOVE_UP));
            EXPECT_TRUE(page.IsEnabled(IDC_MENU_MOVE_LEFT));
            EXPECT_FALSE(page.IsEnabled(IDC_MENU_MOVE_DOWN));
            EXPECT_FALSE(page.IsEnabled(IDC_MENU_MOVE_RIGHT));
            page.PressOk();
            return true;
        },
    });
}

} // namespace
