/*
 * Looks up an icon's glyph by table position or by name; an out-of-range position, null name or
 * unmatched name gives an empty string.
 */
#include "icons/IconTable.h"

CString GetIconGlyph(int nPosition)
{
    if (nPosition < 0 || nPosition >= kIconCount)
        return CString();
    return CString(IconTable[nPosition].chGlyph);
}

CString FindIconGlyph(LPCWSTR lpszName)
{
    if (!lpszName)
        return CString();
    const CString::View name(lpszName);
    for (const IconEntry& entry : IconTable) {
        if (name == CString::View(entry.pszName))
            return CString(entry.chGlyph);
    }
    return CString();
}
