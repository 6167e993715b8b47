// The messages between a colour button and its popup, and from the button
// to its parent. All are sent. From the popup wParam is the colour and lParam
// 0; the button passes them on with its control identifier in lParam.
#pragma once

#include "framework/base/Types.h"

constexpr UINT WM_COLORPICK_HOVER = WM_USER + 1001;    // the colour under the cursor
constexpr UINT WM_COLORPICK_DROPDOWN = WM_USER + 1002; // button to parent: the popup opened
constexpr UINT WM_COLORPICK_CLOSEUP = WM_USER + 1003;  // button to parent: the popup ends
constexpr UINT WM_COLORPICK_ACCEPT = WM_USER + 1004;   // the chosen colour
constexpr UINT WM_COLORPICK_CANCEL = WM_USER + 1005;   // the colour the popup opened with
