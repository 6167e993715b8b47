// Templates of the controls' tests (ControlsTestDialog.rc). Only preprocessor
// lines: the resource compiler reads this file too.
#pragma once

#define IDD_RESIZE_TEST 9101
#define IDC_RESIZE_TREE 1006
