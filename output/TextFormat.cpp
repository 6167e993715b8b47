/*
 * Turns numbers, colours, font sizes and names into the text that CSS rules take, without any
 * shared state.
 */
#include "output/TextFormat.h"

#include "model/FontSizes.h"

CString IntToString(int nValue)
{
    CString s;
    s.Format(_T("%d"), nValue);
    return s;
}

CString ColorToHex(COLORREF clr)
{
    CString s;
    s.Format(_T("#%02X%02X%02X"), GetRValue(clr), GetGValue(clr), GetBValue(clr));
    return s;
}

CString PointsToPixels(int nPoints)
{
    // The first entry at or above the size wins, so the table must be in ascending order.
    for (const FontSize& size : kFontSizes) {
        if (size.nPoints >= nPoints)
            return CString(size.pszPixels);
    }
    return CString(_T("12"));
}

CString EscapeCssString(const CString& strText)
{
    CString out;
    for (WCHAR ch : strText.Str()) {
        switch (ch) {
        case '\\': out += _T("\\\\"); break;
        case '"': out += _T("\\\""); break;
        // The space ends the hex escape: "<b" becomes "\3C b", while "\3Cb" would read as one
        // longer escape.
        case '<': out += _T("\\3C "); break;
        case 0x0A: out += _T("\\A "); break;
        case 0x0C: out += _T("\\C "); break;
        case 0x0D: out += _T("\\D "); break;
        default: out += ch; break;
        }
    }
    return out;
}
