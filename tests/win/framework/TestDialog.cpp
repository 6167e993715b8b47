/*
 * Routes the test dialog's messages to its counting handlers and gives the tests two helpers, one
 * reading a combo box entry and one waiting for a dialog. A message without an entry in
 * CTestDialog's map goes on to CTestDialogBase's, which is how WM_TEST_BASE_PING is answered.
 */
#include "win/framework/TestDialog.h"

BEGIN_MESSAGE_MAP(CReflectingButton, CButton)
    ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CGuardedTree, CTreeCtrl)
    ON_NOTIFY_REFLECT(TVN_ITEMEXPANDING, OnItemExpanding)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTestDialogBase, CDialog)
    ON_MESSAGE(WM_TEST_BASE_PING, OnBasePing)
END_MESSAGE_MAP()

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
    // CB_GETLBTEXT takes no buffer size, so an entry may have at most 255 characters plus the
    // terminator. The zeroed buffer makes a bad index return an empty string.
    wchar_t text[256] = {};
    SendMessageW(hCombo, CB_GETLBTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(text));
    return text;
}

ModalDriver::Step WaitForTop(HWND& hDialog)
{
    // Captured by reference, so the step can be built while hDialog is still null; the variable
    // must outlive the step.
    return [&hDialog](ModalDriver& d) { return hDialog && d.Top() == hDialog; };
}
