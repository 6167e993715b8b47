// edit MENU in the browser: the editor's server for one menu file, where the
// build has it (EditWeb.cpp; EditWebAbsent.cpp elsewhere).
#pragma once

#include "host/cli/CommandLine.h"

#include <string>

// Serves the editor for the invocation's menu until its page is closed or
// the tool is stopped. Raises UsageError where the build has no editor.
void RunWebEdit(const Invocation& invocation);
