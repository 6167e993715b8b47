// The test program's own dialog templates (TestDialog.rc): a dialog with one
// control of every kind the framework wraps, and two property pages.
// Only preprocessor lines: the resource compiler reads this file too.
#pragma once

#define IDD_TEST_DIALOG 9001
#define IDD_TEST_PAGE_ONE 9002
#define IDD_TEST_PAGE_TWO 9003

#define IDC_TEST_TEXT 1001
#define IDC_TEST_NUMBER 1002
#define IDC_TEST_LIST 1003
#define IDC_TEST_COMBO 1004
#define IDC_TEST_THROW 1005
#define IDC_TEST_REFLECTED 1006
#define IDC_TEST_TREE 1007
#define IDC_TEST_SPIN 1008
#define IDC_TEST_CHECK 1009
#define IDC_TEST_PLAIN 1010

#define IDC_PAGE_NUMBER 2001
#define IDC_PAGE_TEXT 2002
