// The menu item dialog's template and controls (ui/AddChildItemDlg.rc).
// Only preprocessor lines: the resource compiler reads this file too.
#pragma once

#define IDD_ADD_CHILD_ITEM 31753
#define IDC_ITEM_TEXT 142
#define IDC_ITEM_ICON 5065
#define IDC_ITEM_LINK_TYPE 148
#define IDC_ITEM_LINK_LABEL 5051
#define IDC_ITEM_URL 5040
#define IDC_ITEM_PAGE_NAME 434
#define IDC_ITEM_FILE_NAME 127
#define IDC_ITEM_SMART_LINK 692
#define IDC_ITEM_BOOKMARK 265
#define IDC_ITEM_SELECT_PAGE 192
#define IDC_ITEM_BROWSE 128
#define IDC_ITEM_TARGET_LABEL 427
#define IDC_ITEM_TARGET_MODE 689
#define IDC_ITEM_TARGET_VALUE_LABEL 688
#define IDC_ITEM_TARGET_VALUE 5018
