// Where the colour popup's parts stand and how its cursor walks, without a
// window: the popup (ColorPopup.h) feeds in system metrics and text sizes.
// Positions are a colour index 0..count-1, kPopupCustom for the "More
// Colors..." button under the grid, or kPopupNone.
#pragma once

#include "framework/base/Geometry.h"
#include "framework/base/ModuleExport.h"

constexpr int kPopupNone = -1;
constexpr int kPopupCustom = -2;
constexpr int kPopupColumns = 14;

struct PopupLayoutInput {
    int nMargin;      // the spacing unit (SM_CXEDGE)
    int nBoxSize;     // from PopupBoxSize
    int nCount;       // colours shown
    int cxText;       // the custom button's caption in the popup's font
    int cyText;
    int x;            // the popup's top-left corner, screen coordinates
    int y;
    int cxScreen;     // the primary screen
    int cyScreen;
    int nOwnerHeight; // the button the popup hangs from
};

struct PopupLayout {
    int nColumns;
    int nRows;
    CRect rcWindow; // screen coordinates, kept on the screen
    CRect rcCustom; // client coordinates
};

// 18 at 96 dots per inch (scaled to nDpi), or more when the margin would
// leave a swatch under 5 pixels.
TRESSLIN_API int PopupBoxSize(int nMargin, int nDpi = 96);
TRESSLIN_API PopupLayout CalcPopupLayout(const PopupLayoutInput& in);
// Client rectangle of colour cell nIndex.
TRESSLIN_API RECT PopupCellRect(int nIndex, int nMargin, int nBoxSize);
// The position under client point (x, y); nHot when the point is over none.
TRESSLIN_API int PopupHitTest(int x, int y, const PopupLayout& layout, int nMargin, int nBoxSize,
                                       int nCount, int nHot);

enum class PopupKey { Up, Down, Left, Right };
// Where an arrow key moves the cursor from nHot; the custom button counts as
// one more stop after the last cell and before the first.
TRESSLIN_API int PopupKeyStep(PopupKey key, int nHot, int nCount);
