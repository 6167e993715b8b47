// The page picker's template and controls (ui/SelectPageDlg.rc).
// Only preprocessor lines: the resource compiler reads this file too.
#pragma once

#define IDD_SELECT_PAGE 31716
#define IDC_PAGE_TREE 1006
