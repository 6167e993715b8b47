// The menu's HTML fragment: a div holding nested lists, one anchor per item.
// GetHtml and BuildMenu are members of COrvaneExtension; these are the text
// helpers they use.
#pragma once

#include "framework/base/String.h"
#include "model/ModuleExport.h"

// An item text made safe for markup ("&", "<", ">" and every code unit of 128
// or more become entity references; quotes stay).
TRESSLIN_API CString EscapeText(LPCWSTR lpszText);
// Three spaces per level; empty for 0 or less.
TRESSLIN_API CString MakeIndent(int nLevel);
