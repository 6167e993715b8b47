// The host's style rules of an --accessible page, in the menu's own colours
// and paddings: the focus ring, the current page's item and its ancestors'
// items marked, every item shown where no script runs, and the menu mirrored
// in a right-to-left page. They follow the module's style sheet, which stays
// as it is, and override it where they must.
#pragma once

#include <cstdint>
#include <string>

struct MenuLook {
    uint32_t clrText = 0;       // COLORREF values (0x00BBGGRR)
    uint32_t clrBackground = 0;
    uint32_t clrTextHover = 0;
    uint32_t clrBackgroundHover = 0;
    int nPaddingLeft = 0;       // pixels
    int nPaddingRight = 0;
};

// "#RRGGBB" for a COLORREF.
std::string CssColour(uint32_t clr);

// The rules for the menu of that name, each line ending in CR LF.
std::string AccessibleRules(const MenuLook& look, const std::string& strName);
