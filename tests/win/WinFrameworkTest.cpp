// The windowing layer on its own: a dialog of this program's resources with
// one control of every kind the framework wraps, run modally and driven
// from inside its modal loop (ModalDriver).
#include "ModalDriver.h"
#include "TestWindows.h"
#include "TestDialogIds.h"
#include "TestUtil.h"

#include "framework/win/Win.h"
#include "ui/IconIds.h"
#include "ui/PropertiesDlgIds.h"

#include <gtest/gtest.h>

#include <dlgs.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// A button that handles its own click: the parent's map never sees it.
class CReflectingButton : public CButton {
public:
    // Each click raises either this counter or the dialog's m_nReflectedSeenByParent, so the pair
    // tells which map took it.
    int m_nClicks = 0;

protected:
    void OnClicked() { ++m_nClicks; }
    DECLARE_MESSAGE_MAP()
};

// The reflected entry takes the BN_CLICKED that the button sends to its parent. CTestDialog has an
// ON_BN_CLICKED entry for the same control, so the two compete and the order of the lookup can be
// tested.
BEGIN_MESSAGE_MAP(CReflectingButton, CButton)
    ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

// A tree that refuses to collapse the item it guards, answering its own
// TVN_ITEMEXPANDING.
class CGuardedTree : public CTreeCtrl {
public:
    // While this is null nothing is refused, since a notification names a real item. The dialog
    // sets it once the root has its children and is open.
    HTREEITEM m_hGuarded = nullptr;
    int m_nRefused = 0;

protected:
    // A nonzero result tells the tree control to leave the item as it is, and 0 lets the change go
    // on. Only a collapse of the guarded item gets 1, so the same item can still be expanded.
    void OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult)
    {
        // NMTREEVIEWW begins with an NMHDR, which makes the cast valid for tree notifications.
        // itemNew names the item and action holds the direction.
        auto* pTree = reinterpret_cast<NMTREEVIEWW*>(pNMHDR);
        bool bRefuse = pTree->itemNew.hItem == m_hGuarded && (pTree->action & TVE_COLLAPSE);
        m_nRefused += bRefuse ? 1 : 0;
        *pResult = bRefuse ? 1 : 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CGuardedTree, CTreeCtrl)
    ON_NOTIFY_REFLECT(TVN_ITEMEXPANDING, OnItemExpanding)
END_MESSAGE_MAP()

constexpr UINT WM_TEST_PING = WM_APP + 1;
// Two separate messages, because each proves a different lookup: the first is found in the derived
// map, this one only in the base's map.
constexpr UINT WM_TEST_BASE_PING = WM_APP + 2;

// A base with a map entry of its own: derived maps go on to their bases.
class CTestDialogBase : public CDialog {
public:
    using CDialog::CDialog;

protected:
    // The fixed 77 can't be mistaken for OnPing's answers, which start at 1000, nor for the 0 of a
    // message that nobody handled.
    LRESULT OnBasePing(WPARAM, LPARAM) { return 77; }
    DECLARE_MESSAGE_MAP()
};

// CTestDialog's map has no entry for this message, so it gets here only by the link from the
// derived map to this one.
BEGIN_MESSAGE_MAP(CTestDialogBase, CDialog)
    ON_MESSAGE(WM_TEST_BASE_PING, OnBasePing)
END_MESSAGE_MAP()

class CTestDialog : public CTestDialogBase {
public:
    // Only the template id and the parent are passed on here. The window and its controls exist
    // while DoModal runs, so the control members can be used only from the driver's steps and the
    // handlers.
    explicit CTestDialog(CWnd* pParent = nullptr) : CTestDialogBase(IDD_TEST_DIALOG, pParent) {}

    // Exchanged members.
    CString m_strText = _T("Hello");
    int m_nNumber = 42;
    // Index from 0 into the entries Zero, One and Two, so 2 shows Two.
    int m_nList = 2;
    // Has to be set before DoModal, because the first exchange happens while the dialog opens.
    BOOL m_bListByString = FALSE; // exchange the list by text instead of by index
    CString m_strList;
    CString m_strCombo = _T("_self");
    int m_nCheck = BST_CHECKED;

    // Attached controls.
    CEdit m_edit;
    CSpinButtonCtrl m_spin;
    CComboBox m_list;
    CComboBox m_combo;
    CButton m_check;
    CReflectingButton m_reflected;
    CGuardedTree m_tree;

    // What the handlers saw.
    int m_nTextChanges = 0;
    int m_nListChanges = 0;
    int m_nPlainClicks = 0;
    // Expected to stay 0: a count here would mean that the parent's map was asked before the
    // button's own.
    int m_nReflectedSeenByParent = 0;
    int m_nThrows = 0;
    // Item texts in the order in which the selection notifications arrived, so that both the
    // number and the sequence can be checked.
    std::vector<CString> m_treeSelections;
    HTREEITEM m_hRoot = nullptr;

protected:
    // One routine serves both directions: pDX decides whether the members are loaded into the
    // controls or the controls are saved into the members. It runs when the dialog opens and again
    // on OK, but not on Cancel.
    void DoDataExchange(CDataExchange* pDX) override
    {
        CTestDialogBase::DoDataExchange(pDX);
        // Ties the member object to the control's window. The handlers and tests that work through
        // m_edit, m_list or m_tree depend on these calls.
        DDX_Control(pDX, IDC_TEST_TEXT, m_edit);
        DDX_Text(pDX, IDC_TEST_TEXT, m_strText);
        DDX_Text(pDX, IDC_TEST_NUMBER, m_nNumber);
        DDX_Control(pDX, IDC_TEST_SPIN, m_spin);
        DDX_Control(pDX, IDC_TEST_LIST, m_list);
        // Exactly one form of exchange runs for the list. Both would load the same control, and
        // the later one would overwrite the selection made by the first.
        if (m_bListByString)
            DDX_CBString(pDX, IDC_TEST_LIST, m_strList);
        else
            DDX_CBIndex(pDX, IDC_TEST_LIST, m_nList);
        DDX_Control(pDX, IDC_TEST_COMBO, m_combo);
        DDX_CBString(pDX, IDC_TEST_COMBO, m_strCombo);
        DDX_Control(pDX, IDC_TEST_CHECK, m_check);
        DDX_Check(pDX, IDC_TEST_CHECK, m_nCheck);
        DDX_Control(pDX, IDC_TEST_REFLECTED, m_reflected);
        DDX_Control(pDX, IDC_TEST_TREE, m_tree);
    }

    BOOL OnInitDialog() override
    {
        // The base call comes first because it runs the loading exchange, which attaches m_tree.
        // The inserts below need that window.
        CTestDialogBase::OnInitDialog();
        m_hRoot = m_tree.InsertItem(L"Root");
        m_tree.InsertItem(L"A", m_hRoot);
        m_tree.InsertItem(L"B", m_hRoot);
        // The root must be open for the arrow key test: Left on an open item asks for a collapse,
        // while on a closed item it would only move towards the parent.
        m_tree.Expand(m_hRoot, TVE_EXPAND);
        m_tree.m_hGuarded = m_hRoot;
        // TRUE leaves the choice of the first focused control to the dialog manager.
        return TRUE;
    }

