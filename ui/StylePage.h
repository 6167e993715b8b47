// CStylePage: the Style page of the property sheet (template 31243): font,
// size and style of the item texts, the four paddings, the four colours and
// the slide animation. The sheet copies the settings into the value members
// before it runs and back after OK.
#pragma once

#include "framework/win/PropertySheet.h"

class CStylePage : public CPropertyPage {
    DECLARE_SERIAL(CStylePage)

public:
    CStylePage();
    ~CStylePage() override;

    CString m_strFontName;
    int m_nFontSize = 0;
    COLORREF m_clrText = 0;
    COLORREF m_clrBackground = 0;
    COLORREF m_clrTextHover = 0;
    COLORREF m_clrBackgroundHover = 0;
    int m_nFontStyle = -1;   // 0 normal, 1 italic, 2 bold, 3 bold italic
    int m_nPaddingBottom = 0;
    int m_nPaddingLeft = 0;
    int m_nPaddingRight = 0;
    int m_nPaddingTop = 0;
    int m_nAnimation = -1;   // 0 none, 1 slide
    int m_nDuration = 0;     // milliseconds
    int m_nEasing = -1;      // index into the easing list
};
