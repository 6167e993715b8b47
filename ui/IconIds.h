// Icons of the property sheet's trees (ui/Icons.rc), drawn by tools/make_art.py.
// Only preprocessor lines: the resource compiler reads this file too.
#pragma once

#define IDI_MENU_ROOT 235  // a blue tree structure: the root node "Menu"
#define IDI_MENU_ITEM 236  // a small window with lines of text: a menu item
#define IDI_PAGE 31717     // a blank page: a page of the site
#define IDI_WEB_SITE 31718 // a house: the root "Web Site", and the page picker's caption
#define IDI_FOLDER 131     // a folder: a folder of the site