    void OnTextChange() { ++m_nTextChanges; }
    void OnListChange() { ++m_nListChanges; }
    void OnPlain() { ++m_nPlainClicks; }
    void OnReflectedSeenByParent() { ++m_nReflectedSeenByParent; }
    void OnThrow()
    {
        // Counted before the throw, since nothing after it runs. The count shows that the handler
        // was reached and that it ran just once.
        ++m_nThrows;
        // The test expects this cause to appear in the message box as "The record ends early."
        AfxThrowArchiveException(CArchiveException::endOfFile, 5);
    }
    void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
    {
        auto* pTree = reinterpret_cast<NMTREEVIEWW*>(pNMHDR);
        // TVN_SELCHANGED passes the item's handle but not its text, so the text is fetched from
        // the attached tree.
        m_treeSelections.push_back(m_tree.GetItemText(pTree->itemNew.hItem));
        *pResult = 0;
    }
    // Adds wParam to 1000, so a ping with 5 answers 1005. That proves both that the entry was
    // found and that the parameter arrived intact.
    LRESULT OnPing(WPARAM wParam, LPARAM) { return static_cast<LRESULT>(1000 + wParam); }

    DECLARE_MESSAGE_MAP()
};

// Naming CTestDialogBase as the base class is what links the two maps. With CDialog here,
// WM_TEST_BASE_PING would find no handler.
BEGIN_MESSAGE_MAP(CTestDialog, CTestDialogBase)
    ON_EN_CHANGE(IDC_TEST_TEXT, OnTextChange)
    ON_CBN_SELCHANGE(IDC_TEST_LIST, OnListChange)
    ON_BN_CLICKED(IDC_TEST_PLAIN, OnPlain)
    ON_BN_CLICKED(IDC_TEST_REFLECTED, OnReflectedSeenByParent)
    ON_BN_CLICKED(IDC_TEST_THROW, OnThrow)
    ON_NOTIFY(TVN_SELCHANGED, IDC_TEST_TREE, OnTreeSelChanged)
    ON_MESSAGE(WM_TEST_PING, OnPing)
END_MESSAGE_MAP()

std::wstring ComboItem(HWND hCombo, int nIndex)
{
    // CB_GETLBTEXT isn't told the size of the buffer, so this helper suits only entries shorter
    // than 256 characters. An index out of range writes nothing and gives an empty string, because
    // the buffer starts zeroed.
    wchar_t text[256] = {};
    SendMessageW(hCombo, CB_GETLBTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(text));
    return text;
}

// Waits until dialog is the active dialog again (a message box has gone).
ModalDriver::Step WaitForTop(HWND& hDialog)
{
    // The handle is captured by reference because the list of steps is built before the first step
    // fills it in. A copy would stay null and the wait would never end. The caller's variable must
    // therefore outlive the driver's run.
    return [&hDialog](ModalDriver& d) { return hDialog && d.Top() == hDialog; };
}

