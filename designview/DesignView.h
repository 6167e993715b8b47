// The design-view preview of a menu, drawn from its items and settings. The
// preview shows the closed menu: one box per top-level item with its icon,
// text and, for items with a sub-menu, a small arrow.
#pragma once

#include "framework/base/ModuleExport.h"
#include "framework/canvas/Canvas.h"
#include "model/MenuItem.h"
#include "model/MenuSettings.h"

// Draws the top-level items into the host's context, clipped to rc, and
// returns the height of one item's box.
TRESSLIN_API int DrawDesignView(HDC hDC, const RECT& rc, const CMenuItemArray& arrItems, const CMenuSettings& settings);

// The smallest size the host may give the object: 10 wide, and one item's
// text height in the stock font with the settings' face and size, plus the
// top and bottom paddings.
TRESSLIN_API void GetDesignViewMinimumSize(const CMenuSettings& settings, int& nWidth, int& nHeight);

// The value unchanged at 96 dots per inch, else MulDiv(nValue, 96, nDpi):
// the value scaled from nDpi to 96 dots per inch, rounded.
TRESSLIN_API int ScaleTo96Dpi(int nValue, int nDpi);

// A solid right-pointing triangle of 16 pixels: column x + 1 holds rows y + 1
// to y + 7, x + 2 rows y + 2 to y + 6, x + 3 rows y + 3 to y + 5, x + 4 row y + 4.
TRESSLIN_API void DrawArrow(CDC* pDC, int x, int y, COLORREF crColor);

// The text font's height for nPoints at the output context's resolution,
// scaled to 96 dots per inch by the attribute context's: negative, a
// character height in pixels (-13 for 10 points at 96 dots per inch).
TRESSLIN_API LONG DesignFontHeight(int nPoints, int nOutputDpi, int nAttribDpi);

// Copies a face name into the record's 32-character field; a longer name is
// cut to its first 31 characters.
TRESSLIN_API void SetFaceName(LOGFONTW& lf, LPCWSTR lpszFaceName);

// The text font of the preview: the stock GUI font's record with the face
// name, the height above, bold for styles 2 and 3, italic for 1 and 3, and
// ClearType natural quality.
TRESSLIN_API LOGFONTW DesignTextFont(LPCWSTR lpszFaceName, int nPoints, int nFontStyle, int nOutputDpi, int nAttribDpi);

// The icon font: a record of zeros with the face "FontAwesome", normal weight
// and the given height.
TRESSLIN_API LOGFONTW DesignIconFont(LONG lHeight);
