// CFontCombobox: the list of installed TrueType typefaces, filled when the
// control is attached to its dialog item. Vertical-writing faces ("@...")
// and symbol fonts are left out, each face is listed once, and the control's
// own sorting orders the names.
// Each entry's item data is a copy of the LOGFONTW the system reported for
// that face, owned by the control until its window goes.
#pragma once

#include "controls/ControlsExport.h"
#include "framework/win/Controls.h"

class TRESSLIN_CONTROLS_API CFontCombobox : public CComboBox {
    DECLARE_MESSAGE_MAP()

public:
    CFontCombobox();
    ~CFontCombobox() override;

    // The face description of an entry, or null.
    const LOGFONTW* GetEntryFont(int nIndex) const;

protected:
    void PreSubclassWindow() override;
    void OnDestroy();

private:
    static int CALLBACK EnumFontProc(const LOGFONTW* lpLogFont, const TEXTMETRICW* lpTextMetric, DWORD dwFontType,
                                     LPARAM lParam);
};
