// edit MENU: the property sheet, which only the Windows module has.
#include "host/cli/EditCommand.h"

extern const CommandInfo kEditCommand = {
    "edit", "MENU", "Windows only: edits the menu in the property sheet and, on OK, writes it back",
    "The record is written back when the sheet was closed with OK and the menu,\n"
    "a setting or the current breakpoint's font size changed; with \"-\" the\n"
    "record read from standard input goes to standard output, edited or not.",
    1, 1, HostOptions(), RunEdit,
};
