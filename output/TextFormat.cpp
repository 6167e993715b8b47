#include "output/TextFormat.h"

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
    struct Row {
        int bound;
        LPCWSTR pixels;
    };
    static const Row kRows[] = {
        {6, _T("8")},   {7, _T("9.3")}, {8, _T("11")},  {9, _T("12")},  {10, _T("13")},  {11, _T("15")},
        {12, _T("16")}, {13, _T("17")}, {14, _T("19")}, {15, _T("20")}, {16, _T("21")},  {18, _T("24")},
        {20, _T("27")}, {22, _T("29")}, {24, _T("32")}, {26, _T("35")}, {28, _T("37")},  {32, _T("43")},
        {36, _T("48")}, {40, _T("53")}, {48, _T("64")}, {56, _T("75")}, {64, _T("85")},  {72, _T("96")},
        {80, _T("107")}, {96, _T("128")},
    };
    for (const Row& row : kRows) {
        if (row.bound >= nPoints)
            return CString(row.pixels);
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
        case '<': out += _T("\\3C "); break;
        case 0x0A: out += _T("\\A "); break;
        case 0x0C: out += _T("\\C "); break;
        case 0x0D: out += _T("\\D "); break;
        default: out += ch; break;
        }
    }
    return out;
}
