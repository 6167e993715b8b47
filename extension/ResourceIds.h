// Resource identifiers of the module's own pictures (extension/Resources.rc).
// Only preprocessor lines: the resource compiler reads this file too.
#pragma once

// The toolbar bitmap the host shows for the module (16 x 16, 24 bits per pixel).
#define IDB_TOOLBAR 31242
// The sub-menu arrow as an SVG image (resource type "SVG"); the published page
// does not use it and the module never loads it.
#define IDR_SUBMENU_ARROW 31245
