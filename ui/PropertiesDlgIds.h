// The General page's template and controls (ui/PropertiesDlg.rc).
// Only preprocessor lines: the resource compiler reads this file too.
#pragma once

#define IDD_PROPERTIES_GENERAL 31751
#define IDC_MENU_TREE 345
#define IDC_MENU_ADD 5027
#define IDC_MENU_EDIT 5028
#define IDC_MENU_DELETE 5029
#define IDC_MENU_COPY 606
#define IDC_MENU_PASTE 1182
#define IDC_MENU_MOVE_UP 5037
#define IDC_MENU_MOVE_DOWN 5038
#define IDC_MENU_MOVE_LEFT 1242
#define IDC_MENU_MOVE_RIGHT 1243
