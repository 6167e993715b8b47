// The edit command's handler, which only the Windows module can serve.
#pragma once

#include "host/cli/Commands.h"

#include <string>

// Runs the property sheet over the menu file (EditCommand_win.cpp); elsewhere
// raises UsageError (EditCommand_posix.cpp).
void RunEdit(const Invocation& invocation, std::string& strStdout);
