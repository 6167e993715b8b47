// The font sizes a menu offers: the style page lists their points, and the
// style sheet writes their pixel sizes at 96 pixels per inch.
#pragma once

#include "framework/base/Types.h"

struct FontSize {
    int nPoints;
    LPCWSTR pszPixels; // as the style sheet writes it, without a unit
};

// Ascending by points.
inline constexpr FontSize kFontSizes[] = {
    {6, _T("8")},    {7, _T("9.3")},  {8, _T("11")},  {9, _T("12")},  {10, _T("13")}, {11, _T("15")}, {12, _T("16")},
    {13, _T("17")},  {14, _T("19")},  {15, _T("20")}, {16, _T("21")}, {18, _T("24")}, {20, _T("27")}, {22, _T("29")},
    {24, _T("32")},  {26, _T("35")},  {28, _T("37")}, {32, _T("43")}, {36, _T("48")}, {40, _T("53")}, {48, _T("64")},
    {56, _T("75")},  {64, _T("85")},  {72, _T("96")}, {80, _T("107")}, {96, _T("128")},
};
