// Small formatters shared by the style sheet, the script and the breakpoint
// rules.
#pragma once

#include "framework/base/String.h"
#include "framework/base/ModuleExport.h"

// Signed decimal ("%d").
TRESSLIN_API CString IntToString(int nValue);
// "#RRGGBB" with upper-case digits from the three low bytes of a COLORREF.
TRESSLIN_API CString ColorToHex(COLORREF clr);
// The pixel size, as text without a unit, of a font size in points at 96
// pixels per inch: the sizes of kFontSizes (model/FontSizes.h), a size
// between two of them taking the larger one's value; sizes above 96 give "12".
TRESSLIN_API CString PointsToPixels(int nPoints);
// A text for the inside of a double-quoted CSS string, which must not end
// the string or the style element early: "\\" and "\"" are escaped with a
// backslash, "<" becomes "\\3C " and the line breaks LF, FF and CR become
// "\\A ", "\\C " and "\\D "; every other character is written as it is.
TRESSLIN_API CString EscapeCssString(const CString& strText);
