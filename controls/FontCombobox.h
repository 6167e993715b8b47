// CFontCombobox: the list of installed TrueType typefaces, filled when the
// control is attached to its dialog item. Vertical-writing faces ("@...")
// and symbol fonts are left out, each face is listed once, and the control's
// own sorting orders the names. An owner-drawn list (CBS_OWNERDRAWFIXED with
// CBS_HASSTRINGS) shows every name in its own face at 9 points.
// Each entry's item data is a copy of the LOGFONTW the system reported for
// that face, owned by the control until its window goes.
#pragma once

#include "framework/base/ModuleExport.h"
#include "framework/win/Controls.h"

class TRESSLIN_API CFontCombobox : public CComboBox {
    DECLARE_MESSAGE_MAP()

public:
    CFontCombobox();
    ~CFontCombobox() override;

    // The face description of an entry, or null.
    const LOGFONTW* GetEntryFont(int nIndex) const;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

protected:
    void PreSubclassWindow() override;
    void OnDestroy();

private:
    static int CALLBACK EnumFontProc(const LOGFONTW* lpLogFont, const TEXTMETRICW* lpTextMetric, DWORD dwFontType,
                                     LPARAM lParam);
};
