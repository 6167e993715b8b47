// The named colours of the colour popup, in grid order (index = row * 14 +
// column). Values are the web's named colours, except that Fuchsia and Aqua
// are one step off pure magenta and cyan so that every cell has a colour of
// its own and opening the popup on #FF00FF or #00FFFF finds one cell.
#pragma once

#include "framework/base/ModuleExport.h"

struct ColorTableEntry {
    COLORREF clrColor;
    LPCWSTR pszName; // the cell's tooltip
};

constexpr int kColorTableCount = 140;

extern TRESSLIN_API const ColorTableEntry ColorTable[kColorTableCount];

// The first index whose colour is exactly clr, or -1.
TRESSLIN_API int FindColorIndex(COLORREF clr);
