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

// Opens the help document of the module's own file with the shell's "open".
// When the document is not there, or the shell cannot open it, a message box
// over hOwner says so and names the path it was looked for at.
void OpenHelpFile(HWND hOwner);

// Both pages: OpenHelpFile when the notification is the sheet's Help button
// (PSN_HELP); lParam is the notification's header.
void OpenHelpFileOnRequest(LPARAM lParam);

// Both pages: F1 anywhere on the page presses the sheet's Help button, as
// the button does on any page. True when the message was F1.
BOOL PressHelpOnF1(const MSG* pMsg, HWND hPage);
