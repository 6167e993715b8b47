// The menu's HTML fragment: a div holding nested lists, one anchor per item.
#pragma once

#include "framework/base/ModuleExport.h"
#include "framework/base/String.h"
#include "model/MenuItem.h"

class CMarkupPieces;

// The whole fragment of the items. File links take their published form from
// the publish sub-folder table (which is lower-cased as it is read).
TRESSLIN_API CString MenuMarkup(const CMenuItemArray& arrItems, CStringArray& arrFolders);
// The same, over the pieces kept from the last build of the same menu: each
// item whose piece still stands copies it (output/MarkupPieces.h).
TRESSLIN_API CString MenuMarkup(const CMenuItemArray& arrItems, CStringArray& arrFolders, CMarkupPieces& pieces);
// Appends one item's list element, and its sub-menu's, at nLevel.
TRESSLIN_API void AppendItemMarkup(const CMenuItem& item, CString& strHtml, int nLevel, CStringArray& arrFolders);

// An item text, up to its first NUL, made safe for markup: "&", "<" and ">"
// become entity references and every character of 128 or more a decimal one
// ("&#233;", a surrogate pair "&#128512;", a lone surrogate "&#65533;");
// quotes stay.
TRESSLIN_API CString EscapeText(LPCWSTR lpszText);
// Three spaces per level; empty for 0 or less.
TRESSLIN_API CString MakeIndent(int nLevel);
