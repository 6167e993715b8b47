// The help document: a PDF beside the module, under the module's own name,
// opened through the shell by the sheet's Help button on either page.
#pragma once

#include "framework/base/ModuleExport.h"
#include "framework/base/String.h"

// The help document's path for the module file at strModulePath: its ending
// ".orx64", ".orx" or ".uorx" (tried in that order, case-sensitive) becomes
// ".pdf". Only the file's own ending changes, never a folder name that holds
// one of them; a path without any of them is returned as it is. Exported for
// the tests.
TRESSLIN_API CString HelpFilePath(const CString& strModulePath);

// Opens the help document of the module's own file with the shell's "open";
// a missing document or a failing shell is not reported.
void OpenHelpFile();

// Both pages: OpenHelpFile when the notification is the sheet's Help button
// (PSN_HELP); lParam is the notification's header.
void OpenHelpFileOnRequest(LPARAM lParam);
