// The menu a new object shows until the user edits it or a record is loaded.
#pragma once

#include "model/MenuItem.h"

// Appends HOME, BLOG (Design, HTML, CSS, JavaScript), WORK (Web Design,
// Typography, Applications) and ABOUT, each second-level item with the
// children "Sub Menu 1" to "Sub Menu 3": 32 items, all expanded.
void AppendSampleMenu(CMenuItemArray& arrItems);
