// edit MENU: the property sheet where the module has one (Windows), else the
// browser editor (host/cli/edit-web/).
#pragma once

#include "host/cli/Commands.h"

#include <string>

bool HasPropertySheet();
// Runs the sheet and, on OK, writes the record back when it changed.
void RunSheetEdit(const Invocation& invocation, std::string& strStdout);
