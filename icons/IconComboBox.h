// CIconComboBox: the icon list of the item dialog. Entry 0 is "(None)";
// entry n is the catalogue's row n - 1 (IconTable.h), and is drawn with that
// row's glyph in the icon font, so the hosting dialog fills the list in
// catalogue order and never sorts it. The list is owner-drawn with a fixed
// height: 18 pixels at 96 dots per inch, more at a higher resolution, and at
// least the control font's height with a margin. The measuring message
// arrives before the control is attached, so the hosting dialog applies the
// entries' height (ApplyEntryHeight) and sets the selection field's height
// itself.
#pragma once

#include "framework/win/Controls.h"
#include "framework/base/ModuleExport.h"

class TRESSLIN_API CIconComboBox : public CComboBox {
    DECLARE_MESSAGE_MAP()

public:
    CIconComboBox();
    ~CIconComboBox() override;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    // Gives the dropped list's entries the height MeasureItem names; called
    // once the combo is attached.
    void ApplyEntryHeight();

protected:
    void OnDestroy();

private:
    int MeasureEntryHeight();
    int m_nEntryHeight = 0; // 0 until ApplyEntryHeight
};

// The icon font's height for a context of nLogPixelsY dots per inch: 10 points.
TRESSLIN_API int IconGlyphFontHeight(int nLogPixelsY);
