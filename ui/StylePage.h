// CStylePage: the Style page of the property sheet (template 31243): font,
// size and style of the item texts, the four paddings, the four colours and
// the slide animation. Its value members are the menu's settings, by the
// names the object uses: the sheet copies the shown ones in before it runs
// and back after OK; the reserved fields are neither shown nor copied back.
// The font name and size change only when the user picks an entry.
#pragma once

#include "controls/ColorPicker.h"
#include "controls/FontCombobox.h"
#include "framework/win/Controls.h"
#include "framework/win/PropertySheet.h"
#include "model/MenuSettings.h"

class CStylePage : public CPropertyPage, public CMenuSettings {
    DECLARE_SERIAL(CStylePage)
    DECLARE_MESSAGE_MAP()

public:
    CStylePage();
    ~CStylePage() override;

    CSpinButtonCtrl m_spinDuration;     // 324
    CColorPicker m_btnBackground;       // 153
    CColorPicker m_btnBackgroundHover;  // 150
    CColorPicker m_btnText;             // 149
    CColorPicker m_btnTextHover;        // 151
    CComboBox m_cbSize;                 // 5042
    CFontCombobox m_cbFont;             // 5043
    CSpinButtonCtrl m_spinPaddingTop;   // 5069
    CSpinButtonCtrl m_spinPaddingRight; // 5067
    CSpinButtonCtrl m_spinPaddingLeft;  // 5065
    CSpinButtonCtrl m_spinPaddingBottom; // 5071

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL PreTranslateMessage(MSG* pMsg) override; // F1 is the Help button
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnFontChange();
    void OnSizeChange();

private:
    void WidenSpinForDpi(HWND hSpin);
};
