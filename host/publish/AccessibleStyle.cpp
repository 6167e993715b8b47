#include "host/publish/AccessibleStyle.h"

#include <cstdio>

std::string CssColour(uint32_t clr)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", clr & 0xFFu, (clr >> 8) & 0xFFu, (clr >> 16) & 0xFFu);
    return text;
}

std::string AccessibleRules(const MenuLook& look, const std::string& strName)
{
    const std::string menu = "." + strName;
    const std::string rtl = "[dir=\"rtl\"] " + menu;
    const std::string noScript = "html:not(.tresslin-js) " + menu;
    const std::string text = CssColour(look.clrText);
    const std::string left = std::to_string(look.nPaddingLeft) + "px";
    const std::string right = std::to_string(look.nPaddingRight) + "px";
    // The module's style sheet turns the outline off; the ring takes the
    // link's text colour, so it shows on the normal and the hover background.
    // The current item wears the hover colours, which the menu's author chose
    // to stand out; its ancestors' items a bar on the reading side.
    return menu + " li a:focus-visible\r\n{\r\n   outline: 2px solid currentColor;\r\n   outline-offset: -2px;\r\n}\r\n" +
           menu + " li a.current\r\n{\r\n   color: " + CssColour(look.clrTextHover) + ";\r\n   background-color: " +
           CssColour(look.clrBackgroundHover) + ";\r\n}\r\n" +
           menu + " li a.current-path\r\n{\r\n   box-shadow: inset 4px 0 0 " + text + ";\r\n}\r\n" +
           noScript + " .sub-menu\r\n{\r\n   display: block;\r\n}\r\n" +
           noScript + " .item-has-children > a::after\r\n{\r\n   transform: translateY(-50%) rotate(90deg);\r\n}\r\n" +
           rtl + " li a\r\n{\r\n   padding-inline-start: " + left + ";\r\n   padding-inline-end: " + right +
           ";\r\n   overflow-wrap: anywhere;\r\n}\r\n" +
           rtl + " .sub-menu\r\n{\r\n   padding-left: 0;\r\n   padding-inline-start: " + left + ";\r\n}\r\n" +
           rtl + " .item-has-children > a::after\r\n{\r\n   right: auto;\r\n   inset-inline-end: 1em;\r\n"
                 "   transform: translateY(-50%) scaleX(-1);\r\n}\r\n" +
           rtl + " .item-has-children > a.submenu-open::after\r\n{\r\n   transform: translateY(-50%) rotate(90deg);\r\n}\r\n" +
           rtl + " li a.current-path\r\n{\r\n   box-shadow: inset -4px 0 0 " + text + ";\r\n}\r\n";
}
