// CColorPicker: a push button that paints itself as a drop-down field of a
// colour (frame, swatch, arrow) and opens the colour popup below itself when
// clicked. The popup's hover, accept and cancel come back here; the button
// stores the colour, repaints, and tells its parent (ColorPickMessages.h).
// A dialog exchanges the colour with DDX_PickerColor after attaching the
// button with DDX_Control.
#pragma once

#include "controls/ColorPickMessages.h"
#include "framework/base/ModuleExport.h"
#include "controls/VisualStyles.h"
#include "framework/win/Controls.h"
#include "framework/win/DataExchange.h"

class TRESSLIN_API CColorPicker : public CButton {
    DECLARE_SERIAL(CColorPicker)
    DECLARE_MESSAGE_MAP()

public:
    CColorPicker();
    // The arrow is drawn through lpszVisualStyles instead of the system's
    // visual-styles library (one without its entry points draws it classic).
    explicit CColorPicker(LPCWSTR lpszVisualStyles);
    ~CColorPicker() override;

    COLORREF GetColor() const { return m_clrColor; }
    // Stores the colour and repaints at once when the window exists.
    void SetColor(COLORREF clrColor);
    BOOL IsPopupOpen() const { return m_bPopupOpen; }
    const CRect& GetArrowRect() const { return m_rcArrow; }

    // Sizes the button to the system metrics (the template's height is
    // replaced) and places the arrow at its right.
    void AdjustSize();
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    CString m_strCustomText = _T("More Colors...");

protected:
    void PreSubclassWindow() override;
    int OnCreate(LPCREATESTRUCTW lpCreateStruct);
    void OnClicked();
    LRESULT OnColorAccept(WPARAM wParam, LPARAM lParam);
    LRESULT OnColorCancel(WPARAM wParam, LPARAM lParam);
    LRESULT OnColorHover(WPARAM wParam, LPARAM lParam);

    CVisualStyles m_visualStyles;
    BOOL m_bPopupOpen = FALSE;
    COLORREF m_clrColor;
    CRect m_rcArrow;

private:
    // Ends the selection: stores the colour, then CLOSEUP and nMessage to the parent.
    void EndPopup(UINT nMessage, COLORREF clrColor);
    void NotifyParent(UINT nMessage, COLORREF clrColor);
};

// Saving copies the button's colour into value; loading stores value as the
// button's colour. The control must be attached to a CColorPicker already.
TRESSLIN_API void DDX_PickerColor(CDataExchange* pDX, int nIDC, COLORREF& value);