TEST(DialogTest, LoadsMembersIntoControlsAndSavesThemOnOk)
{
    CTestDialog dialog;
    HWND hDialog = nullptr;
    // The driver has to exist before DoModal, which doesn't return until the dialog closes. A step
    // returns false while what it waits for isn't there yet, and true once it has done its work.
    ModalDriver driver({
        [&](ModalDriver& d) {
            hDialog = d.Top();
            if (!hDialog)
                return false;
            // The window on top must be the one that the object under test holds, not some other
            // dialog.
            EXPECT_EQ(hDialog, dialog.m_hWnd);
            EXPECT_EQ(ModalDriver::Text(GetDlgItem(hDialog, IDC_TEST_TEXT)), L"Hello");
            EXPECT_EQ(ModalDriver::Text(GetDlgItem(hDialog, IDC_TEST_NUMBER)), L"42");
            HWND hList = GetDlgItem(hDialog, IDC_TEST_LIST);
            // Three entries are there although the test added none: they come with the dialog's
            // resources.
            EXPECT_EQ(SendMessageW(hList, CB_GETCOUNT, 0, 0), 3);
            EXPECT_EQ(ComboItem(hList, 0), L"Zero");
            EXPECT_EQ(ComboItem(hList, 2), L"Two");
            EXPECT_EQ(SendMessageW(hList, CB_GETCURSEL, 0, 0), 2);
            HWND hCombo = GetDlgItem(hDialog, IDC_TEST_COMBO);
            EXPECT_EQ(ModalDriver::Text(hCombo), L"_self");
            // Loading by text also selects the matching entry, so "_self" gives index 1 and not
            // just the same characters in the edit part.
            EXPECT_EQ(SendMessageW(hCombo, CB_GETCURSEL, 0, 0), 1);
            EXPECT_EQ(SendMessageW(GetDlgItem(hDialog, IDC_TEST_CHECK), BM_GETCHECK, 0, 0), BST_CHECKED);
            // The controls named by DDX_Control are the members, attached.
            EXPECT_EQ(CWnd::FromHandlePermanent(hList), &dialog.m_list);
            // Comparing addresses shows that the derived CGuardedTree itself is attached, which
            // its reflected handler needs.
            EXPECT_EQ(CWnd::FromHandlePermanent(GetDlgItem(hDialog, IDC_TEST_TREE)), &dialog.m_tree);

            ModalDriver::SetText(hDialog, IDC_TEST_TEXT, L"World");
            // The blanks belong to the test: the integer rule skips them on both sides and reads
            // -17.
            ModalDriver::SetText(hDialog, IDC_TEST_NUMBER, L" -17 ");
            SendMessageW(hList, CB_SETCURSEL, 0, 0);
            SetWindowTextW(hCombo, L"frame1");
            SendMessageW(GetDlgItem(hDialog, IDC_TEST_CHECK), BM_SETCHECK, BST_UNCHECKED, 0);
            // The command comes last, because OK reads whatever the controls hold at the moment it
            // is handled.
            ModalDriver::PostCommand(hDialog, IDOK);
            return true;
        },
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Guards against a hollow pass: if the dialog had closed before the step was done, the checks
    // inside it would never have run.
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(dialog.m_strText, _T("World"));
    EXPECT_EQ(dialog.m_nNumber, -17);
    EXPECT_EQ(dialog.m_nList, 0);
    EXPECT_EQ(dialog.m_strCombo, _T("frame1"));
    EXPECT_EQ(dialog.m_nCheck, BST_UNCHECKED);
    // The window is gone and the objects are detached from it.
    EXPECT_FALSE(IsWindow(hDialog));
    // The same CTestDialog object outlives its window, so a handle left behind here would point to
    // a window that no longer exists.
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(dialog.m_list.m_hWnd, nullptr);
}

TEST(DialogTest, CancelSavesNothing)
{
    CTestDialog dialog;
    ModalDriver driver({
        [&](ModalDriver& d) {
            HWND hDialog = d.Top();
            if (!hDialog)
                return false;
            ModalDriver::SetText(hDialog, IDC_TEST_TEXT, L"World");
            // This text would be refused on OK with a message box. Cancel must skip the exchange
            // altogether, so no box may appear and the next command closes the dialog.
            ModalDriver::SetText(hDialog, IDC_TEST_NUMBER, L"abc");
            ModalDriver::PostCommand(hDialog, IDCANCEL);
            return true;
        },
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(dialog.m_strText, _T("Hello"));
    // The number would still be 42 after a refused exchange too; the text above is the one that a
    // partial save would have changed.
    EXPECT_EQ(dialog.m_nNumber, 42);
}

// Loading by string has three outcomes: an exact entry, an entry that only begins with the string,
// and none. The table follows each through the list and the editable combo box, and then through
// the save on OK.
TEST(DialogTest, ComboStringsByTextAndByPrefix)
{
    struct Case {
        BOOL bListByString;
        const wchar_t* pszList;    // loaded into the drop-down list
        const wchar_t* pszCombo;   // loaded into the editable combo box
        // The value of CB_GETCURSEL, where -1 (CB_ERR) means that nothing is selected.
        int nListSelection;        // what the list shows then
        const wchar_t* pszComboText;
        const wchar_t* pszListSaved; // what OK reads back
    };
    const Case cases[] = {
        {TRUE, L"One", L"_self", 1, L"_self", L"One"},
        {TRUE, L"t", L"_b", 2, L"_blank", L"Two"},     // the first entry that begins with it, any case
        {TRUE, L"None", L"main", -1, L"main", L""},    // no entry: the list keeps no selection
    };
    for (const Case& c : cases) {
        // Names the failing row in the output, because the checks are the same lines for each
        // case.
        SCOPED_TRACE(WideToUtf8(CString(c.pszList)));
        CTestDialog dialog;
        dialog.m_bListByString = c.bListByString;
        dialog.m_strList = c.pszList;
        dialog.m_strCombo = c.pszCombo;
        ModalDriver driver({
            [&](ModalDriver& d) {
                HWND hDialog = d.Top();
                if (!hDialog)
                    return false;
                EXPECT_EQ(SendDlgItemMessageW(hDialog, IDC_TEST_LIST, CB_GETCURSEL, 0, 0), c.nListSelection);
                EXPECT_EQ(ModalDriver::Text(GetDlgItem(hDialog, IDC_TEST_COMBO)), c.pszComboText);
                ModalDriver::PostCommand(hDialog, IDOK);
                return true;
            },
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        // The saved text is the selected entry's, not the one loaded: "t" selects entry 2 and
        // comes back as "Two". "None" begins no entry, so the selection is -1 and the member
        // becomes empty.
        EXPECT_EQ(dialog.m_strList, c.pszListSaved);
        // The editable box differs when nothing matches: "_b" is completed to "_blank", but "main"
        // stays as free text and is saved unchanged.
        EXPECT_EQ(dialog.m_strCombo, c.pszComboText);
    }
}

// Accepted are decimal digits with an optional sign and blanks or tabs around them, as long as the
// value fits an int. Rejected are empty or blank text, a sign alone, blanks between digits, and
// any trailing characters, which rules out hexadecimal and fractions.
TEST(DataExchangeTest, IntegerRule)
{
    struct Case {
        const wchar_t* pszText;
        BOOL bAccepted;
        int nValue;
    };
    // The limits are tested on both sides: -2147483648 is INT_MIN and passes, while 2147483648 is
    // one above INT_MAX and fails. The twenty digit number wouldn't fit 64 bits either.
    const Case cases[] = {
        {L"0", TRUE, 0},
        {L"150", TRUE, 150},
        {L"  7  ", TRUE, 7},
        {L"+3", TRUE, 3},
        {L"-2147483648", TRUE, INT_MIN},
        {L"2147483647", TRUE, INT_MAX},
        {L"\t12\t", TRUE, 12},
        {L"", FALSE, 0},
        {L"   ", FALSE, 0},
        {L"abc", FALSE, 0},
        {L"12x", FALSE, 0},
        {L"1 2", FALSE, 0},
        {L"0x10", FALSE, 0},
        {L"-", FALSE, 0},
        {L"2147483648", FALSE, 0},
        {L"-2147483649", FALSE, 0},
        {L"99999999999999999999", FALSE, 0},
        {L"1.5", FALSE, 0},
    };
    for (const Case& c : cases) {
        // No accepted row yields -99, so this value surviving the call proves that the output
        // wasn't touched.
        int nValue = -99;
        EXPECT_EQ(AfxParseInteger(c.pszText, nValue), c.bAccepted) << WideToUtf8(CString(c.pszText));
        // A refused text must leave the output alone and not set it to 0, otherwise a bad entry
        // would look like a typed zero.
        EXPECT_EQ(nValue, c.bAccepted ? c.nValue : -99) << WideToUtf8(CString(c.pszText));
    }
}

// The steps follow a failed save from end to end: OK with a bad number, the message box, the
// return to the dialog, then a corrected number and a second OK that closes it.
TEST(DataExchangeTest, NonIntegerShowsTheMessageKeepsTheDialogAndFocusesTheEdit)
{
    // One text of each kind: letters, nothing at all, and digits that overflow an int by one.
    for (const wchar_t* pszBad : {L"abc", L"", L"2147483648"}) {
        SCOPED_TRACE(WideToUtf8(CString(pszBad)));
        CTestDialog dialog;
        HWND hDialog = nullptr;
        std::wstring message;
        ModalDriver driver({
            [&](ModalDriver& d) {
                hDialog = d.Top();
                if (!hDialog)
                    return false;
                ModalDriver::SetText(hDialog, IDC_TEST_NUMBER, pszBad);
                // Handling this command opens the message box, which runs a loop of its own. The
                // next two steps do their work while the dialog is still in the middle of its OK.
                ModalDriver::PostCommand(hDialog, IDOK);
                return true;
            },
            [&](ModalDriver& d) {
                HWND hBox = d.Top();
                // The box takes a moment to appear. Until then the top window is none or still the
                // dialog, and in both cases the step has to be tried again.
                if (!hBox || hBox == hDialog)
                    return false;
                message = ModalDriver::StaticTexts(hBox);
                EXPECT_EQ(ModalDriver::Text(hBox), std::wstring(AfxGetAppName().GetString()));
                // Posted and not sent, so that this step returns to the box's loop before the box
                // closes.
                PostMessageW(hBox, WM_COMMAND, IDOK, 0);
                return true;
            },
            WaitForTop(hDialog),
            [&](ModalDriver& d) {
                HWND hNumber = GetDlgItem(hDialog, IDC_TEST_NUMBER);
                // The focus must be back on the field that failed, not on the OK button that
                // started the save.
                EXPECT_EQ(d.LastFocus(), hNumber);
                DWORD dwStart = 0, dwEnd = 0;
                SendMessageW(hNumber, EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
                EXPECT_EQ(dwStart, 0u);
                // The whole text is selected, so that typing replaces it: 0 to 3 for "abc", 0 to
                // 10 for "2147483648", and 0 to 0 for the empty text.
                EXPECT_EQ(dwEnd, static_cast<DWORD>(wcslen(pszBad)));
                ModalDriver::SetText(hDialog, IDC_TEST_NUMBER, L"8");
                ModalDriver::PostCommand(hDialog, IDOK);
                return true;
            },
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(message, L"Please enter an integer.");
        // 8 and not the initial 42: the second OK ran the exchange afresh after the failed one.
        EXPECT_EQ(dialog.m_nNumber, 8);
    }
}

TEST(MessageMapTest, NotificationsReachTheirNamedHandlers)
{
    CTestDialog dialog;
    // Replaced by the first step. The value -1 would make the comparison below expect 0 changes if
    // the step never ran.
    int nTextChangesAtStart = -1;
    ModalDriver driver({
        [&](ModalDriver& d) {
            HWND hDialog = d.Top();
            if (!hDialog)
                return false;
            // Loading the members into the controls can raise EN_CHANGE by itself, so changes are
            // counted from here and not from 0.
            nTextChangesAtStart = dialog.m_nTextChanges;
            ModalDriver::SetText(hDialog, IDC_TEST_TEXT, L"typed");
            // A user's arrow key in the drop-down list changes the selection.
            SendDlgItemMessageW(hDialog, IDC_TEST_LIST, CB_SETCURSEL, 0, 0);
            // CB_SETCURSEL sends no CBN_SELCHANGE, so only this key is counted. Starting at entry
            // 0 leaves Down an entry to move to; at the last one nothing would change.
            SendDlgItemMessageW(hDialog, IDC_TEST_LIST, WM_KEYDOWN, VK_DOWN, 0);
            SendDlgItemMessageW(hDialog, IDC_TEST_PLAIN, BM_CLICK, 0, 0);
            // Both the button and the dialog have an entry for this click, and only the button's
            // may run.
            SendDlgItemMessageW(hDialog, IDC_TEST_REFLECTED, BM_CLICK, 0, 0);
            HTREEITEM hA = dialog.m_tree.GetChildItem(dialog.m_hRoot);
            // Each of the three SelectItem calls has to move the selection, because selecting the
            // selected item again sends no TVN_SELCHANGED. The order A, B, Root is checked below.
            dialog.m_tree.SelectItem(hA);
            dialog.m_tree.SelectItem(dialog.m_tree.GetNextSiblingItem(hA));
            // The keyboard's collapse of the guarded item is refused by the
            // tree's own reflected handler.
            dialog.m_tree.SelectItem(dialog.m_hRoot);
            // A key is needed here: the root has been expanded by the program once already, and
            // after that TVM_EXPAND no longer sends TVN_ITEMEXPANDING, so the guard wouldn't be
            // asked.
            SendDlgItemMessageW(hDialog, IDC_TEST_TREE, WM_KEYDOWN, VK_LEFT, 0);
            EXPECT_EQ(SendMessageW(hDialog, WM_TEST_PING, 5, 0), 1005);
            // The lookup fails in CTestDialog's map and goes on to CTestDialogBase's, whose
            // handler answers 77.
            EXPECT_EQ(SendMessageW(hDialog, WM_TEST_BASE_PING, 0, 0), 77);
            ModalDriver::PostCommand(hDialog, IDCANCEL);
            return true;
        },
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Finished());
    // Setting the text once must raise the count by exactly one, whatever it was after loading.
    EXPECT_EQ(dialog.m_nTextChanges, nTextChangesAtStart + 1);
    EXPECT_EQ(dialog.m_nListChanges, 1);
    EXPECT_EQ(dialog.m_nList, 2); // Cancel: the member keeps its value
    EXPECT_EQ(dialog.m_nPlainClicks, 1);
    EXPECT_EQ(dialog.m_reflected.m_nClicks, 1);
    EXPECT_EQ(dialog.m_nReflectedSeenByParent, 0);
    // An assertion and not an expectation, because the lines below index into the vector and
    // mustn't run if it is shorter.
    ASSERT_EQ(dialog.m_treeSelections.size(), 3u);
    EXPECT_EQ(dialog.m_treeSelections[0], _T("A"));
    EXPECT_EQ(dialog.m_treeSelections[1], _T("B"));
    EXPECT_EQ(dialog.m_treeSelections[2], _T("Root"));
    EXPECT_EQ(dialog.m_tree.m_nRefused, 1);
}

// The exception must not leave the modal loop: it is caught around the handler, shown in a box
// with the application's name as caption, and the dialog goes on with its next message.
TEST(MessageMapTest, ExceptionInAHandlerIsReportedAndTheDialogLivesOn)
{
    CTestDialog dialog;
    HWND hDialog = nullptr;
    std::wstring message;
    std::wstring caption;
    ModalDriver driver({
        [&](ModalDriver& d) {
            hDialog = d.Top();
            if (!hDialog)
                return false;
            // BN_CLICKED is 0, so a plain command with the button's id reaches the same map entry
            // as a click would.
            ModalDriver::PostCommand(hDialog, IDC_TEST_THROW);
            return true;
        },
        [&](ModalDriver& d) {
            HWND hBox = d.Top();
            if (!hBox || hBox == hDialog)
                return false;
            message = ModalDriver::StaticTexts(hBox);
            caption = ModalDriver::Text(hBox);
            PostMessageW(hBox, WM_COMMAND, IDOK, 0);
            return true;
        },
        WaitForTop(hDialog),
        [&](ModalDriver&) {
            // Still there and still dispatching.
            EXPECT_TRUE(IsWindow(hDialog));
            // A direct reply shows that the message map still works after the exception; the click
            // on the next line checks the way through a control.
            EXPECT_EQ(SendMessageW(hDialog, WM_TEST_PING, 1, 0), 1001);
            SendDlgItemMessageW(hDialog, IDC_TEST_PLAIN, BM_CLICK, 0, 0);
            ModalDriver::PostCommand(hDialog, IDOK);
            return true;
        },
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(driver.Finished());
    // Exactly one run: the message whose handler threw isn't delivered again after the report.
    EXPECT_EQ(dialog.m_nThrows, 1);
    EXPECT_EQ(dialog.m_nPlainClicks, 1);
    EXPECT_EQ(message, L"The record ends early.");
    EXPECT_EQ(caption, std::wstring(AfxGetAppName().GetString()));
}

TEST(DialogTest, OwnerIsDisabledWhileTheDialogRuns)
{
    HostWindow host(10, 10, 200, 100);
    ASSERT_NE(host.m_hWnd, nullptr);
    // Nobody has attached an object to the host's window, so FromHandle supplies a temporary one
    // that serves only to name the owner.
    CTestDialog dialog(CWnd::FromHandle(host.m_hWnd));
    ModalDriver driver({
        [&](ModalDriver& d) {
            HWND hDialog = d.Top();
            if (!hDialog)
                return false;
            EXPECT_EQ(GetWindow(hDialog, GW_OWNER), host.m_hWnd);
            // Disabling the owner is what makes the dialog modal towards it, since a disabled
            // window gets no mouse or keyboard input.
            EXPECT_FALSE(IsWindowEnabled(host.m_hWnd));
            ModalDriver::PostCommand(hDialog, IDCANCEL);
            return true;
        },
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Finished());
    // It must be enabled again once DoModal returns, or the owner would no longer take any input.
    EXPECT_TRUE(IsWindowEnabled(host.m_hWnd));
}

TEST(ControlsTest, WrappersDriveTheLiveControls)
{
    // Has to be loaded before the icons are asked for and must stay loaded until the step has run,
    // because they are found in this module's resources.
    LoadedModule module;
    ASSERT_NE(module.m_hModule, nullptr);
    CTestDialog dialog;
    // Everything happens in one step because the wrappers need live controls. The expected indexes
    // and counts build on each other, so a new check in the middle can shift the ones after it.
    ModalDriver driver({
        [&](ModalDriver& d) {
            if (!d.Top())
                return false;
            // Combo box.
            CComboBox& list = dialog.m_list;
            EXPECT_EQ(list.AddString(L"Three"), 3);
            // The list now reads Minus, Zero, One, Two, Three, so each original entry has moved up
            // by one.
            EXPECT_EQ(list.InsertString(0, L"Minus"), 0);
            EXPECT_EQ(list.GetCount(), 5);
            // A start of -1 searches from the first entry. Case is ignored, so "two" finds Two,
            // now at index 3.
            EXPECT_EQ(list.FindStringExact(-1, L"two"), 3);
            // A search by prefix: "th" passes over Two and stops at Three, index 4.
            EXPECT_EQ(list.FindString(-1, L"th"), 4);
            EXPECT_EQ(list.SelectString(-1, L"on"), 2);
            EXPECT_EQ(list.GetCurSel(), 2);
            EXPECT_EQ(list.GetLBText(2), _T("One"));
            // An index beyond the end gives an empty string and no failure that the caller would
            // have to handle.
            EXPECT_EQ(list.GetLBText(9), _T(""));
            EXPECT_EQ(list.SetItemData(4, 0xABCD), 1);
            EXPECT_EQ(list.GetItemData(4), 0xABCDu);
            // The result is the number of entries left, 4. The others move down again, which puts
            // Zero back at index 0.
            EXPECT_EQ(list.DeleteString(0), 4);
            EXPECT_EQ(list.GetLBText(0), _T("Zero"));

            // Tree with images from the module's resources.
            CTreeCtrl& tree = dialog.m_tree;
            CImageList images;
            EXPECT_TRUE(images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1));
            HICON hRootIcon = AfxLoadIcon(IDI_MENU_ROOT, 16, 16);
            HICON hItemIcon = AfxLoadIcon(IDI_MENU_ITEM, 16, 16);
            EXPECT_EQ(images.Add(hRootIcon), 0);
            EXPECT_EQ(images.Add(hItemIcon), 1);
            // The image list keeps its own copy of each picture, so the icons, which belong to the
            // caller, can be destroyed at once.
            DestroyIcon(hRootIcon);
            DestroyIcon(hItemIcon);
            EXPECT_EQ(images.GetImageCount(), 2);
            tree.SetImageList(&images, TVSIL_NORMAL);
            EXPECT_EQ(tree.GetImageList(TVSIL_NORMAL), images.GetSafeHandle());

            HTREEITEM hRoot = tree.GetRootItem();
            EXPECT_EQ(hRoot, dialog.m_hRoot);
            HTREEITEM hA = tree.GetChildItem(hRoot);
            HTREEITEM hB = tree.GetNextSiblingItem(hA);
            EXPECT_EQ(tree.GetPrevSiblingItem(hB), hA);
            EXPECT_EQ(tree.GetParentItem(hB), hRoot);
            EXPECT_EQ(tree.GetNextSiblingItem(hB), nullptr);
            // Image 1, the item icon, is used both for the normal and for the selected state. The
            // new item is a child of A, which counts below when A is deleted.
            HTREEITEM hC = tree.InsertItem(L"C", 1, 1, hA);
            EXPECT_TRUE(tree.ItemHasChildren(hA));
            EXPECT_FALSE(tree.ItemHasChildren(hB));
            EXPECT_TRUE(tree.SetItemData(hC, 0x1234));
            EXPECT_EQ(tree.GetItemData(hC), 0x1234u);
            int nImage = -1, nSelected = -1;
            EXPECT_TRUE(tree.GetItemImage(hC, nImage, nSelected));
            EXPECT_EQ(nImage, 1);
            EXPECT_EQ(nSelected, 1);
            CString strLong(L'x', 700); // longer than the first buffer the wrapper tries
            EXPECT_TRUE(tree.SetItemText(hC, strLong));
            EXPECT_EQ(tree.GetItemText(hC), strLong);
            // Works only because C was inserted: an item without children can't be expanded.
            tree.Expand(hA, TVE_EXPAND);
            EXPECT_EQ(tree.GetItemState(hA, TVIS_EXPANDED), static_cast<UINT>(TVIS_EXPANDED));
            // Root, A, B and C.
            EXPECT_EQ(tree.GetCount(), 4u);
            // Deleting an item takes its children along, so C goes with A, and Root and B remain.
            // Neither hA nor hC may be used after this.
            EXPECT_TRUE(tree.DeleteItem(hA));
            EXPECT_EQ(tree.GetCount(), 2u);
            // The tree doesn't own the list. It is detached here because images is a local object
            // and ends with this step, while the tree lives on until the dialog closes.
            tree.SetImageList(nullptr, TVSIL_NORMAL);

            // Spin control with its buddy.
            CSpinButtonCtrl& spin = dialog.m_spin;
            // Comparing pointers is enough, because the framework hands out the same object for
            // the same window handle.
            EXPECT_EQ(spin.GetBuddy(), dialog.GetDlgItem(IDC_TEST_NUMBER));
            // The range comes first: an up-down control starts with one that ends at 100, and 123
            // would be cut down to it.
            spin.SetRange32(0, 500);
            int nLower = -1, nUpper = -1;
            spin.GetRange32(nLower, nUpper);
            EXPECT_EQ(nLower, 0);
            EXPECT_EQ(nUpper, 500);
            spin.SetPos(123);
            // The position is written through to the buddy edit, so the number shows up as text in
            // another control.
            EXPECT_EQ(dialog.GetDlgItemText(IDC_TEST_NUMBER), _T("123"));
            // Starts as TRUE, so that a call that doesn't write the flag at all is noticed.
            BOOL bError = TRUE;
            EXPECT_EQ(spin.GetPos(&bError), 123);
            EXPECT_FALSE(bError);

            // Edit and button.
            dialog.m_edit.SetWindowText(L"abcdef");
            // Positions lie between characters: 1 to 4 selects "bcd".
            dialog.m_edit.SetSel(1, 4);
            int nStart = -1, nEnd = -1;
            dialog.m_edit.GetSel(nStart, nEnd);
            EXPECT_EQ(nStart, 1);
            EXPECT_EQ(nEnd, 4);
            dialog.m_check.SetCheck(BST_UNCHECKED);
            EXPECT_EQ(dialog.m_check.GetCheck(), BST_UNCHECKED);

            ModalDriver::PostCommand(d.Top(), IDCANCEL);
            return true;
        },
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Finished());
}

// --- property sheets -------------------------------------------------------------

class CTextPage : public CPropertyPage {
public:
    CTextPage() : CPropertyPage(IDD_TEST_PAGE_ONE) {}
    CString m_strText = _T("first");
    int m_nHelp = 0;
    int m_nApplied = 0;
    int m_nReset = 0;

protected:
    // Typing "throw" makes the handler fail.
    void OnTextChange()
    {
        // Runs for each change of the text, including one made by the program. The comparison is
        // exact, so "thro" passes and only the fifth letter triggers the failure.
        if (GetDlgItemText(IDC_PAGE_TEXT) == _T("throw"))
            AfxThrowMemoryException();
    }
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_PAGE_TEXT, m_strText); }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        // The sheet's Help button arrives as a PSN_HELP notification to the active page. It is
        // only counted here, and the base still gets it for its own handling.
        if (reinterpret_cast<NMHDR*>(lParam)->code == PSN_HELP)
            ++m_nHelp;
        return CPropertyPage::OnNotify(wParam, lParam, pResult);
    }
    void OnOK() override
    {
        // Counts how often the sheet applied this page, which happens only after the exchange has
        // succeeded.
        ++m_nApplied;
        CPropertyPage::OnOK();
    }
    void OnCancel() override
    {
        // The counterpart for a sheet that is closed without OK.
        ++m_nReset;
        CPropertyPage::OnCancel();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTextPage, CPropertyPage)
    ON_EN_CHANGE(IDC_PAGE_TEXT, OnTextChange)
END_MESSAGE_MAP()

class CNumberPage : public CPropertyPage {
public:
    CNumberPage() : CPropertyPage(IDD_TEST_PAGE_TWO) {}
    int m_nNumber = 5;
    int m_nApplied = 0;

protected:
    // Uses the same integer rule as the dialog, so a text such as "x" keeps the sheet open on this
    // page.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_PAGE_NUMBER, m_nNumber); }
    void OnOK() override { ++m_nApplied; }
};

// Keeps a sheet and its two pages together. The sheet is given only pointers to the pages, so they
// have to live as long as it runs, which being members of one object ensures.
struct TestSheet {
    TestSheet() : sheet(L"Sheet test", nullptr, 0)
    {
        // These flags must be set before DoModal, when the sheet is built from them. Help needs
        // the flag on the sheet and on the page, while PSH_NOAPPLYNOW removes the Apply button.
        sheet.m_psh.dwFlags |= PSH_HASHELP | PSH_NOAPPLYNOW;
        one.m_psp.dwFlags |= PSP_HASHELP;
        two.m_psp.dwFlags |= PSP_HASHELP;
        // The order of adding sets the page indexes: one is 0 and opens first, two is 1.
        sheet.AddPage(&one);
        sheet.AddPage(&two);
    }
    CPropertySheet sheet;
    CTextPage one;
    CNumberPage two;
};

constexpr int kApplyButton = 0x3021; // the sheet's Apply button

// Page one is changed and left, page two fails and is corrected, and only then are both applied.
// Help is pressed on the way to check that it reaches the active page.
TEST(PropertySheetTest, OkExchangesAndAppliesEveryCreatedPage)
{
    TestSheet t;
    HWND hSheet = nullptr;
    std::wstring message;
    ModalDriver driver({
        [&](ModalDriver& d) {
            hSheet = d.Top();
            // The sheet's window can exist before its first page does, and the checks below need
            // both.
            if (!hSheet || !ModalDriver::CurrentPage(hSheet))
                return false;
            EXPECT_EQ(hSheet, t.sheet.m_hWnd);
            EXPECT_EQ(ModalDriver::Text(hSheet), L"Sheet test");
            HWND hHelp = GetDlgItem(hSheet, IDHELP);
            EXPECT_TRUE(hHelp && IsWindowVisible(hHelp));
            HWND hApply = GetDlgItem(hSheet, kApplyButton);
            // Accepts either a missing button or a hidden one.
            EXPECT_FALSE(hApply && IsWindowVisible(hApply));
            EXPECT_EQ(t.sheet.GetActivePage(), &t.one);
            EXPECT_EQ(ModalDriver::Text(GetDlgItem(ModalDriver::CurrentPage(hSheet), IDC_PAGE_TEXT)), L"first");
            ModalDriver::PressSheetButton(hSheet, PSBTN_HELP);
            return true;
        },
        [&](ModalDriver&) {
            // The Help button is handled outside the step that pressed it, so this step waits
            // until the page has counted it.
            if (t.one.m_nHelp == 0)
                return false;
            ModalDriver::SetText(ModalDriver::CurrentPage(hSheet), IDC_PAGE_TEXT, L"second");
            // Switching pages runs the save exchange of the page being left. It succeeds here,
            // otherwise the sheet would stay on page one.
            EXPECT_TRUE(t.sheet.SetActivePage(1));
            EXPECT_EQ(t.one.m_strText, _T("second")); // saved when the page was left
            EXPECT_EQ(t.sheet.GetActivePage(), &t.two);
            ModalDriver::SetText(ModalDriver::CurrentPage(hSheet), IDC_PAGE_NUMBER, L"x");
            ModalDriver::PressSheetButton(hSheet, PSBTN_OK);
            return true;
        },
        [&](ModalDriver& d) {
            HWND hBox = d.Top();
            if (!hBox || hBox == hSheet)
                return false;
            message = ModalDriver::StaticTexts(hBox);
            PostMessageW(hBox, WM_COMMAND, IDOK, 0);
            return true;
        },
        WaitForTop(hSheet),
        [&](ModalDriver&) {
            // The failed exchange kept the sheet open on its page.
            EXPECT_EQ(t.sheet.GetActivePage(), &t.two);
            // The active page must pass its exchange before any page is applied, so the failure on
            // page two holds back page one as well.
            EXPECT_EQ(t.one.m_nApplied, 0);
            ModalDriver::SetText(ModalDriver::CurrentPage(hSheet), IDC_PAGE_NUMBER, L"12");
            ModalDriver::PressSheetButton(hSheet, PSBTN_OK);
            return true;
        },
    });
    EXPECT_EQ(t.sheet.DoModal(), IDOK);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(message, L"Please enter an integer.");
    EXPECT_EQ(t.one.m_nHelp, 1);
    EXPECT_EQ(t.one.m_strText, _T("second"));
    EXPECT_EQ(t.two.m_nNumber, 12);
    // One each, although OK was pressed twice: the refused press applied nothing.
    EXPECT_EQ(t.one.m_nApplied, 1);
    EXPECT_EQ(t.two.m_nApplied, 1);
    EXPECT_EQ(t.sheet.m_hWnd, nullptr);
}

// A page gets its window when it is first shown. Page two has no controls to read here, so its
// member keeps the initial 5 and its OnOK isn't called.
TEST(PropertySheetTest, APageNeverOpenedIsNeitherExchangedNorApplied)
{
    TestSheet t;
    ModalDriver driver({
        [&](ModalDriver& d) {
            HWND hSheet = d.Top();
            if (!hSheet || !ModalDriver::CurrentPage(hSheet))
                return false;
            ModalDriver::PressSheetButton(hSheet, PSBTN_OK);
            return true;
        },
    });
    EXPECT_EQ(t.sheet.DoModal(), IDOK);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(t.one.m_nApplied, 1);
    EXPECT_EQ(t.two.m_nApplied, 0);
    EXPECT_EQ(t.two.m_nNumber, 5);
}

TEST(PropertySheetTest, CancelAndTheCloseBoxChangeNothing)
{
    // Both ways of closing have to end alike, with IDCANCEL and one reset of the created page.
    for (bool bCloseBox : {false, true}) {
        SCOPED_TRACE(bCloseBox ? "close box" : "Cancel");
        TestSheet t;
        ModalDriver driver({
            [&](ModalDriver& d) {
                HWND hSheet = d.Top();
                if (!hSheet || !ModalDriver::CurrentPage(hSheet))
                    return false;
                // Changes the control only. The member would follow on a save exchange, which
                // neither way of closing may run.
                ModalDriver::SetText(ModalDriver::CurrentPage(hSheet), IDC_PAGE_TEXT, L"changed");
                if (bCloseBox)
                    PostMessageW(hSheet, WM_SYSCOMMAND, SC_CLOSE, 0);
                else
                    ModalDriver::PressSheetButton(hSheet, PSBTN_CANCEL);
                return true;
            },
        });
        EXPECT_EQ(t.sheet.DoModal(), IDCANCEL);
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(t.one.m_strText, _T("first"));
        EXPECT_EQ(t.one.m_nApplied, 0);
        // The page does hear about the cancel, exactly once, even though nothing is saved.
        EXPECT_EQ(t.one.m_nReset, 1);
    }
}

TEST(PropertySheetTest, ExceptionInAPageHandlerIsReportedAndTheSheetStaysOpen)
{
    TestSheet t;
    HWND hSheet = nullptr;
    std::wstring message;
    ModalDriver driver({
        [&](ModalDriver& d) {
            hSheet = d.Top();
            if (!hSheet || !ModalDriver::CurrentPage(hSheet))
                return false;
            HWND hEdit = GetDlgItem(ModalDriver::CurrentPage(hSheet), IDC_PAGE_TEXT);
            // Raises EN_CHANGE from within this step, but "thro" doesn't match yet, so the handler
            // returns normally.
            SetWindowTextW(hEdit, L"thro");
            // Puts the caret behind the fourth character, so that the posted letter is appended
            // and completes "throw".
            SendMessageW(hEdit, EM_SETSEL, 4, 4);
            // Typed, so that the failing handler runs in the sheet's loop.
            PostMessageW(hEdit, WM_CHAR, L'w', 0);
            return true;
        },
        [&](ModalDriver& d) {
            HWND hBox = d.Top();
            if (!hBox || hBox == hSheet)
                return false;
            message = ModalDriver::StaticTexts(hBox);
            PostMessageW(hBox, WM_COMMAND, IDOK, 0);
            return true;
        },
        WaitForTop(hSheet),
        [&](ModalDriver&) {
            EXPECT_TRUE(IsWindow(hSheet));
            EXPECT_EQ(t.sheet.GetActivePage(), &t.one);
            // OK only reads the text and doesn't change it, so the handler stays quiet and "throw"
            // is saved like any other string.
            ModalDriver::PressSheetButton(hSheet, PSBTN_OK);
            return true;
        },
    });
    EXPECT_EQ(t.sheet.DoModal(), IDOK);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(message, L"Out of memory.");
    EXPECT_EQ(t.one.m_strText, _T("throw"));
}

// --- the rest of the layer -------------------------------------------------------

TEST(ResourceChainTest, FindsTheModuleFirstThenTheProgram)
{
    // The lookups below find the module's resources only while this object keeps it loaded.
    LoadedModule module;
    HMODULE hModule = module.m_hModule;
    ASSERT_NE(hModule, nullptr);
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEW(IDD_PROPERTIES_GENERAL), RT_DIALOG), hModule);
    // The module has no such dialog, so the search goes on to the running program, which is the
    // test itself.
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEW(IDD_TEST_DIALOG), RT_DIALOG), GetModuleHandleW(nullptr));
    // An id found in neither place gives null, and the icon and bitmap loaders below pass that on
    // to their callers.
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEW(4242), RT_DIALOG), nullptr);
    EXPECT_EQ(AfxLoadIcon(4242, 16, 16), nullptr);
    EXPECT_EQ(AfxLoadBitmap(4242), nullptr);
    DWORD dwSize = 0;
    // The search by data also takes resource types with a name of their own. This entry is stored
    // under the dialog's id and reports its size along with the data.
    EXPECT_NE(AfxFindResourceData(MAKEINTRESOURCEW(IDD_TEST_DIALOG), L"DIALOGLISTS", nullptr, &dwSize), nullptr);
    EXPECT_GT(dwSize, 0u);
}

TEST(WindowTest, TemporaryObjectsStandForWindowsNobodyAttached)
{
    HostWindow host(10, 10, 200, 100);
    // Creates an object on demand that stands for the window but doesn't take part in its
    // messages.
    CWnd* pTemporary = CWnd::FromHandle(host.m_hWnd);
    ASSERT_NE(pTemporary, nullptr);
    EXPECT_EQ(pTemporary->m_hWnd, host.m_hWnd);
    // Asking again gives the same object, so pointers to temporary objects can be compared.
    EXPECT_EQ(CWnd::FromHandle(host.m_hWnd), pTemporary);
    // The permanent lookup ignores temporary objects, so callers can tell whether a real object is
    // attached.
    EXPECT_EQ(CWnd::FromHandlePermanent(host.m_hWnd), nullptr);
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);

    CWnd attached;
    EXPECT_TRUE(attached.SubclassWindow(host.m_hWnd));
    // Once an object is attached it takes the place of the temporary one in the lookup.
    EXPECT_EQ(CWnd::FromHandle(host.m_hWnd), &attached);
    CWnd second;
    EXPECT_FALSE(second.Attach(host.m_hWnd)); // one object per window
    // Gives the window back before the object ends. An object that still holds a window takes it
    // along when it is destroyed, and this one belongs to the host.
    EXPECT_EQ(attached.UnsubclassWindow(), host.m_hWnd);
    EXPECT_EQ(CWnd::FromHandlePermanent(host.m_hWnd), nullptr);
}

// A window of a registered class made by CreateEx sees its first messages,
// and an owned window goes with its object.
class CCountingWnd : public CWnd {
public:
    int m_nCreates = 0;
    int m_nPaints = 0;
    // Points outside the object because the flag is read after the object is gone. Null means that
    // nobody is asking.
    bool* m_pDestroyed = nullptr;

protected:
    int OnCreate(LPCREATESTRUCTW lpCreateStruct)
    {
        ++m_nCreates;
        return CWnd::OnCreate(lpCreateStruct);
    }
    void OnPaint()
    {
        ++m_nPaints;
        // Constructing the paint DC validates the update region. Without it Windows would go on
        // sending WM_PAINT.
        CPaintDC dc(this);
    }
    void PostNcDestroy() override
    {
        if (m_pDestroyed)
            *m_pDestroyed = true;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(WindowTest, CreateExAttachesBeforeTheFirstMessage)
{
    LPCWSTR lpszClass = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, nullptr, GetSysColorBrush(COLOR_WINDOW));
    ASSERT_NE(lpszClass, nullptr);
    // The same style and brush give the same class name again, so callers may register repeatedly.
    // The texts are compared, not the pointers.
    EXPECT_EQ(CString(lpszClass), CString(AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, nullptr,
                                      GetSysColorBrush(COLOR_WINDOW))));
    bool bDestroyed = false;
    HWND hWnd = nullptr;
    {
        CCountingWnd wnd;
        wnd.m_pDestroyed = &bDestroyed;
        ASSERT_TRUE(wnd.CreateEx(0, lpszClass, L"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
        // Saved here because the object and its m_hWnd are gone when the check after the block
        // needs the handle.
        hWnd = wnd.m_hWnd;
        // WM_CREATE is sent while the window is being created, before CreateEx returns. A count of
        // 1 is possible only if the object was attached by then.
        EXPECT_EQ(wnd.m_nCreates, 1);
        // Has the pending WM_PAINT delivered right away, since this test runs no message loop. The
        // system may paint more often, so the check sets only a lower limit.
        wnd.UpdateWindow();
        EXPECT_GE(wnd.m_nPaints, 1);
    }
    EXPECT_FALSE(IsWindow(hWnd));
    // The destructor cut the window off before destroying it.
    EXPECT_FALSE(bDestroyed);
}

TEST(AppTest, ProfileStringsAndIntegersLiveUnderTheApplicationsKey)
{
    // Constructing the object makes it the one that AfxGetApp returns.
    CWinApp app(L"Profile Test");
    EXPECT_EQ(AfxGetApp(), &app);
    // Before a registry key is set there is nowhere to look, and the caller's default comes back.
    EXPECT_EQ(app.GetProfileString(L"Settings", L"LastExpanded", L"none"), _T("none")); // no key yet
    app.SetRegistryKey(L"TresslinTests");
    app.SetProfileName(L"AppTest.Profile");
    EXPECT_EQ(app.GetAppKeyPath(), _T("Software\\TresslinTests\\AppTest.Profile"));
    // A null entry removes the whole section, and a null value further down removes a single
    // entry. This call needs the key and profile name set above, and clears what an aborted run
    // may have left behind.
    app.WriteProfileString(L"Settings", nullptr, nullptr); // a clean start

    EXPECT_EQ(app.GetProfileString(L"Settings", L"LastExpanded"), _T(""));
    EXPECT_EQ(app.GetProfileString(L"Settings", L"LastExpanded", L"none"), _T("none"));
    EXPECT_TRUE(app.WriteProfileString(L"Settings", L"LastExpanded", L"Products"));
    EXPECT_EQ(app.GetProfileString(L"Settings", L"LastExpanded"), _T("Products"));
    EXPECT_TRUE(app.WriteProfileInt(L"Settings", L"Count", -3));
    // The value is cast back to int because it comes out as an unsigned number: -3 is stored and
    // returned with the same bits.
    EXPECT_EQ(static_cast<int>(app.GetProfileInt(L"Settings", L"Count", 0)), -3);

    // Where it is stored, as another program would read it.
    wchar_t value[64] = {};
    // The size is in bytes and not in characters, as RegGetValueW expects.
    DWORD dwSize = sizeof(value);
    EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, L"Software\\TresslinTests\\AppTest.Profile\\Settings",
                  L"LastExpanded", RRF_RT_REG_SZ, nullptr, value, &dwSize),
        ERROR_SUCCESS);
    EXPECT_STREQ(value, L"Products");

    EXPECT_TRUE(app.WriteProfileString(L"Settings", L"LastExpanded", nullptr));
    EXPECT_EQ(app.GetProfileString(L"Settings", L"LastExpanded", L"gone"), _T("gone"));
    EXPECT_TRUE(app.WriteProfileString(L"Settings", nullptr, nullptr));
    // Count was written as -3, so getting the default 9 proves that the whole section went and not
    // only the entry deleted before.
    EXPECT_EQ(static_cast<int>(app.GetProfileInt(L"Settings", L"Count", 9)), 9);
    // Removes the application's key as well, so that the test leaves none of its settings in the
    // user's registry.
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\TresslinTests\\AppTest.Profile");
}

TEST(CommonDialogTest, ColorDialogReturnsItsColourOnOkOnly)
{
    for (bool bOk : {true, false}) {
        // A COLORREF is laid out as 0x00BBGGRR, so this is blue 0x70 with green and red 0x19.
        CColorDialog dialog(0x00701919, CC_FULLOPEN | CC_ANYCOLOR);
        ModalDriver driver({
            [&](ModalDriver& d) {
                HWND hDialog = d.Top();
                if (!hDialog)
                    return false;
                PostMessageW(hDialog, WM_COMMAND, bOk ? IDOK : IDCANCEL, 0);
                return true;
            },
        });
        EXPECT_EQ(dialog.DoModal(), bOk ? IDOK : IDCANCEL);
        EXPECT_TRUE(driver.Finished());
        if (bOk) {
            // The dialog was opened with this colour and nothing else was picked, so OK must
            // return it unchanged.
            EXPECT_EQ(dialog.GetColor(), 0x00701919u);
        }
    }
}

TEST(CommonDialogTest, FileDialogReturnsTheChosenPath)
{
    wchar_t folder[MAX_PATH] = {};
    ASSERT_GT(GetTempPathW(MAX_PATH, folder), 0u);
    std::wstring path = std::wstring(folder) + L"tresslin-file-dialog.txt";
    // The file has to exist because the dialog is opened with OFN_FILEMUSTEXIST and would refuse
    // the name otherwise.
    HANDLE hFile = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
    // The handle was opened without sharing, so it is closed before the dialog looks at the file.
    CloseHandle(hFile);

    // The filter is a list of pairs, description and pattern, divided by bars and ended by two of
    // them.
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, L"Text files (*.txt)|*.txt|All files|*.*||");
    ModalDriver driver({
        [&](ModalDriver& d) {
            HWND hDialog = d.Top();
            // cmb13 is the id of the file name box in the common dialog. The window can be on top
            // before that control exists, so the step waits for both.
            if (!hDialog || !GetDlgItem(hDialog, cmb13))
                return false;
            SetWindowTextW(GetDlgItem(hDialog, cmb13), path.c_str());
            PostMessageW(hDialog, WM_COMMAND, IDOK, 0);
            return true;
        },
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(driver.Finished());
    // Case is ignored because Windows paths don't distinguish it and the dialog may return another
    // spelling than the one typed.
    EXPECT_EQ(CString(dialog.GetPathName()).CompareNoCase(path.c_str()), 0) << WideToUtf8(dialog.GetPathName());
    EXPECT_EQ(dialog.GetFileName(), _T("tresslin-file-dialog.txt"));
    DeleteFileW(path.c_str());
}

} // namespace
