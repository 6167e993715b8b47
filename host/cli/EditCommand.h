// edit MENU: the property sheet where the module has one (Windows), else the
// browser editor (host/cli/edit-web/).
#pragma once

#include "host/cli/Commands.h"

#include <string>

// Whether this build's module has the property sheet (EditCommand_win.cpp,
// EditCommand_posix.cpp).
bool HasPropertySheet();
// Runs the sheet over the menu file and, on OK, writes the record back when
// it changed.
void RunSheetEdit(const Invocation& invocation, std::string& strStdout);
