// The resolution a window is drawn at, for sizes that the dialog units of a
// template do not scale: owner-drawn rows and cells, image lists, pictures.
// A per-monitor aware program gets its window's monitor's resolution; any
// other gets the system's.
#pragma once

#include "framework/base/Types.h"

// Dots per inch of the window's monitor (the system's when the system cannot
// say, or hWnd is null); 96 is 100 %.
FW_API UINT AfxGetWindowDpi(HWND hWnd);

// A system metric (SM_CXVSCROLL, ...) as the system gives it at nDpi: from
// GetSystemMetricsForDpi where there is one (Windows 10, 1607 on), else the
// system's own scaled from the system's resolution.
FW_API int AfxGetSystemMetricsForDpi(int nIndex, UINT nDpi);

// A length given for 96 dots per inch, at nDpi.
inline int AfxScaleForDpi(int nAt96, UINT nDpi)
{
    return MulDiv(nAt96, static_cast<int>(nDpi), 96);
}
