// The colour popup's cells, row by row, as #RRGGBB.
#include "controls/ColorTable.h"

namespace {

// #RRGGBB to a COLORREF (0x00BBGGRR).
constexpr COLORREF Web(unsigned rgb)
{
    // Swaps the outer bytes and leaves green where it is: 0x191970 gives 0x19 from the top byte,
    // 0x1900 from the middle and 0x700000 from the bottom, together 0x00701919. Without the swap
    // red and blue would trade places on screen. The masks also keep the high byte zero, which the
    // exact comparison in FindColorIndex depends on.
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

} // namespace

// The order is the layout: PopupCellRect puts entry i in column i % 14 of row i / 14, so each
// block of five source lines below is one row of the grid, and inserting or removing an entry
// shifts every later cell. Fuchsia, for example, is entry 40, in row 2 and column 12. The array
// size is fixed by kColorTableCount: an extra entry does not compile, while a missing one would
// leave a black cell with a null name at the end. Change the constant together with the list, and
// keep each colour unique so that FindColorIndex can reach every cell.
const ColorTableEntry ColorTable[kColorTableCount] = {
    {Web(0x000000), _T("Black")}, {Web(0x191970), _T("Midnight Blue")}, {Web(0x4B0082), _T("Indigo")},
    {Web(0x800080), _T("Purple")}, {Web(0x800000), _T("Maroon")}, {Web(0xA52A2A), _T("Brown")},
    {Web(0xBC8F8F), _T("Rosy Brown")}, {Web(0xBDB76B), _T("Dark Khaki")}, {Web(0x2E8B57), _T("Sea Green")},
    {Web(0x006400), _T("Dark Green")}, {Web(0x708090), _T("Slate Gray")}, {Web(0x008B8B), _T("Dark Cyan")},
    {Web(0xFF1493), _T("Deep Pink")}, {Web(0xC71585), _T("Medium Violet Red")},
    {Web(0x2F4F4F), _T("Dark Slate Gray")}, {Web(0x000080), _T("Navy")}, {Web(0x483D8B), _T("Dark Slate Blue")},
    {Web(0x8B008B), _T("Dark Magenta")}, {Web(0x8B0000), _T("Dark Red")}, {Web(0xB22222), _T("Firebrick")},
    {Web(0xDEB887), _T("Burly Wood")}, {Web(0xF0E68C), _T("Khaki")}, {Web(0x3CB371), _T("Medium Sea Green")},
    {Web(0x008080), _T("Teal")}, {Web(0x778899), _T("Light Slate Gray")}, {Web(0x20B2AA), _T("Light Sea Green")},
    {Web(0xFF69B4), _T("Hot Pink")}, {Web(0xDB7093), _T("Pale Violet Red")},
    {Web(0x696969), _T("Dim Gray")}, {Web(0x00008B), _T("Dark Blue")}, {Web(0x6A5ACD), _T("Slate Blue")},
    {Web(0x8A2BE2), _T("Blue Violet")}, {Web(0x8B4513), _T("Saddle Brown")}, {Web(0xCD5C5C), _T("Indian Red")},
    {Web(0xF5DEB3), _T("Wheat")}, {Web(0xEEE8AA), _T("Pale Goldenrod")}, {Web(0x32CD32), _T("Lime Green")},
    {Web(0x556B2F), _T("Dark Olive Green")}, {Web(0x5F9EA0), _T("Cadet Blue")}, {Web(0x00CED1), _T("Dark Turquoise")},
    {Web(0xFE00FE), _T("Fuchsia")}, {Web(0xF08080), _T("Light Coral")},
    {Web(0x808080), _T("Gray")}, {Web(0x0000CD), _T("Medium Blue")}, {Web(0x7B68EE), _T("Medium Slate Blue")},
    {Web(0x9400D3), _T("Dark Violet")}, {Web(0xA0522D), _T("Sienna")}, {Web(0xDC143C), _T("Crimson")},
    {Web(0xFFDEAD), _T("Navajo White")}, {Web(0xFFFFE0), _T("Light Yellow")}, {Web(0x90EE90), _T("Light Green")},
    {Web(0x808000), _T("Olive")}, {Web(0x4682B4), _T("Steel Blue")}, {Web(0x66CDAA), _T("Medium Aquamarine")},
    {Web(0xFF00FF), _T("Magenta")}, {Web(0xE9967A), _T("Dark Salmon")},
    {Web(0xA9A9A9), _T("Dark Gray")}, {Web(0x0000FF), _T("Blue")}, {Web(0x9370DB), _T("Medium Purple")},
    {Web(0x9932CC), _T("Dark Orchid")}, {Web(0xD2691E), _T("Chocolate")}, {Web(0xFF0000), _T("Red")},
    {Web(0xFFDAB9), _T("Peach Puff")}, {Web(0xFAFAD2), _T("Light Goldenrod Yellow")}, {Web(0x98FB98), _T("Pale Green")},
    {Web(0x6B8E23), _T("Olive Drab")}, {Web(0x6495ED), _T("Cornflower Blue")}, {Web(0x48D1CC), _T("Medium Turquoise")},
    {Web(0xFFB6C1), _T("Light Pink")}, {Web(0xD2B48C), _T("Tan")},
    {Web(0xC0C0C0), _T("Silver")}, {Web(0x4169E1), _T("Royal Blue")}, {Web(0xD8BFD8), _T("Thistle")},
    {Web(0xBA55D3), _T("Medium Orchid")}, {Web(0xCD853F), _T("Peru")}, {Web(0xFF4500), _T("Orange Red")},
    {Web(0xFFE4B5), _T("Moccasin")}, {Web(0xFFFACD), _T("Lemon Chiffon")}, {Web(0x00FF7F), _T("Spring Green")},
    {Web(0x008000), _T("Green")}, {Web(0xB0C4DE), _T("Light Steel Blue")}, {Web(0x40E0D0), _T("Turquoise")},
    {Web(0xFFE4E1), _T("Misty Rose")}, {Web(0xFFA500), _T("Orange")},
    {Web(0xD3D3D3), _T("Light Gray")}, {Web(0x1E90FF), _T("Dodger Blue")}, {Web(0xE6E6FA), _T("Lavender")},
    {Web(0xDA70D6), _T("Orchid")}, {Web(0xB8860B), _T("Dark Goldenrod")}, {Web(0xFF6347), _T("Tomato")},
    {Web(0xFFE4C4), _T("Bisque")}, {Web(0xFDF5E6), _T("Old Lace")}, {Web(0x00FF00), _T("Lime")},
    {Web(0x228B22), _T("Forest Green")}, {Web(0xADD8E6), _T("Light Blue")}, {Web(0x7FFFD4), _T("Aquamarine")},
    {Web(0xFFEFD5), _T("Papaya Whip")}, {Web(0xFFD700), _T("Gold")},
    {Web(0xDCDCDC), _T("Gainsboro")}, {Web(0x00BFFF), _T("Deep Sky Blue")}, {Web(0xF0F8FF), _T("Alice Blue")},
    {Web(0xEE82EE), _T("Violet")}, {Web(0xDAA520), _T("Goldenrod")}, {Web(0xFF7F50), _T("Coral")},
    {Web(0xFFEBCD), _T("Blanched Almond")}, {Web(0xFAF0E6), _T("Linen")}, {Web(0x7CFC00), _T("Lawn Green")},
    {Web(0x8FBC8F), _T("Dark Sea Green")}, {Web(0xB0E0E6), _T("Powder Blue")}, {Web(0xAFEEEE), _T("Pale Turquoise")},
    {Web(0xFFF0F5), _T("Lavender Blush")}, {Web(0xFFFF00), _T("Yellow")},
    {Web(0xF5F5F5), _T("White Smoke")}, {Web(0x87CEFA), _T("Light Sky Blue")}, {Web(0xF0FFF0), _T("Honeydew")},
    {Web(0xDDA0DD), _T("Plum")}, {Web(0xFF8C00), _T("Dark Orange")}, {Web(0xFA8072), _T("Salmon")},
    {Web(0xFFF8DC), _T("Cornsilk")}, {Web(0xFFFAFA), _T("Snow")}, {Web(0x7FFF00), _T("Chartreuse")},
    {Web(0x9ACD32), _T("Yellow Green")}, {Web(0xE0FFFF), _T("Light Cyan")}, {Web(0x00FEFE), _T("Aqua")},
    {Web(0xFFFAF0), _T("Floral White")}, {Web(0xFAEBD7), _T("Antique White")},
    {Web(0xFFFFFF), _T("White")}, {Web(0x87CEEB), _T("Sky Blue")}, {Web(0xF5FFFA), _T("Mint Cream")},
    {Web(0xFFC0CB), _T("Pink")}, {Web(0xF4A460), _T("Sandy Brown")}, {Web(0xFFA07A), _T("Light Salmon")},
    {Web(0xF5F5DC), _T("Beige")}, {Web(0xF8F8FF), _T("Ghost White")}, {Web(0xADFF2F), _T("Green Yellow")},
    {Web(0x00FA9A), _T("Medium Spring Green")}, {Web(0xF0FFFF), _T("Azure")}, {Web(0x00FFFF), _T("Cyan")},
    {Web(0xFFFFF0), _T("Ivory")}, {Web(0xFFF5EE), _T("Sea Shell")},
};

// Walks the table from the front, so the index returned is also the cell's position in the popup.
// The argument is in COLORREF order, not #RRGGBB: Midnight Blue has to be passed as 0x00701919 and
// gives 1, whereas 0x00191970 would be looked up as a different colour.
int FindColorIndex(COLORREF clr)
{
    for (int i = 0; i < kColorTableCount; ++i) {
        // All 32 bits are compared, with no nearest match: 0x00000001 is not taken for Black, and
        // a value with a flag in its high byte, such as one made by PALETTERGB, matches no entry.
        // Magenta, 0x00FF00FF, passes over Fuchsia at 40 and stops at 54.
        if (ColorTable[i].clrColor == clr)
            return i;
    }
    // Equal to kPopupNone, so a colour outside the table reads as no position in the grid.
    return -1;
}
