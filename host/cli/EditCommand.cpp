// edit MENU: the property sheet, which only the Windows module has.
#include "host/cli/EditCommand.h"

extern const CommandInfo kEditCommand = {
    "edit", "MENU", "edits a menu in the builder's dialog (Windows)",
    "Opens the menu's property sheet, as the page builder does; OK writes the\n"
    "menu file back when something changed. With - the menu read from standard\n"
    "input goes to standard output, edited or not. With --site XML the item\n"
    "dialog offers the site's pages and bookmarks as links.\n"
    "\n"
    "Examples:\n"
    "  tresslin edit menu.bin --site site.xml",
    1, 1, HostOptions(), RunEdit,
};
